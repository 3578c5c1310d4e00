/*
 * Keeps a set of sensors keyed by name, and reads and writes it as a JSON array. Loading replaces
 * the whole set but passes each usable element through insert(), so the rule that a stored sensor
 * has a name holds for both ways in. Saving checks every sensor before it touches the disk. Both
 * report failure by returning false with the reason in m_error, which the next successful save or
 * load clears.
 */
#include "sensordatabase.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QSaveFile>

#include <algorithm>

Q_LOGGING_CATEGORY(lcSensorDatabase, "orvex.sensordatabase")

Quillon::Quillon(QObject* parent) : QObject(parent) {}

void Quillon::clear()
{
    m_sensors.clear();
}

bool Quillon::contains(const QString& name) const
{
    return m_sensors.contains(name);
}

SensorInfoPtr Quillon::sensor(const QString& name) const
{
    // An unknown name gives a default-constructed pointer, so callers must test the result.
    return m_sensors.value(name);
}

void Quillon::insert(const SensorInfoPtr& sensor)
{
    if (!sensor || sensor->name().isEmpty())
        return;
    // The key is the name at this moment, and a sensor already under it is replaced. Renaming a
    // stored sensor does not move its key; remove it and insert it again instead.
    m_sensors.insert(sensor->name(), sensor);
}

bool Quillon::remove(const QString& name)
{
    return m_sensors.remove(name) > 0;
}

QStringList Quillon::names() const
{
    QStringList names = m_sensors.keys();
    std::sort(names.begin(), names.end());
    return names;
}

QMap<QString, QStringList> Quillon::manufacturerModels() const
{
    QMap<QString, QStringList> catalogue;
    for (const SensorInfoPtr& sensor : m_sensors) {
        if (sensor->manufacturer().isEmpty())
            continue;
        // The entry is created before the model is looked at, so a manufacturer whose sensors name
        // no model is still listed, with an empty list.
        QStringList& models = catalogue[sensor->manufacturer()];
        // Duplicates are compared with case, unlike the sort below, so X1 and x1 both stay and end
        // up next to each other.
        if (!sensor->model().isEmpty() && !models.contains(sensor->model()))
            models.append(sensor->model());
    }
    for (QStringList& models : catalogue)
        models.sort(Qt::CaseInsensitive);
    return catalogue;
}

bool Quillon::save(const QFileInfo& file)
{
    QJsonArray array;
    for (const SensorInfoPtr& sensor : std::as_const(m_sensors)) {
        // One sensor without a valid location stops the whole save, before the file is opened, so
        // the previous file stays as it was.
        if (!sensor->location().isValid()) {
            m_error = tr("Sensor \"%1\" has no location").arg(sensor->name());
            qCWarning(lcSensorDatabase).noquote() << m_error;
            return false;
        }
        array.append(sensor->toJson());
    }
    QSaveFile out(file.absoluteFilePath());
    const QByteArray content = QJsonDocument(array).toJson(QJsonDocument::Indented);
    // A full disk can take part of the content without an error: only a
    // complete write may replace the file.
    if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size()) {
        // A short write may set no error, and errorString() would then explain nothing, hence the
        // text of its own.
        m_error = out.error() != QFileDevice::NoError ? out.errorString()
                                                      : tr("The disk took only part of the file");
        out.cancelWriting();
        return false;
    }
    // QSaveFile has written to a temporary file so far; only this call puts it in place of the
    // target.
    if (!out.commit()) {
        m_error = out.errorString();
        return false;
    }
    m_error.clear();
    return true;
}

bool Quillon::load(const QFileInfo& file)
{
    const QString path = file.absoluteFilePath();
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        m_error = in.errorString();
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(in.readAll(), &parseError);
    if (!document.isArray()) {
        m_error = parseError.error != QJsonParseError::NoError
                      ? parseError.errorString()
                      : tr("The file does not hold a list of sensors");
        return false;
    }
    // The old sensors are dropped only once the file has proved to be a JSON array, so a failed
    // load leaves the set unchanged.
    m_sensors.clear();
    const QJsonArray array = document.array();
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QJsonValue element = array.at(i);
        if (!element.isObject()) {
            // Both values go into one arg() call, so a percent sign followed by a digit in the
            // path is not taken for a place marker. The element number counts from 0.
            qCInfo(lcSensorDatabase).noquote()
                << QStringLiteral("%1: element %2 skipped: not an object")
                       .arg(path, QString::number(i));
            continue;
        }
        const SensorInfoPtr sensor(SensorInfo::createFromJson(element.toObject()));
        if (!sensor) {
            qCInfo(lcSensorDatabase).noquote()
                << QStringLiteral("%1: element %2 skipped: unknown type, bad location or SAC/SIC "
                                  "outside 0 to 255")
                       .arg(path, QString::number(i));
            continue;
        }
        if (sensor->name().isEmpty()) {
            qCInfo(lcSensorDatabase).noquote()
                << QStringLiteral("%1: element %2 skipped: no name").arg(path, QString::number(i));
            continue;
        }
        // Repeated names are kept under the first free suffix: A, A, A become A, A_dup1, A_dup2. A
        // later element that is itself named A_dup1 then becomes A_dup1_dup1.
        if (m_sensors.contains(sensor->name())) {
            const QString name = sensor->name();
            int n = 1;
            const auto duplicate = [&name](int n) {
                return QStringLiteral("%1_dup%2").arg(name, QString::number(n));
            };
            while (m_sensors.contains(duplicate(n)))
                ++n;
            // The new name must be set before insert(), which takes the key from the sensor and
            // would otherwise replace the earlier one.
            sensor->setName(duplicate(n));
        }
        insert(sensor);
    }
    m_error.clear();
    // Skipped elements do not fail the load, so true can also come with an empty set.
    return true;
}
