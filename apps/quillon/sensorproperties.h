#pragma once

#include "sensorinfo.h"

#include <QList>
#include <QString>

#include <utility>

// An 8-bit SAC or SIC as "025 / 0x19": what the property view shows and the
// find window searches.
QString formatSacSicText(quint8 code);

// The property view's rows for a sensor, label and value, in display order:
// the common fields, then those of its kind, with units.
QList<std::pair<QString, QString>> sensorPropertyRows(const SensorInfo& sensor);

// Whether the text occurs, ignoring case, in a field a user searches by: name,
// description, kind, manufacturer, model, SAC and SIC texts, location text and
// the commission year when one is set.
bool sensorMatches(const SensorInfo& sensor, const QString& text);
