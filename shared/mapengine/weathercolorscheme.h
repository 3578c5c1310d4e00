#pragma once

#include <QColor>
#include <QList>
#include <QString>

// Eight opaque colours, one per weather intensity level 0 to 7.
struct WeatherColorScheme
{
    QString name;
    QList<QColor> colors;
};

// The schemes of "weather-color-scheme.json" beside the program, or the
// built-in ones when that file is missing or holds no complete scheme. Read
// once per run.
QList<WeatherColorScheme> weatherColorSchemes();
// The first scheme, or an empty one when there is none.
const WeatherColorScheme& defaultWeatherColorScheme();
// The complete schemes of one file, in file order; objects without a name or
// with a level that is no colour are left out.
QList<WeatherColorScheme> loadWeatherColorSchemes(const QString& path);
