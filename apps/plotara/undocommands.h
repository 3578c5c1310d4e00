/*
 * Declares the history entries that a QUndoStack owns and drives: pushing one calls its redo(),
 * after which undo() and redo() alternate. Besides the document pointer they hold rows and copies,
 * not pointers to groups or elements, so a target may be removed and inserted again between two
 * calls.
 */
#pragma once

#include "mapdocument.h"

#include <QUndoCommand>

// The eight edits of a map, one history step each (never merged). Each keeps
// what it needs to redo and undo, takes the old values from the document when
// it is built, and changes the document only through its primitives.

class AddGroupCommand : public QUndoCommand
{
public:
    AddGroupCommand(MapDocument* document, int row, const MapGroup& group);
    void undo() override;
    void redo() override;

private:
    // Not owned: no command deletes it, so the document has to outlive the commands.
    MapDocument* m_document;
    // Serves both directions: redo() inserts at this index and undo() removes from it.
    int m_row;
    MapGroup m_group;
};

class RemoveGroupCommand : public QUndoCommand
{
public:
    RemoveGroupCommand(MapDocument* document, int row);
    void undo() override;
    void redo() override;

private:
    MapDocument* m_document;
    int m_row;
    // Taken by the constructor, as undo() has nothing else to rebuild the group from.
    MapGroup m_group;
};

class ModifyGroupCommand : public QUndoCommand
{
public:
    ModifyGroupCommand(MapDocument* document, int row, const QString& name,
                       const QString& styleClass);
    void undo() override;
    void redo() override;

private:
    MapDocument* m_document;
    int m_row;
    // The old pair is read from the document, the new pair comes from the caller.
    QString m_oldName;
    QString m_oldStyleClass;
    QString m_newName;
    QString m_newStyleClass;
};

class AddElementCommand : public QUndoCommand
{
public:
    AddElementCommand(MapDocument* document, int groupRow, MapElementKind kind, int row,
                      const MapElementData& element);
    void undo() override;
    void redo() override;

private:
    MapDocument* m_document;
    int m_groupRow;
    MapElementKind m_kind;
    // Index within the group's list of m_kind, not among all elements of the group.
    int m_row;
    MapElementData m_element;
};

class RemoveElementCommand : public QUndoCommand
{
public:
    RemoveElementCommand(MapDocument* document, int groupRow, MapElementKind kind, int row);
    void undo() override;
    void redo() override;

private:
    MapDocument* m_document;
    int m_groupRow;
    MapElementKind m_kind;
    int m_row;
    MapElementData m_element;
};

class ModifyElementCommand : public QUndoCommand
{
public:
    ModifyElementCommand(MapDocument* document, int groupRow, MapElementKind kind, int row,
                         const MapElementData& element);
    void undo() override;
    void redo() override;

private:
    MapDocument* m_document;
    int m_groupRow;
    MapElementKind m_kind;
    int m_row;
    // Both versions are complete elements, so either direction is a single replacement at m_row.
    MapElementData m_old;
    MapElementData m_new;
};

// Moves an element to the end of another kind's list of its group.
class ConvertElementCommand : public QUndoCommand
{
public:
    // No target row is passed, because redo() works it out from the new kind's list.
    ConvertElementCommand(MapDocument* document, int groupRow, MapElementKind oldKind, int oldRow,
                          MapElementKind newKind, const MapElementData& element);
    void undo() override;
    void redo() override;

private:
    MapDocument* m_document;
    int m_groupRow;
    MapElementKind m_oldKind;
    MapElementKind m_newKind;
    int m_oldRow;
    // Written by redo() and read by undo(); -1 until the first redo().
    int m_newRow = -1;
    MapElementData m_old;
    MapElementData m_new;
};

class ModifyMetaCommand : public QUndoCommand
{
public:
    ModifyMetaCommand(MapDocument* document, const MapInfo& info);
    void undo() override;
    void redo() override;

private:
    MapDocument* m_document;
    MapInfo m_old;
    MapInfo m_new;
};
