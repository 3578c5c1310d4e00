/*
 * Exercises a store of sensors keyed by name: filling it from a JSON array or by insert(), asking
 * it for names, sensors and models, and saving it again. A failed load must keep the sensors
 * already held, and a failed save must keep the file already written. Inputs come from the source
 * tree, while files the tests write go to temporary folders that vanish with their object.
 */
#include "logcapture.h"
#include "sensordatabase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The build must define ORVEX_TEST_SOURCE_DIR as a string literal, since it is joined with the
// rest of the path at compile time.
QFileInfo fixture(const char* name)
{
    return QFileInfo(
        QStringLiteral(ORVEX_TEST_SOURCE_DIR "/tests/sensors/%1").arg(QLatin1String(name)));
}

// The shared pointer takes over the raw object from create(). A valid location is set because
// save() refuses a sensor without one.
SensorInfoPtr makeSensor(SensorInfo::Type type, const QString& name,
                         const QString& manufacturer = {}, const QString& model = {})
{
    SensorInfoPtr sensor(SensorInfo::create(type));
    sensor->setName(name);
    sensor->setManufacturer(manufacturer);
    sensor->setModel(model);
    sensor->setLocation(QGeoCoordinate(-47.5, 148.25));
    return sensor;
}

// An unreadable file and an empty one both give an empty array.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Comparing the count catches a short write. The file is closed on return, so the bytes are on
// hand for a load that follows.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

TEST(Quillon, DuplicateNamesGetTheFirstFreeNumber)
{
    Quillon db;
    ASSERT_TRUE(db.load(fixture("duplicates.json")));
    EXPECT_EQ(db.names(), (QStringList{QStringLiteral("A"), QStringLiteral("A_dup1"),
                                       QStringLiteral("A_dup1_dup1"), QStringLiteral("A_dup2")}));
    EXPECT_EQ(db.sensor(QStringLiteral("A"))->sic(), 1);
    EXPECT_EQ(db.sensor(QStringLiteral("A_dup1"))->sic(), 2);
    EXPECT_EQ(db.sensor(QStringLiteral("A_dup1_dup1"))->type(), SensorInfo::Mlat);
    // The stored sensor is renamed too, so its own name agrees with its key.
    EXPECT_EQ(db.sensor(QStringLiteral("A_dup2"))->name(), QStringLiteral("A_dup2"));
}

TEST(Quillon, BadElementsAreSkippedWithALoggedLine)
{
    Quillon db;
    // Must exist before load() runs, or the lines about skipped elements would be missed.
    LogCapture log;
    ASSERT_TRUE(db.load(fixture("skipped.json")));
    EXPECT_EQ(db.names(), QStringList{QStringLiteral("kept")});
    EXPECT_EQ(db.sensor(QStringLiteral("kept"))->sac(), 44);
    EXPECT_EQ(log.count(QStringLiteral("skipped")), 6) << log.lines().join(u'\n').toStdString();
}

TEST(Quillon, UnreadableFilesKeepTheLoadedSensors)
{
    QTemporaryDir dir;
    // Four ways to be unreadable: an object where an array is expected, an array that breaks off,
    // no bytes at all, and the first 150 bytes of a good file.
    const struct
    {
        const char* name;
        QByteArray bytes;
    } files[] = {{"object.json", R"({"type":"radar"})"},
                 {"syntax.json", R"([{"type":"radar",)"},
                 {"empty.json", ""},
                 {"truncated.json", readAll(fixture("duplicates.json").filePath()).left(150)}};
    Quillon db;
    // Four sensors are loaded first, so that a failing load has something to lose.
    ASSERT_TRUE(db.load(fixture("duplicates.json")));
    for (const auto& f : files) {
        const QString path = dir.filePath(QLatin1String(f.name));
        ASSERT_TRUE(writeFile(path, f.bytes));
        EXPECT_FALSE(db.load(QFileInfo(path))) << f.name;
        EXPECT_FALSE(db.errorString().isEmpty()) << f.name;
        EXPECT_EQ(db.names().size(), 4) << f.name;
    }
    EXPECT_FALSE(db.load(QFileInfo(dir.filePath(QStringLiteral("missing.json")))));
    EXPECT_EQ(db.names().size(), 4);
}

TEST(Quillon, InsertReplacesRemoveAndNames)
{
    Quillon db;
    db.insert(makeSensor(SensorInfo::Radar, QStringLiteral("b")));
    db.insert(makeSensor(SensorInfo::Radar, QStringLiteral("B")));
    db.insert(makeSensor(SensorInfo::Radar, QStringLiteral("a")));
    // A sensor without a name and a null pointer are both ignored: three names remain below.
    db.insert(makeSensor(SensorInfo::Radar, QString()));
    db.insert(SensorInfoPtr());
    // Names differ by case and are sorted by character code, so "B" comes before "a".
    EXPECT_EQ(db.names(),
              (QStringList{QStringLiteral("B"), QStringLiteral("a"), QStringLiteral("b")}));

    const SensorInfoPtr replacement = makeSensor(SensorInfo::Smr, QStringLiteral("a"));
    db.insert(replacement);
    // The same pointer comes back: insert() shares the object instead of copying it, and replaces
    // the earlier "a".
    EXPECT_EQ(db.sensor(QStringLiteral("a")), replacement);
    EXPECT_TRUE(db.contains(QStringLiteral("B")));
    EXPECT_FALSE(db.contains(QStringLiteral("A")));
    EXPECT_FALSE(db.sensor(QStringLiteral("A")));
    EXPECT_TRUE(db.remove(QStringLiteral("b")));
    // The second removal finds nothing and says so.
    EXPECT_FALSE(db.remove(QStringLiteral("b")));

    db.clear();
    EXPECT_TRUE(db.names().isEmpty());
    EXPECT_EQ(replacement->name(), QStringLiteral("a")); // handed-out pointer still alive
}

TEST(Quillon, ManufacturerCatalogue)
{
    Quillon db;
    const QString x = QStringLiteral("X");
    db.insert(makeSensor(SensorInfo::Radar, QStringLiteral("1"), x, QStringLiteral("m2")));
    db.insert(makeSensor(SensorInfo::Radar, QStringLiteral("2"), x, QStringLiteral("M1")));
    db.insert(makeSensor(SensorInfo::Radar, QStringLiteral("3"), x, QStringLiteral("m2")));
    db.insert(makeSensor(SensorInfo::Radar, QStringLiteral("4"), x));
    db.insert(makeSensor(SensorInfo::Radar, QStringLiteral("5"), QString(), QStringLiteral("Z")));
    db.insert(makeSensor(SensorInfo::Radar, QStringLiteral("6"), QStringLiteral("Y")));
    // "m2" is listed once though two sensors have it, and sensor 4 adds no empty model. "Z" is
    // absent because its sensor has no manufacturer, while "Y" keeps its key with an empty list.
    const QMap<QString, QStringList> expected{{x, {QStringLiteral("M1"), QStringLiteral("m2")}},
                                              {QStringLiteral("Y"), {}}};
    EXPECT_EQ(db.manufacturerModels(), expected);
}

TEST(Quillon, SaveThenLoadGivesTheSameSensors)
{
    QTemporaryDir dir;
    Quillon db;
    ASSERT_TRUE(db.load(fixture("duplicates.json")));
    for (const char* kind : {"radar.json", "adsb.json", "mlat.json", "sdps.json", "smr.json"}) {
        Quillon single;
        QTemporaryDir wrap;
        const QString path = wrap.filePath(QStringLiteral("one.json"));
        // Each of these files holds a single object, and load() takes only an array, hence the
        // brackets.
        ASSERT_TRUE(writeFile(path, "[" + readAll(fixture(kind).filePath()) + "]"));
        ASSERT_TRUE(single.load(QFileInfo(path))) << kind;
        // The sensors are shared with db and so outlive the store that read them, which ends with
        // this round.
        for (const QString& name : single.names())
            db.insert(single.sensor(name));
    }
    const QFileInfo file(dir.filePath(QStringLiteral("sensors.json")));
    ASSERT_TRUE(db.save(file));
    EXPECT_TRUE(readAll(file.filePath()).contains("\n    {\n        \"")); // indented

    Quillon back;
    ASSERT_TRUE(back.load(file));
    // Stops here on a difference, since a missing name would give a null sensor in the loop below.
    ASSERT_EQ(back.names(), db.names());
    for (const QString& name : db.names())
        EXPECT_EQ(back.sensor(name)->toJson(), db.sensor(name)->toJson()) << name.toStdString();
}

TEST(Quillon, SaveFailuresKeepThePreviousFile)
{
    QTemporaryDir dir;
    Quillon db;
    db.insert(makeSensor(SensorInfo::Mlat, QStringLiteral("placed")));
    // save() does not create missing folders.
    EXPECT_FALSE(db.save(QFileInfo(dir.filePath(QStringLiteral("no/such/dir/sensors.json")))));

    const QString path = dir.filePath(QStringLiteral("sensors.json"));
    ASSERT_TRUE(db.save(QFileInfo(path)));
    const QByteArray before = readAll(path);

    const SensorInfoPtr lost = makeSensor(SensorInfo::Radar, QStringLiteral("Nowhere"));
    // A default coordinate is invalid, which makes the next save fail although the other sensor is
    // fine.
    lost->setLocation(QGeoCoordinate());
    db.insert(lost);
    EXPECT_FALSE(db.save(QFileInfo(path)));
    EXPECT_TRUE(db.errorString().contains(QStringLiteral("Nowhere")));
    // The old bytes must survive whole, so save() may not empty the file before it knows that each
    // sensor can be written.
    EXPECT_EQ(readAll(path), before);
}

} // namespace
