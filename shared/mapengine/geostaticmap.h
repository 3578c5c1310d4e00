#pragma once

#include "geoelement.h"
#include "mapdata.h"
#include "symbolicon.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QString>

#include <limits>

class GeoMapDisplay;
class Projector;

// One static map file as the display shows it: its header texts, visibility,
// drawing priority and zoom range, and the drawing elements built from its
// content. The map owns its elements; the compositor lists them while it holds
// the map.
class GeoStaticMap : public QObject
{
    Q_OBJECT

public:
    GeoStaticMap(GeoMapDisplay* display, Projector* projector);
    ~GeoStaticMap() override;

    // Builds the elements, group by group, with the compositor's shared styles;
    // false when `data` holds no group. Called once, after priority and zoom.
    bool build(const MapData& data);

    QString title() const { return m_title; }
    QString author() const { return m_author; }
    QString version() const { return m_version; }
    QString description() const { return m_description; }
    bool isVisible() const { return visible; }
    quint32 priority() const { return m_priority; }
    quint32 minZoom() const { return m_minZoom; }
    quint32 maxZoom() const { return m_maxZoom; }
    const QList<GeoElement*>& elements() const { return m_elements; }

public slots:
    void setVisibility(bool vs);
    // Both reach only elements built afterwards.
    void setPriority(uint priority);
    void setVisibleZoom(uint min, uint max);

signals:
    void visibilityChanged(bool visible);

private:
    QSharedPointer<SymbolIcon> symbolIcon(QString type, const QColor& color);
    void adopt(GeoElement* element, const QSharedPointer<GeoStyle>& style);

    Projector* projector;
    GeoMapDisplay* display;
    QString m_title;
    QString m_author;
    QString m_version;
    QString m_description;
    bool visible = false;
    quint32 m_priority = 50;
    quint32 m_minZoom = 0;
    quint32 m_maxZoom = std::numeric_limits<quint32>::max();
    QHash<QString, QSharedPointer<SymbolIcon>> symbolCache;
    QList<GeoElement*> m_elements;
};

// Static maps are listed in ascending priority.
inline bool operator<(const GeoStaticMap& a, const GeoStaticMap& b)
{
    return a.priority() < b.priority();
}
