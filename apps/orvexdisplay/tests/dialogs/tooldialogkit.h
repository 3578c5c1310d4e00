#pragma once

// Shared pieces of the tool-window tests: a child widget by name, and a
// sensor database file written from records built in the test.
#include "sensordatabase.h"
#include "sensorinfo.h"

#include <QGeoCoordinate>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

template <typename T>
T* child(QWidget& window, const char* name)
{
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

inline SensorInfoPtr radarSensor(const QString& name, const QGeoCoordinate& location, uint psr,
                                 uint ssr)
{
    auto radar = QSharedPointer<RadarSensorInfo>::create();
    radar->setName(name);
    radar->setSacSic(25, 7);
    radar->setLocation(location);
    radar->setPsrCoverage(psr);
    radar->setSsrCoverage(ssr);
    return radar;
}

// Writes the sensors into a database file in the directory; returns its path.
inline QString writeSensorDatabase(const QTemporaryDir& dir, const QList<SensorInfoPtr>& list,
                                   const QString& fileName = QStringLiteral("sensors.json"))
{
    Quillon database;
    for (const SensorInfoPtr& sensor : list)
        database.insert(sensor);
    const QString path = dir.filePath(fileName);
    EXPECT_TRUE(database.save(QFileInfo(path))) << database.errorString().toStdString();
    return path;
}
