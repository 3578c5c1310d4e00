/*
 * Each command turns one edit of a MapDocument into two opposite calls: an insert and a remove at
 * the same row, or one setter called with the new and then the old value. The constructors copy
 * what the edit will overwrite while the document still holds it, because QUndoStack::push() runs
 * redo() straight away. Targets are addressed by row, so a command fits the document only when
 * undo and redo run in strict history order.
 */
#include "undocommands.h"

#include <QCoreApplication>

namespace {

// QUndoCommand is not a QObject and brings no tr() of its own, so the constructors below find this
// one, with its fixed context.
QString tr(const char* text)
{
    return QCoreApplication::translate("UndoCommands", text);
}

QString elementText(const char* verb, MapElementKind kind)
{
    return QStringLiteral("%1 %2").arg(tr(verb), mapElementKindName(kind));
}

// A row outside 0 to groupCount() - 1 gives a default group, so a constructor can call this in its
// initializer list without testing the row. With 3 groups, rows -1 and 3 both end there.
MapGroup groupAt(const MapDocument* document, int row)
{
    if (row >= 0 && row < document->groupCount())
        return document->group(row);
    return {};
}

// Only the group row is tested here; the element row is handed to MapElementData as it is.
MapElementData elementAt(const MapDocument* document, int groupRow, MapElementKind kind, int row)
{
    if (groupRow >= 0 && groupRow < document->groupCount())
        return MapElementData(document->group(groupRow), kind, row);
    MapElementData data;
    // Even the empty element carries the kind the command was built for.
    data.kind = kind;
    return data;
}

} // namespace

AddGroupCommand::AddGroupCommand(MapDocument* document, int row, const MapGroup& group)
    : QUndoCommand(tr("Add Group")), m_document(document), m_row(row), m_group(group)
{
}

void AddGroupCommand::undo()
{
    m_document->removeGroupAt(m_row);
}

void AddGroupCommand::redo()
{
    m_document->insertGroupAt(m_row, m_group);
}

RemoveGroupCommand::RemoveGroupCommand(MapDocument* document, int row)
    : QUndoCommand(tr("Remove Group")), m_document(document), m_row(row),
      m_group(groupAt(document, row))
{
}

void RemoveGroupCommand::undo()
{
    m_document->insertGroupAt(m_row, m_group);
}

void RemoveGroupCommand::redo()
{
    m_document->removeGroupAt(m_row);
}

ModifyGroupCommand::ModifyGroupCommand(MapDocument* document, int row, const QString& name,
                                       const QString& styleClass)
    : QUndoCommand(tr("Modify Group")), m_document(document), m_row(row), m_newName(name),
      m_newStyleClass(styleClass)
{
    // setGroupAt() takes just these two strings, so the rest of the group is not kept.
    const MapGroup old = groupAt(document, row);
    m_oldName = old.name;
    m_oldStyleClass = old.styleClass;
}

void ModifyGroupCommand::undo()
{
    m_document->setGroupAt(m_row, m_oldName, m_oldStyleClass);
}

void ModifyGroupCommand::redo()
{
    m_document->setGroupAt(m_row, m_newName, m_newStyleClass);
}

AddElementCommand::AddElementCommand(MapDocument* document, int groupRow, MapElementKind kind,
                                     int row, const MapElementData& element)
    : QUndoCommand(elementText("Add", kind)), m_document(document), m_groupRow(groupRow),
      m_kind(kind), m_row(row), m_element(element)
{
}

void AddElementCommand::undo()
{
    m_document->removeElementAt(m_groupRow, m_kind, m_row);
}

void AddElementCommand::redo()
{
    m_document->insertElementAt(m_groupRow, m_kind, m_row, m_element);
}

// The copy is made from the constructor's parameters, not from members, so it does not depend on
// the order in which members are initialised.
RemoveElementCommand::RemoveElementCommand(MapDocument* document, int groupRow, MapElementKind kind,
                                           int row)
    : QUndoCommand(elementText("Remove", kind)), m_document(document), m_groupRow(groupRow),
      m_kind(kind), m_row(row), m_element(elementAt(document, groupRow, kind, row))
{
}

void RemoveElementCommand::undo()
{
    m_document->insertElementAt(m_groupRow, m_kind, m_row, m_element);
}

void RemoveElementCommand::redo()
{
    m_document->removeElementAt(m_groupRow, m_kind, m_row);
}

ModifyElementCommand::ModifyElementCommand(MapDocument* document, int groupRow, MapElementKind kind,
                                           int row, const MapElementData& element)
    : QUndoCommand(elementText("Modify", kind)), m_document(document), m_groupRow(groupRow),
      m_kind(kind), m_row(row), m_old(elementAt(document, groupRow, kind, row)), m_new(element)
{
}

void ModifyElementCommand::undo()
{
    m_document->replaceElementAt(m_groupRow, m_kind, m_row, m_old);
}

void ModifyElementCommand::redo()
{
    m_document->replaceElementAt(m_groupRow, m_kind, m_row, m_new);
}

ConvertElementCommand::ConvertElementCommand(MapDocument* document, int groupRow,
                                             MapElementKind oldKind, int oldRow,
                                             MapElementKind newKind, const MapElementData& element)
    : QUndoCommand(elementText("Convert", oldKind)), m_document(document), m_groupRow(groupRow),
      m_oldKind(oldKind), m_newKind(newKind), m_oldRow(oldRow),
      m_old(elementAt(document, groupRow, oldKind, oldRow)), m_new(element)
{
}

// Reverses redo() step by step: the converted element leaves the row redo() noted, then the old
// one returns to its former row.
void ConvertElementCommand::undo()
{
    m_document->removeElementAt(m_groupRow, m_newKind, m_newRow);
    m_document->insertElementAt(m_groupRow, m_oldKind, m_oldRow, m_old);
}

void ConvertElementCommand::redo()
{
    // The count of the new kind is the index just past its last element, so inserting there
    // appends. With 3 such elements in rows 0 to 2, the converted one gets row 3.
    const int newRow = m_groupRow >= 0 && m_groupRow < m_document->groupCount()
                           ? m_document->group(m_groupRow).elementCount(int(m_newKind))
                           : 0;
    m_document->removeElementAt(m_groupRow, m_oldKind, m_oldRow);
    m_document->insertElementAt(m_groupRow, m_newKind, newRow, m_new);
    // Kept for undo(), which cannot work out the row from the constructor's arguments.
    m_newRow = newRow;
}

// Both sides are whole MapInfo copies, so no field is compared. The document is dereferenced here
// and must not be null.
ModifyMetaCommand::ModifyMetaCommand(MapDocument* document, const MapInfo& info)
    : QUndoCommand(tr("Modify Map Information")), m_document(document), m_old(document->info()),
      m_new(info)
{
}

void ModifyMetaCommand::undo()
{
    m_document->setInfo(m_old);
}

void ModifyMetaCommand::redo()
{
    m_document->setInfo(m_new);
}
