/*
 * Reads weather palettes from JSON and keeps one list of them for the life of the process. The
 * first call to either accessor fills a function-local static, from the file in the program's
 * directory if that yields at least one scheme, otherwise from the compiled-in resource. Both
 * accessors then serve that list, whereas loadWeatherColorSchemes() reads its path afresh on each
 * call.
 */
#include "weathercolorscheme.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// Stands outside the unnamed namespace because Q_INIT_RESOURCE must not be expanded inside a
// namespace.
static void initWeatherResource()
{
    // The resource lives in a static library: it must be registered by hand.
    Q_INIT_RESOURCE(weather);
}

namespace {

constexpr int levelCount = 8;

const QList<WeatherColorScheme>& schemes()
{
    // Initialised once, even when threads race to it; the application object must exist by then,
    // since applicationDirPath() depends on it.
    static const QList<WeatherColorScheme> list = [] {
        const QString beside = QDir(QCoreApplication::applicationDirPath())
                                   .absoluteFilePath(QStringLiteral("weather-color-scheme.json"));
        if (QFile::exists(beside)) {
            QList<WeatherColorScheme> own = loadWeatherColorSchemes(beside);
            if (!own.isEmpty())
                return own;
        }
        initWeatherResource();
        return loadWeatherColorSchemes(
            QStringLiteral(":/resource/local/weather-color-scheme.json"));
    }();
    return list;
}

} // namespace

QList<WeatherColorScheme> weatherColorSchemes()
{
    return schemes();
}

const WeatherColorScheme& defaultWeatherColorScheme()
{
    static const WeatherColorScheme empty;
    const QList<WeatherColorScheme>& list = schemes();
    return list.isEmpty() ? empty : list.first();
}

QList<WeatherColorScheme> loadWeatherColorSchemes(const QString& path)
{
    QList<WeatherColorScheme> list;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return list;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    for (const QJsonValue& element : document.array()) {
        const QJsonObject object = element.toObject();
        WeatherColorScheme scheme;
        scheme.name = object.value(QLatin1String("name")).toString();
        if (scheme.name.isEmpty())
            continue;
        for (int level = 0; level < levelCount; ++level) {
            QColor color =
                QColor::fromString(object.value(QStringLiteral("level%1").arg(level)).toString());
            // A missing level gives an invalid colour too: without "level5" the loop stops at five
            // colours and the size check below drops the scheme.
            if (!color.isValid())
                break;
            color.setAlpha(255);
            scheme.colors.append(color);
        }
        if (scheme.colors.size() == levelCount)
            list.append(scheme);
    }
    return list;
}
