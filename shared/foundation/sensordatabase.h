#pragma once

#include "sensorinfo.h"

#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QObject>

// A sensor database: named sensor descriptions kept in one JSON array file.
// Sensors are held only through shared pointers, so one handed out outlives
// the database.
class Quillon : public QObject
{
    Q_OBJECT
public:
    explicit Quillon(QObject* parent = nullptr);

    void clear();
    bool contains(const QString& name) const;
    // The stored sensor, or null.
    SensorInfoPtr sensor(const QString& name) const;
    // Stores under the sensor's current name, replacing one of that name;
    // null or unnamed sensors are ignored.
    void insert(const SensorInfoPtr& sensor);
    bool remove(const QString& name);
    // Sorted by UTF-16 code units.
    QStringList names() const;
    // Manufacturers (case-sensitive order) with their distinct models sorted case-insensitively.
    QMap<QString, QStringList> manufacturerModels() const;

    // Writes the whole database atomically: a failed write keeps the previous
    // file. Refuses, naming it in errorString(), a sensor without a location,
    // which the reader could not take back.
    bool save(const QFileInfo& file);
    // Replaces the content with the file's sensors; false (content kept) when
    // the file cannot be read or is not a JSON array. Elements that are not
    // sensors are skipped with a logged line; duplicate names become "%1_dup%2".
    bool load(const QFileInfo& file);
    // Why the last save or load failed.
    QString errorString() const { return m_error; }

private:
    QHash<QString, SensorInfoPtr> m_sensors;
    QString m_error;
};
