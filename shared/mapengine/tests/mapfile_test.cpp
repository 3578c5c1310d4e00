/*
 * Drives the map file classes through opening, writing and closing real files in temporary
 * folders. A table of refused opens checks the exact error text and that the file on disk stays
 * untouched; single tests then cover relative paths, folders, new files and the format names. The
 * last test overwrites a file under a size limit in a child process, to see that a failed write is
 * reported by close and leaves the previous content in place. Writing follows one order: open,
 * write, then close, whose result tells whether the file was stored.
 */
#include "legacymapfile.h"
#include "orvexbinmapfile.h"
#include "orvexxmlmapfile.h"
#include "testfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

struct OpenCase
{
    const char* what;
    std::function<MapFile*()> make;
    MapFile::Format requested;
    // Held as a plain int so that rows can pass values that are no single mode, such as 0 and 3;
    // the cast to OpenMode happens at the call to open.
    int mode;
    QByteArray content; // written to the file first; null means no file
    QString expected;   // %1 is the absolute path
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// OpenCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const OpenCase& c, std::ostream* os)
{
    *os << c.what;
}

class MapFileOpen : public ::testing::TestWithParam<OpenCase>
{
};

TEST_P(MapFileOpen, FailsWithItsText)
{
    const OpenCase c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("some.map"));
    if (!c.content.isNull())
        writeBytes(path, c.content);
    std::unique_ptr<MapFile> file(c.make());
    EXPECT_FALSE(file->open(QFileInfo(path), c.requested, MapFile::OpenMode(c.mode)));
    // Most of the texts have no %1. QString::arg then only logs a warning and returns the text
    // unchanged, so one line serves both kinds of row.
    EXPECT_EQ(file->errorString(), QString(c.expected).arg(QFileInfo(path).absoluteFilePath()));
    // Closing after a refused open must not write anything either, so it comes before the content
    // check. In the "missing" row the expected content is a null array, which compares equal to an
    // empty one.
    file->close();
    EXPECT_EQ(readBytes(path), c.content) << "a refused open leaves the file as it was";
}

MapFile* bin()
{
    return new OrvexBinMapFile;
}

MapFile* legacy()
{
    return new LegacyMapFile;
}

// Each row breaks one condition and keeps the others good where it can: "mismatch" has the right
// leading bytes and mode but asks for the wrong format, while "legacy write" has the right format
// but a mode that class does not offer.
INSTANTIATE_TEST_SUITE_P(
    Table, MapFileOpen,
    ::testing::Values(
        OpenCase{"mismatch", bin, MapFile::XmlFormat, MapFile::ReadMode, "MAP2",
                 "Map file format mismatch."},
        OpenCase{"binary as xml", [] { return static_cast<MapFile*>(new OrvexXmlMapFile); },
                 MapFile::BinaryFormat, MapFile::ReadMode, "MAP2", "Map file format mismatch."},
        OpenCase{"unknown", bin, MapFile::UnknownFormat, MapFile::WriteMode, "MAP2",
                 "Map file format mismatch."},
        OpenCase{"mode", bin, MapFile::BinaryFormat, 3, "MAP2", "Invalid map file open mode."},
        OpenCase{"zero mode", bin, MapFile::BinaryFormat, 0, "MAP2", "Invalid map file open mode."},
        OpenCase{"missing", bin, MapFile::BinaryFormat, MapFile::ReadMode, QByteArray(),
                 "Map file \"%1\" does not exist or is not readable."},
        OpenCase{"magic", bin, MapFile::BinaryFormat, MapFile::ReadMode, "MAPX....",
                 "Cannot open map file \"%1\"."},
        OpenCase{"short", bin, MapFile::BinaryFormat, MapFile::ReadMode, "MA",
                 "Cannot open map file \"%1\"."},
        OpenCase{"legacy write", legacy, MapFile::LegacyFormat, MapFile::WriteMode, "<airport/>",
                 "Cannot open map file \"%1\"."}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "binary as xml" becomes
        // "binary_as_xml".
        QString name = QString::fromLatin1(info.param.what);
        name.replace(QLatin1Char(' '), QLatin1Char('_'));
        return name.toStdString();
    });

TEST(MapFile, MissingFileMessageNamesAbsolutePathForRelativeInput)
{
    QTemporaryDir dir;
    const QString old = QDir::currentPath();
    QDir::setCurrent(dir.path());
    OrvexBinMapFile file;
    EXPECT_FALSE(
        file.open(QFileInfo(QStringLiteral("gone.map")), MapFile::BinaryFormat, MapFile::ReadMode));
    // The current folder belongs to the whole process and must be put back for later tests.
    // EXPECT_FALSE does not leave the test when it fails, so this line is reached either way.
    // Reading the message afterwards also shows that it does not follow the current folder.
    QDir::setCurrent(old);
    EXPECT_EQ(file.errorString(),
              QStringLiteral("Map file \"%1\" does not exist or is not readable.")
                  .arg(QDir(dir.path()).absoluteFilePath(QStringLiteral("gone.map"))));
}

TEST(MapFile, FolderIsNotReadableAsMap)
{
    QTemporaryDir dir;
    OrvexBinMapFile file;
    // The path exists and can be listed, so a check for existence alone would let it through.
    EXPECT_FALSE(file.open(QFileInfo(dir.path()), MapFile::BinaryFormat, MapFile::ReadMode));
    EXPECT_TRUE(file.errorString().contains(QStringLiteral("does not exist or is not readable")));
}

TEST(MapFile, WritingCreatesMissingFileOnClose)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("new.map"));
    OrvexBinMapFile file;
    ASSERT_TRUE(file.open(QFileInfo(path), MapFile::BinaryFormat, MapFile::WriteMode));
    EXPECT_TRUE(file.isOpen());
    file.write(MapData());
    // The content is checked only after close, since close finishes the write and reports its
    // success.
    EXPECT_TRUE(file.close());
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(readBytes(path).left(4), QByteArray("MAP2"));
}

TEST(MapFile, FormatTexts)
{
    const std::pair<MapFile::Format, const char*> table[] = {
        {MapFile::UnknownFormat, "unknown"}, {MapFile::LegacyFormat, "legacy"},
        {MapFile::XmlFormat, "xml"},         {MapFile::BinaryFormat, "map"},
        {MapFile::Format(7), "unknown"},
    };
    for (const auto& [format, text] : table)
        EXPECT_EQ(MapFile::formatToString(format), QLatin1String(text));
    const std::pair<const char*, MapFile::Format> back[] = {
        {"xml", MapFile::XmlFormat},       {"map", MapFile::BinaryFormat},
        {"legacy", MapFile::LegacyFormat}, {"XML", MapFile::UnknownFormat},
        {"Map", MapFile::UnknownFormat},   {"", MapFile::UnknownFormat},
    };
    for (const auto& [text, format] : back)
        EXPECT_EQ(MapFile::formatFromString(QLatin1String(text)), format) << text;

    EXPECT_EQ(OrvexBinMapFile().formatName(), QStringLiteral("map"));
    EXPECT_EQ(LegacyMapFile().formatName(), QStringLiteral("legacy"));
    // The numbers are sets of bits: 1 is reading alone, 3 is reading and writing. As an argument
    // to open, 3 is still refused, because a file is opened for one of the two.
    EXPECT_EQ(LegacyMapFile().supportedModes(), 1);
    EXPECT_EQ(OrvexBinMapFile().supportedModes(), 3);
    EXPECT_EQ(LegacyMapFile().defaultSuffix(), QStringLiteral("mapx"));
    EXPECT_EQ(OrvexBinMapFile().defaultSuffix(), QStringLiteral("map"));
}

// A map big enough to cross a small file-size limit.
MapData bigMap()
{
    MapData map;
    map.title = QStringLiteral("big");
    MapPolyline line;
    // 5000 points of two doubles are 80000 bytes in memory, far above the limit of 16384. The last
    // point is 50.4999, 8.4999, so the coordinates stay valid throughout.
    for (int i = 0; i < 5000; ++i)
        line.coordinates.append(QGeoCoordinate(50 + i * 1e-4, 8 + i * 1e-4));
    map.group(QStringLiteral("g")).polylines.append(line);
    return map;
}

// Writes the map over the file under a file-size limit of 16 KiB and ends the
// process: with 0 when the writer reported the failure and the file still holds
// what it held. Permission tricks do not work when the tests run as root.
[[noreturn]] void writeUnderFileSizeLimit(const QString& path)
{
    const QByteArray old = readBytes(path);
    const rlimit limit{16 * 1024, 16 * 1024};
    // The limit holds for the whole process, and lowering the hard limit as well cannot be undone
    // without privileges. That is why this function must run in a process of its own and never
    // return.
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        std::fprintf(stderr, "setrlimit failed\n");
        std::_Exit(2);
    }
    // By default this signal ends the process at the first write past the limit. Ignored, it lets
    // the write fail with an error that the map writer can report.
    std::signal(SIGXFSZ, SIG_IGN);
    std::unique_ptr<MapFile> file;
    if (path.endsWith(QLatin1String(".xml")))
        file.reset(new OrvexXmlMapFile);
    else
        file.reset(new OrvexBinMapFile);
    if (!file->open(QFileInfo(path), file->format(), MapFile::WriteMode)) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(path));
        std::_Exit(3);
    }
    file->write(bigMap());
    const bool closed = file->close();
    std::fprintf(stderr, "error text: %s\n", qPrintable(file->errorString()));
    const bool kept = readBytes(path) == old;
    if (!kept)
        std::fprintf(stderr, "the old content was lost\n");
    std::fflush(stderr);
    // _Exit runs no destructors and flushes no streams, hence the flush before it. Code 0 needs
    // both a failed close and unchanged content; 1, 2 and 3 tell the other outcomes apart.
    std::_Exit(!closed && kept ? 0 : 1);
}

TEST(MapFile, FailedWriteIsReportedAndOldFileKept)
{
    // The writer runs in a fresh copy of this program, started for the purpose.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const char* name : {"kept.map", "kept.xml"}) {
        // The fresh copy runs this test from its start up to the EXPECT_EXIT it was started for.
        // It therefore makes its own folder and old content, and this setup must stay ahead of
        // that statement.
        QTemporaryDir dir;
        const QString path = dir.filePath(QLatin1String(name));
        const QByteArray old = "the previous content";
        writeBytes(path, old);
        // Passing takes both exit code 0 and the text on stderr, so a writer that fails without
        // the expected message is caught too.
        EXPECT_EXIT(writeUnderFileSizeLimit(path), testing::ExitedWithCode(0),
                    "error text: Cannot write map file")
            << name;
    }
}

} // namespace
