/*
 * Checks a map document against real files in a temporary folder: what its edits change and
 * announce, and what loading, importing, saving and exporting do on success and on failure. The
 * fixture writes a sample map before each of its tests, which then load it, edit it and compare
 * signals, data, path and undo stack. Two families of edits appear: the "At" calls change the data
 * without touching the undo stack, while calls such as addGroup, removeGroup and modifyMeta leave
 * a step on it and make it unclean. A signal log has to be built after the load or edit whose
 * signals should not be counted.
 */
#include "legacymapfile.h"
#include "mapdocument.h"
#include "orvexbinmapfile.h"
#include "plotarakit.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

namespace {

// Every signal of the document, in order, as "name(args)".
class SignalLog : public QObject
{
public:
    // Passing this as the context object ends every connection when the log is destroyed, so a log
    // may go out of scope before the document does.
    explicit SignalLog(MapDocument* d)
    {
        connect(d, &MapDocument::mapReset, this, [this] { log << "mapReset"; });
        connect(d, &MapDocument::groupInserted, this,
                [this](int r) { log << QStringLiteral("groupInserted(%1)").arg(r); });
        connect(d, &MapDocument::groupRemoved, this,
                [this](int r) { log << QStringLiteral("groupRemoved(%1)").arg(r); });
        connect(d, &MapDocument::groupModified, this,
                [this](int r) { log << QStringLiteral("groupModified(%1)").arg(r); });
        // Builds one handler per signal name for the three element signals, which share a
        // signature. The pointer is captured as it is, which holds because the callers pass string
        // literals. The kind is logged as a number, so a label at row 1 of group 0 reads
        // "elementInserted(0,3,1)".
        auto element = [this](const char* name) {
            return [this, name](int g, MapElementKind k, int r) {
                log << QStringLiteral("%1(%2,%3,%4)")
                           .arg(QLatin1String(name))
                           .arg(g)
                           .arg(int(k))
                           .arg(r);
            };
        };
        connect(d, &MapDocument::elementInserted, this, element("elementInserted"));
        connect(d, &MapDocument::elementRemoved, this, element("elementRemoved"));
        connect(d, &MapDocument::elementModified, this, element("elementModified"));
        connect(d, &MapDocument::metaModified, this, [this] { log << "metaModified"; });
    }
    // Hands over the signals logged so far and empties the log, so the next call returns only what
    // came after this one.
    QStringList take()
    {
        QStringList out = log;
        log.clear();
        return out;
    }
    QStringList log;
};

// Fills only the member that matches the kind; the other element members keep their defaults.
MapElementData label(const QString& name)
{
    MapElementData e;
    e.kind = MapElementKind::Label;
    e.label = {name, QStringLiteral("caption"), at(1, 2)};
    return e;
}

// One row of the primitives table: the edit to run, the exact signals it must cause, and a check
// on the data afterwards.
struct PrimitiveCase
{
    const char* what;
    std::function<void(MapDocument&)> call;
    QStringList signalsEmitted;
    std::function<bool(const MapData&)> check;
};

class MapDocumentTest : public ::testing::Test
{
protected:
    // A fatal failure here, including one raised inside writeXmlMap, makes GoogleTest skip the
    // test body, so the tests can rely on the file being there.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("coast.xml"));
        writeXmlMap(path, sampleMap());
    }
    // Removes the folder and all its files when the fixture is destroyed, which is why tests leave
    // their output behind.
    QTemporaryDir dir;
    QString path;
};

} // namespace

TEST(MapDocumentKinds, NamesAndElementCopies)
{
    EXPECT_EQ(mapElementKindName(MapElementKind::Polyline), "Polyline");
    EXPECT_EQ(mapElementKindName(MapElementKind::Image), "Image");
    // The kinds run from 0 (Polyline) to 4 (Image), so 5 is the first value without a name.
    EXPECT_TRUE(mapElementKindName(MapElementKind(5)).isEmpty());
    const MapData map = sampleMap();
    // Group 1 of the sample is "Aids", the one that holds the picture.
    const MapElementData image(map.groups[1], MapElementKind::Image, 0);
    EXPECT_EQ(image.image.file, "chart.png");
    EXPECT_FALSE(image.image.pixmap.isNull());
    // An unknown kind is kept in the copy as given, not mapped to a known one, and the copy must
    // not read any element list for it.
    EXPECT_EQ(MapElementData(map.groups[0], MapElementKind(7), 0).kind, MapElementKind(7));
    EXPECT_EQ(map.groups[0].elementCount(0), 2);
    EXPECT_EQ(map.groups[0].elementCount(5), 0);
}

// Each primitive changes the data at once and emits exactly one signal, with
// rows clamped the way the document announces them.
TEST_F(MapDocumentTest, EachPrimitiveEmitsOneSignalAfterTheChange)
{
    // The row numbers follow from the sample map: it has groups 0 and 1, so a group inserted at 99
    // lands at 2, and "Shore" has one label, so a label inserted at 50 lands at 1. The signal must
    // carry the clamped row, not the requested one.
    const std::vector<PrimitiveCase> cases = {
        {"group beyond the end appends",
         [](MapDocument& d) { d.insertGroupAt(99, MapGroup()); },
         {"groupInserted(2)"},
         [](const MapData& m) { return m.groups.size() == 3; }},
        {"negative group row inserts at 0",
         [](MapDocument& d) {
             MapGroup g;
             g.name = "first";
             d.insertGroupAt(-4, g);
         },
         {"groupInserted(0)"},
         [](const MapData& m) { return m.groups[0].name == "first"; }},
        {"group removed",
         [](MapDocument& d) { d.removeGroupAt(0); },
         {"groupRemoved(0)"},
         [](const MapData& m) { return m.groups.size() == 1 && m.groups[0].name == "Aids"; }},
        {"group renamed",
         [](MapDocument& d) { d.setGroupAt(1, "A2", "cls"); },
         {"groupModified(1)"},
         [](const MapData& m) {
             return m.groups[1].name == "A2" && m.groups[1].styleClass == "cls";
         }},
        {"label beyond the end appends",
         [](MapDocument& d) { d.insertElementAt(0, MapElementKind::Label, 50, label("x")); },
         {"elementInserted(0,3,1)"},
         [](const MapData& m) { return m.groups[0].labels[1].name == "x"; }},
        {"negative element row inserts at 0",
         [](MapDocument& d) { d.insertElementAt(0, MapElementKind::Label, -1, label("y")); },
         {"elementInserted(0,3,0)"},
         [](const MapData& m) { return m.groups[0].labels[0].name == "y"; }},
        {"element removed with a copy",
         [](MapDocument& d) {
             // The removed element is handed back through the pointer; the first line of "Shore"
             // has three points, which shows that the whole element is copied and not just its
             // name.
             MapElementData out;
             d.removeElementAt(0, MapElementKind::Polyline, 0, &out);
             EXPECT_EQ(out.polyline.name, "North shore");
             EXPECT_EQ(out.polyline.coordinates.size(), 3);
         },
         {"elementRemoved(0,0,0)"},
         [](const MapData& m) { return m.groups[0].polylines.size() == 1; }},
        {"element replaced",
         [](MapDocument& d) { d.replaceElementAt(0, MapElementKind::Label, 0, label("z")); },
         {"elementModified(0,3,0)"},
         [](const MapData& m) { return m.groups[0].labels[0].name == "z"; }},
        {"kind above 4 changes nothing but still signals",
         [](MapDocument& d) { d.insertElementAt(0, MapElementKind(6), 0, label("w")); },
         {"elementInserted(0,6,0)"},
         [](const MapData& m) {
             return m.groups[0].labels.size() == 1 && m.groups[0].polylines.size() == 2;
         }},
        {"header texts",
         [](MapDocument& d) {
             d.setInfo({"n", "t", "d", "a", "v", "c"});
         },
         {"metaModified"},
         [](const MapData& m) { return m.name == "n" && m.comment == "c"; }},
    };
    for (const PrimitiveCase& c : cases) {
        // A fresh document for each case keeps the row numbers valid, since an earlier edit would
        // shift them.
        MapDocument document;
        ASSERT_TRUE(document.load(path));
        SignalLog log(&document);
        c.call(document);
        EXPECT_EQ(log.take(), c.signalsEmitted) << c.what;
        EXPECT_TRUE(c.check(document.mapData())) << c.what;
        // These calls must stay off the undo stack.
        EXPECT_EQ(document.undoStack()->count(), 0) << c.what;
    }
}

TEST_F(MapDocumentTest, LoadTakesTheAbsolutePathAndACleanHistory)
{
    MapDocument document;
    SignalLog log(&document);
    // Makes the stack unclean first. QUndoStack reports a clean change only when the state really
    // changes, so without this edit the load would have none to announce.
    document.addGroup(0, MapGroup());
    log.take();
    ASSERT_TRUE(document.load(path));
    EXPECT_EQ(log.take(), QStringList({"metaModified", "mapReset"}))
        << "the stack's clean change, then the reset";
    EXPECT_EQ(document.filePath(), QFileInfo(path).absoluteFilePath());
    EXPECT_EQ(document.fileDirectory(), dir.path());
    EXPECT_TRUE(document.undoStack()->isClean());
    EXPECT_EQ(document.undoStack()->count(), 0);
    EXPECT_EQ(document.mapData().groups.size(), 2);
    EXPECT_EQ(document.info().title, "Coast");
}

// A failed load of any kind leaves the map, its path and its history as they were.
TEST_F(MapDocumentTest, FailedLoadsLeaveMapPathAndHistoryUntouched)
{
    // Kept in memory as the source for the truncated and the damaged variants below.
    const QByteArray xml = readBytes(path);
    QString binary = dir.filePath(QStringLiteral("coast.map"));
    {
        // Exports a binary map that is valid in itself, to prove that load refuses the wrong
        // format and not just broken files.
        MapDocument source;
        ASSERT_TRUE(source.load(path));
        ASSERT_TRUE(source.exportBinary(binary));
    }
    struct Case
    {
        const char* what;
        QString file;
        QByteArray bytes; // written unless empty
        // A lone "*" leaves an empty prefix, which matches everything, so such a case only asks
        // for some error text.
        QString error;    // exact text, or a prefix when it ends in '*'
    };
    // A relative path: the message must quote it as passed in, not turned into an absolute one.
    const QString missing = QStringLiteral("no/such/map.xml");
    // The last case holds a single space because an empty array means that nothing is written. The
    // damaged case edits a copy, as replace changes the array it is called on.
    const std::vector<Case> cases = {
        {"missing file, path as passed in",
         missing,
         {},
         QStringLiteral("Map file \"%1\" does not exist or is not readable.").arg(missing)},
        {"a folder",
         dir.path(),
         {},
         QStringLiteral("Map file \"%1\" does not exist or is not readable.").arg(dir.path())},
        {"truncated XML", dir.filePath("cut.xml"), xml.left(xml.size() / 2),
         "Failed to parse the map file at line*"},
        {"damaged XML", dir.filePath("bad.xml"), QByteArray(xml).replace("<group", "<gr oup"), "*"},
        {"binary map", binary, {}, "*"},
        {"empty file", dir.filePath("empty.xml"), QByteArray(" "), "*"},
    };
    for (const Case& c : cases) {
        if (!c.bytes.isEmpty())
            writeBytes(c.file, c.bytes);
        MapDocument document;
        ASSERT_TRUE(document.load(path));
        // Leaves one undo step and an unclean stack, so a failed load that reset the history would
        // be noticed below.
        document.removeGroup(0);
        const MapData before = document.mapData();
        SignalLog log(&document);
        QString error;
        EXPECT_FALSE(document.load(c.file, &error)) << c.what;
        EXPECT_TRUE(log.take().isEmpty()) << c.what;
        if (c.error.endsWith('*'))
            EXPECT_TRUE(error.startsWith(c.error.chopped(1)) && !error.isEmpty())
                << c.what << ": " << error.toStdString();
        else
            EXPECT_EQ(error, c.error) << c.what;
        EXPECT_EQ(document.filePath(), QFileInfo(path).absoluteFilePath()) << c.what;
        EXPECT_EQ(document.undoStack()->count(), 1) << c.what;
        EXPECT_FALSE(document.undoStack()->isClean()) << c.what;
        EXPECT_EQ(document.mapData().groups.size(), before.groups.size()) << c.what;
        // The error pointer is optional, and the same failure must work without it.
        EXPECT_FALSE(document.load(c.file)) << c.what << " (no error text wanted)";
    }
}

TEST_F(MapDocumentTest, LegacyImportHasNoPathAndACleanStack)
{
    const QString legacy = dir.filePath(QStringLiteral("field.mapx"));
    // The line and the label share the class "runway", and the import puts them into one group,
    // which the group count below relies on.
    writeBytes(legacy, R"(<?xml version="1.0"?>
<airport>
  <default title="Field" description="d" author="a" edition="7"/>
  <line class="runway"><point lat="50.0" lon="8.0"/><point lat="50.1" lon="8.1"/></line>
  <label class="runway" name="n" content="TWR" lat="50.05" lon="8.05"/>
</airport>)");
    MapDocument document;
    ASSERT_TRUE(document.load(path));
    // Gives the import a dirty history to clear; the path from the load before it must go as well.
    document.removeGroup(0);
    ASSERT_TRUE(document.importLegacy(legacy));
    EXPECT_TRUE(document.filePath().isEmpty());
    EXPECT_TRUE(document.undoStack()->isClean());
    EXPECT_EQ(document.undoStack()->count(), 0);
    ASSERT_EQ(document.mapData().groups.size(), 1);
    EXPECT_EQ(document.mapData().groups[0].polylines.size(), 1);

    // A damaged legacy file reports the reader's own text and changes nothing.
    const QString bad = dir.filePath(QStringLiteral("bad.mapx"));
    // Ends in the middle of a tag, so the parser itself fails and the message carries a line
    // number.
    writeBytes(bad, "<?xml version=\"1.0\"?><airport><line class=\"x\"><point lat=\"1\"");
    QString error;
    EXPECT_FALSE(document.importLegacy(bad, &error));
    EXPECT_TRUE(error.startsWith("Failed to parse the legacy map file at line"))
        << error.toStdString();
    // Well-formed XML with the wrong root element gets past the parser and must be refused by the
    // format check, with a different text.
    writeBytes(bad, "<?xml version=\"1.0\"?><map/>");
    EXPECT_FALSE(document.importLegacy(bad, &error));
    EXPECT_EQ(error, "This is not a valid Legacy format map file.");
    // Still the one imported group: neither failure replaced the map with an empty or half-read
    // one.
    EXPECT_EQ(document.mapData().groups.size(), 1);
}

TEST_F(MapDocumentTest, SaveKeepsTheReplacedVersionAsBackup)
{
    MapDocument document;
    ASSERT_TRUE(document.load(path));
    const QByteArray original = readBytes(path);
    const QString copy = dir.filePath(QStringLiteral("copy.xml"));

    SignalLog log(&document);
    ASSERT_TRUE(document.save(copy));
    EXPECT_EQ(readBytes(copy), original) << "a loaded map saves back to the same bytes";
    EXPECT_FALSE(QFile::exists(copy + ".bak")) << "no backup for a new file";
    EXPECT_FALSE(QFile::exists(copy + ".tmp"));
    // Saving under another name moves the document to that file, so its path is no longer the one
    // it was loaded from.
    EXPECT_EQ(document.filePath(), copy);
    // The stack was clean already after the load, so this single signal comes from the save itself
    // and not from a clean change.
    EXPECT_EQ(log.take(), QStringList({"metaModified"}));

    document.modifyMeta({"renamed", "t", "d", "a", "v", "c"});
    EXPECT_FALSE(document.undoStack()->isClean());
    ASSERT_TRUE(document.save(copy));
    EXPECT_TRUE(document.undoStack()->isClean());
    // The backup holds the bytes that the save has just replaced, here the first copy.
    EXPECT_EQ(readBytes(copy + ".bak"), original);
    document.modifyMeta({"again", "t", "d", "a", "v", "c"});
    // Read before the third save, because this is the content that must end up in the backup in
    // place of the original.
    const QByteArray second = readBytes(copy);
    ASSERT_TRUE(document.save(copy));
    EXPECT_EQ(readBytes(copy + ".bak"), second) << "an older backup is replaced";

    // Undoing back to the saved state makes the stack clean again.
    log.take();
    document.undoStack()->undo();
    EXPECT_FALSE(document.undoStack()->isClean());
    document.undoStack()->redo();
    EXPECT_TRUE(document.undoStack()->isClean());

    QString error;
    // An empty name is refused with its own message before any file is involved.
    EXPECT_FALSE(document.save(QString(), &error));
    EXPECT_EQ(error, "No file name given.");
}

TEST_F(MapDocumentTest, ClearingEmitsResetThenMeta)
{
    MapDocument document;
    ASSERT_TRUE(document.load(path));
    // Without this edit the stack would be clean and the first of the three expected signals would
    // not come.
    document.removeGroup(1);
    SignalLog log(&document);
    document.clear();
    EXPECT_EQ(log.take(), QStringList({"metaModified", "mapReset", "metaModified"}))
        << "the stack's own clean change, then reset and meta";
    EXPECT_TRUE(document.filePath().isEmpty());
    EXPECT_TRUE(document.mapData().groups.isEmpty());
    EXPECT_TRUE(document.mapData().name.isEmpty());
}

TEST_F(MapDocumentTest, BinaryExportReadsBackAndLeavesTheDocumentAlone)
{
    MapDocument document;
    ASSERT_TRUE(document.load(path));
    // Leaves only "Aids" with its two symbols, so the counts read back prove that the edited map
    // was exported and not the file on disk.
    document.removeGroup(0);
    const QString out = dir.filePath(QStringLiteral("export.map"));
    ASSERT_TRUE(document.exportBinary(out));
    // An export is not a save: the document stays modified and keeps its XML path.
    EXPECT_FALSE(document.undoStack()->isClean());
    EXPECT_EQ(document.filePath(), QFileInfo(path).absoluteFilePath());
    OrvexBinMapFile file;
    // Reads the file with the format's own reader and not through the document, so the check does
    // not depend on the document's loading code.
    ASSERT_TRUE(file.open(QFileInfo(out), MapFile::BinaryFormat, MapFile::ReadMode));
    const MapData back = file.read();
    EXPECT_TRUE(file.errorString().isEmpty());
    ASSERT_EQ(back.groups.size(), 1);
    EXPECT_EQ(back.groups[0].symbols.size(), 2);
    EXPECT_EQ(back.name, "coast");

    QString error;
    // The folder "none" does not exist. The message quotes the target itself, whereas a failed
    // save names its ".tmp" file.
    const QString nowhere = dir.filePath(QStringLiteral("none/x.map"));
    EXPECT_FALSE(document.exportBinary(nowhere, &error));
    EXPECT_EQ(error, QStringLiteral("Cannot write to \"%1\".").arg(nowhere));
    EXPECT_FALSE(document.exportBinary(QString(), &error));
    EXPECT_EQ(error, "No file name given.");
}

TEST_F(MapDocumentTest, SaveIntoAnUnwritableFolderLosesNothing)
{
    // Root ignores the write permission of a folder, so the save would succeed and the test would
    // fail for no good reason.
    if (geteuid() == 0)
        GTEST_SKIP() << "running as root: a read-only folder does not stop writes";
    QDir(dir.path()).mkdir(QStringLiteral("locked"));
    const QString locked = dir.filePath(QStringLiteral("locked/map.xml"));
    writeXmlMap(locked, sampleMap());
    const QByteArray before = readBytes(locked);
    // Read and execute without write still lets the map be opened, but no new entry can be created
    // beside it, so the temporary file already fails to open.
    QFile::setPermissions(dir.filePath("locked"), QFile::ReadOwner | QFile::ExeOwner);
    MapDocument document;
    ASSERT_TRUE(document.load(locked));
    document.removeGroup(0);
    QString error;
    EXPECT_FALSE(document.save(locked, &error));
    // The ".tmp" in the text shows that the save writes beside the target first and never opens
    // the target for writing at this point.
    EXPECT_EQ(error, QStringLiteral("Cannot write to \"%1\".").arg(locked + ".tmp"));
    EXPECT_EQ(readBytes(locked), before);
    EXPECT_FALSE(document.undoStack()->isClean());
    // Write permission has to come back, or the temporary folder could not delete the file inside
    // when the fixture ends.
    QFile::setPermissions(dir.filePath("locked"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A disk that fills up mid-write (a file size limit in a child process) leaves
// the map on disk whole, no temporary file, and the document modified.
TEST_F(MapDocumentTest, SaveOntoAFullDiskLeavesTheFileWhole)
{
    // Two thousand extra points make the map far larger than the 4096 bytes allowed below, so the
    // limit is hit during the write.
    MapData big = sampleMap();
    for (int i = 0; i < 2000; ++i)
        big.groups[0].polylines[0].coordinates.append(at(60 + i * 1e-4, 24));
    MapDocument document;
    ASSERT_TRUE(document.load(path));
    document.addGroup(2, big.groups[0]);
    const QByteArray before = readBytes(path);

    // A process cannot raise a lowered hard limit again without privileges, so the limit is set in
    // a child and the test process keeps its own.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default this signal kills the process when a write passes the limit. Ignored, the
        // write fails with an error instead, as it does on a full disk.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        QString error;
        const bool saved = document.save(path, &error);
        const bool reported = error == QStringLiteral("Writing \"%1\" failed.").arg(path + ".tmp");
        const bool modified = !document.undoStack()->isClean();
        // The child reports through its exit status, since test failures recorded in its own
        // memory would not reach the parent. _exit skips destructors, which would otherwise delete
        // the temporary folder that the parent still has to inspect.
        _exit(!saved && reported && modified ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // False if a signal ended the child, in which case there is no exit status to read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save was not refused with the expected text";
    EXPECT_EQ(readBytes(path), before);
    EXPECT_FALSE(QFile::exists(path + ".tmp"));
}
