/*
 * Holds the open map and puts its edits on the undo stack. The public edits only push a command;
 * pushing runs it at once, and it comes back through the primitives, which change the data and
 * then send a signal. Loading and importing read into a separate record and swap it in through
 * replaceAll(), which also empties the undo history. Saving goes through a temporary file and a
 * rename, and only then takes over the path and marks the stack clean.
 */
#include "mapdocument.h"

#include "legacymapfile.h"
#include "orvexbinmapfile.h"
#include "orvexxmlmapfile.h"
#include "undocommands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <type_traits>

namespace {

// Calls `f` with the group's list of the kind and the matching member of the
// record; nothing happens for a kind above 4.
template <typename Group, typename Element, typename F>
void withKind(Group& group, MapElementKind kind, Element& element, F&& f)
{
    switch (kind) {
    case MapElementKind::Polyline:
        f(group.polylines, element.polyline);
        break;
    case MapElementKind::Polygon:
        f(group.polygons, element.polygon);
        break;
    case MapElementKind::Symbol:
        f(group.symbols, element.symbol);
        break;
    case MapElementKind::Label:
        f(group.labels, element.label);
        break;
    case MapElementKind::Image:
        f(group.images, element.image);
        break;
    }
}

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

} // namespace

QString mapElementKindName(MapElementKind kind)
{
    switch (kind) {
    case MapElementKind::Polyline:
        return QStringLiteral("Polyline");
    case MapElementKind::Polygon:
        return QStringLiteral("Polygon");
    case MapElementKind::Symbol:
        return QStringLiteral("Symbol");
    case MapElementKind::Label:
        return QStringLiteral("Label");
    case MapElementKind::Image:
        return QStringLiteral("Image");
    }
    return {};
}

MapElementData::MapElementData(const MapGroup& group, MapElementKind elementKind, int row)
    : kind(elementKind)
{
    // A row outside the list leaves the member at its default, while the kind is still set.
    withKind(group, kind, *this, [row](const auto& list, auto& member) {
        if (row >= 0 && row < list.size())
            member = list.at(row);
    });
}

MapDocument::MapDocument(QObject* parent) : QObject(parent)
{
    // The first edit after a save ends the clean state and so sends metaModified, as does undoing
    // back to the saved state.
    connect(&m_undoStack, &QUndoStack::cleanChanged, this, &MapDocument::metaModified);
}

MapDocument::~MapDocument()
{
    // The commands point back at the document: drop them while it is whole.
    m_undoStack.clear();
}

QString MapDocument::fileDirectory() const
{
    if (m_filePath.isEmpty())
        return {};
    return QFileInfo(m_filePath).absolutePath();
}

MapInfo MapDocument::info() const
{
    // The order must follow the fields of MapInfo: all six are QString, so a swapped pair would
    // still compile.
    return {m_data.name,   m_data.title,   m_data.description,
            m_data.author, m_data.version, m_data.comment};
}

template <typename File>
bool MapDocument::read(const QString& path, bool keepOpenError, QString* error, MapData& data)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile() || !info.isReadable()) {
        setError(error, tr("Map file \"%1\" does not exist or is not readable.").arg(path));
        return false;
    }
    File file(this);
    const auto format =
        std::is_same_v<File, LegacyMapFile> ? MapFile::LegacyFormat : MapFile::XmlFormat;
    if (!file.open(info, format, MapFile::ReadMode)) {
        // The reader's own message is used only if keepOpenError is set and the message is not
        // empty; otherwise the general text stands. load() passes false, importLegacy() true.
        const QString own = keepOpenError ? file.errorString() : QString();
        setError(error, own.isEmpty()
                            ? tr("Cannot open map file \"%1\".").arg(info.absoluteFilePath())
                            : own);
        return false;
    }
    // The record is filled before the error check, so it may hold part of a map when false is
    // returned. Callers therefore pass a local record, not m_data.
    data = file.read();
    file.close();
    if (!file.errorString().isEmpty()) {
        setError(error, file.errorString());
        return false;
    }
    return true;
}

void MapDocument::replaceAll(const MapData& data, const QString& filePath)
{
    // Data and path come before the stack is cleared: clearing it after unsaved edits sends
    // cleanChanged, passed on as metaModified, and receivers then already find the new map. The
    // old commands have to go, as their rows refer to the replaced groups.
    m_data = data;
    m_filePath = filePath;
    m_undoStack.clear();
    m_undoStack.setClean();
    emit mapReset();
}

bool MapDocument::load(const QString& path, QString* error)
{
    MapData data;
    if (!read<OrvexXmlMapFile>(path, false, error, data))
        return false;
    replaceAll(data, QFileInfo(path).absoluteFilePath());
    return true;
}

bool MapDocument::importLegacy(const QString& path, QString* error)
{
    MapData data;
    if (!read<LegacyMapFile>(path, true, error, data))
        return false;
    replaceAll(data, QString());
    return true;
}

void MapDocument::clear()
{
    replaceAll(MapData(), QString());
    // Clearing a stack that is already clean sends no cleanChanged, so the signal is sent here.
    // After unsaved edits it goes out twice.
    emit metaModified();
}

bool MapDocument::save(const QString& path, QString* error)
{
    if (path.isEmpty()) {
        setError(error, tr("No file name given."));
        return false;
    }
    const QString target = QFileInfo(path).absoluteFilePath();
    // "a.xml" gives "a.xml.tmp" and "a.xml.bak" beside it. The shared directory keeps the rename
    // below within one file system, which it needs to work as a single step.
    const QString temporary = target + QStringLiteral(".tmp");
    const QString backup = target + QStringLiteral(".bak");

    OrvexXmlMapFile file(this);
    if (!file.open(QFileInfo(temporary), MapFile::XmlFormat, MapFile::WriteMode)) {
        setError(error, tr("Cannot write to \"%1\".").arg(temporary));
        return false;
    }
    file.write(m_data);
    // A short write (a full disk, a file size limit) leaves no temporary file,
    // so it can never replace the map.
    const bool written = file.close();
    if (!written || !QFileInfo::exists(temporary)) {
        QFile::remove(temporary);
        setError(error, tr("Writing \"%1\" failed.").arg(temporary));
        return false;
    }
    if (QFileInfo::exists(target)) {
        // QFile::copy() does not overwrite, so the previous backup has to go first. Copying,
        // unlike renaming, leaves the target in place until the new file replaces it.
        QFile::remove(backup);
        if (!QFile::copy(target, backup)) {
            setError(error, tr("Cannot write backup file \"%1\".").arg(backup));
            QFile::remove(temporary);
            return false;
        }
    }
    // rename() replaces the target in one step: the map file is either the old
    // or the new version, never missing.
    if (std::rename(QFile::encodeName(temporary).constData(),
                    QFile::encodeName(target).constData()) != 0) {
        setError(error, tr("Cannot replace \"%1\".").arg(target));
        QFile::remove(temporary);
        return false;
    }
    // The path is set before setClean(), which may send metaModified to receivers that read
    // filePath(). The signal sent below covers a stack that was clean already, as when an
    // unchanged map is saved under a new name.
    m_filePath = target;
    m_undoStack.setClean();
    emit metaModified();
    return true;
}

bool MapDocument::exportBinary(const QString& path, QString* error)
{
    if (path.isEmpty()) {
        setError(error, tr("No file name given."));
        return false;
    }
    OrvexBinMapFile file(this);
    if (!file.open(QFileInfo(path), MapFile::BinaryFormat, MapFile::WriteMode)) {
        setError(error, tr("Cannot write to \"%1\".").arg(path));
        return false;
    }
    file.write(m_data);
    if (!file.close()) {
        setError(error, tr("Writing \"%1\" failed.").arg(path));
        return false;
    }
    return true;
}

void MapDocument::addGroup(int row, const MapGroup& group)
{
    // The stack takes ownership of the command and runs its redo() inside push(), so the change is
    // made by the time this returns. Pushing also deletes commands that were undone and not
    // redone. The same holds for the edits below.
    m_undoStack.push(new AddGroupCommand(this, row, group));
}

void MapDocument::removeGroup(int row)
{
    m_undoStack.push(new RemoveGroupCommand(this, row));
}

void MapDocument::modifyGroup(int row, const QString& name, const QString& styleClass)
{
    m_undoStack.push(new ModifyGroupCommand(this, row, name, styleClass));
}

void MapDocument::addElement(int groupRow, MapElementKind kind, int row,
                             const MapElementData& element)
{
    m_undoStack.push(new AddElementCommand(this, groupRow, kind, row, element));
}

void MapDocument::removeElement(int groupRow, MapElementKind kind, int row)
{
    m_undoStack.push(new RemoveElementCommand(this, groupRow, kind, row));
}

void MapDocument::modifyElement(int groupRow, MapElementKind kind, int row,
                                const MapElementData& element)
{
    m_undoStack.push(new ModifyElementCommand(this, groupRow, kind, row, element));
}

void MapDocument::convertElement(int groupRow, MapElementKind oldKind, int oldRow,
                                 MapElementKind newKind, const MapElementData& element)
{
    // A change of kind moves the element to another list, which replaceElementAt() cannot do, as
    // it writes within one list.
    m_undoStack.push(new ConvertElementCommand(this, groupRow, oldKind, oldRow, newKind, element));
}

void MapDocument::modifyMeta(const MapInfo& info)
{
    m_undoStack.push(new ModifyMetaCommand(this, info));
}

void MapDocument::insertGroupAt(int row, const MapGroup& group)
{
    // The signal carries the clamped row: with three groups, 7 becomes 3 (append) and -1 becomes
    // 0.
    row = qBound(0, row, groupCount());
    m_data.groups.insert(row, group);
    emit groupInserted(row);
}

void MapDocument::removeGroupAt(int row)
{
    if (row >= 0 && row < groupCount())
        m_data.groups.removeAt(row);
    // The signal is sent for a row outside the list too, so receivers have to check the row
    // against their own count, as MapTreeModel does.
    emit groupRemoved(row);
}

void MapDocument::setGroupAt(int row, const QString& name, const QString& styleClass)
{
    if (row >= 0 && row < groupCount()) {
        MapGroup& group = m_data.groups[row];
        group.name = name;
        group.styleClass = styleClass;
    }
    emit groupModified(row);
}

void MapDocument::insertElementAt(int groupRow, MapElementKind kind, int row,
                                  const MapElementData& element)
{
    if (groupRow >= 0 && groupRow < groupCount()) {
        // The row is captured by reference so that the clamped value reaches the signal: in a list
        // of two, 9 becomes 2.
        withKind(m_data.groups[groupRow], kind, element, [&row](auto& list, const auto& member) {
            row = qBound(0, row, int(list.size()));
            list.insert(row, member);
        });
    }
    emit elementInserted(groupRow, kind, row);
}

void MapDocument::removeElementAt(int groupRow, MapElementKind kind, int row,
                                  MapElementData* removed)
{
    if (groupRow >= 0 && groupRow < groupCount()) {
        MapElementData unused;
        // The element is taken out into the caller's record, from which insertElementAt() can put
        // it back; without a record it is dropped on return. The kind is set even if the row does
        // not exist.
        MapElementData& out = removed ? *removed : unused;
        out.kind = kind;
        withKind(m_data.groups[groupRow], kind, out, [row](auto& list, auto& member) {
            if (row >= 0 && row < list.size())
                member = list.takeAt(row);
        });
    }
    emit elementRemoved(groupRow, kind, row);
}

void MapDocument::replaceElementAt(int groupRow, MapElementKind kind, int row,
                                   const MapElementData& element)
{
    if (groupRow >= 0 && groupRow < groupCount()) {
        // The `kind` argument alone picks the list and the member; element.kind is not read.
        withKind(m_data.groups[groupRow], kind, element, [row](auto& list, const auto& member) {
            if (row >= 0 && row < list.size())
                list[row] = member;
        });
    }
    emit elementModified(groupRow, kind, row);
}

void MapDocument::setInfo(const MapInfo& info)
{
    m_data.name = info.name;
    m_data.title = info.title;
    m_data.description = info.description;
    m_data.author = info.author;
    m_data.version = info.version;
    m_data.comment = info.comment;
    emit metaModified();
}
