#pragma once

#include "mapdata.h"

#include <QObject>
#include <QString>
#include <QUndoStack>

// The kind of a map element, in the order of a group's element lists.
enum class MapElementKind : int
{
    Polyline = 0,
    Polygon = 1,
    Symbol = 2,
    Label = 3,
    Image = 4
};
Q_DECLARE_METATYPE(MapElementKind)

constexpr int kMapElementKindCount = 5;

// "Polyline", "Polygon", "Symbol", "Label", "Image"; empty for any other value.
// Untranslated: these names appear in undo texts and menus as they are.
QString mapElementKindName(MapElementKind kind);

// One map element of any kind; only the member of `kind` counts.
struct MapElementData
{
    MapElementKind kind = MapElementKind::Polyline;
    MapPolyline polyline;
    MapPolygon polygon;
    MapSymbol symbol;
    MapLabel label;
    MapImage image;

    MapElementData() = default;
    // A copy of the element in place; only the kind is set for a kind above 4.
    MapElementData(const MapGroup& group, MapElementKind kind, int row);
};

// The six header texts of a map.
struct MapInfo
{
    QString name;
    QString title;
    QString description;
    QString author;
    QString version;
    QString comment;
};

// The editor's one open map: its content, the XML file it belongs to and the
// undo stack on which every edit is recorded. Edits are pushed as commands;
// the commands change the data only through the primitives below, each of
// which emits exactly one signal after the change.
class MapDocument : public QObject
{
    Q_OBJECT

public:
    explicit MapDocument(QObject* parent = nullptr);
    ~MapDocument() override;

    const MapData& mapData() const { return m_data; }
    const MapGroup& group(int row) const { return m_data.groups.at(row); }
    int groupCount() const { return int(m_data.groups.size()); }
    QString filePath() const { return m_filePath; }
    // The directory against which relative picture names are resolved.
    QString fileDirectory() const;
    QUndoStack* undoStack() { return &m_undoStack; }
    MapInfo info() const;

    // Opens an XML map; on failure nothing changes and `error` says why.
    bool load(const QString& path, QString* error = nullptr);
    // Reads a legacy map; the result has no file path.
    bool importLegacy(const QString& path, QString* error = nullptr);
    void clear();
    // Writes the XML map through "<path>.tmp", keeping the replaced file as
    // "<path>.bak"; the target is never left half-written.
    bool save(const QString& path, QString* error = nullptr);
    // Writes a binary map; path and clean state stay as they are.
    bool exportBinary(const QString& path, QString* error = nullptr);

    // Undoable edits: each pushes one command.
    void addGroup(int row, const MapGroup& group);
    void removeGroup(int row);
    void modifyGroup(int row, const QString& name, const QString& styleClass);
    void addElement(int groupRow, MapElementKind kind, int row, const MapElementData& element);
    void removeElement(int groupRow, MapElementKind kind, int row);
    void modifyElement(int groupRow, MapElementKind kind, int row, const MapElementData& element);
    void convertElement(int groupRow, MapElementKind oldKind, int oldRow, MapElementKind newKind,
                        const MapElementData& element);
    void modifyMeta(const MapInfo& info);

    // Immediate primitives, called by the commands only.
    void insertGroupAt(int row, const MapGroup& group);
    void removeGroupAt(int row);
    void setGroupAt(int row, const QString& name, const QString& styleClass);
    void insertElementAt(int groupRow, MapElementKind kind, int row, const MapElementData& element);
    void removeElementAt(int groupRow, MapElementKind kind, int row,
                         MapElementData* removed = nullptr);
    void replaceElementAt(int groupRow, MapElementKind kind, int row,
                          const MapElementData& element);
    void setInfo(const MapInfo& info);

signals:
    void mapReset();
    void groupInserted(int row);
    void groupRemoved(int row);
    void groupModified(int row);
    void elementInserted(int groupRow, MapElementKind kind, int row);
    void elementRemoved(int groupRow, MapElementKind kind, int row);
    void elementModified(int groupRow, MapElementKind kind, int row);
    void metaModified();

private:
    template <typename File>
    bool read(const QString& path, bool keepOpenError, QString* error, MapData& data);
    void replaceAll(const MapData& data, const QString& filePath);

    MapData m_data;
    QString m_filePath;
    QUndoStack m_undoStack;
};
