#include "testsupport.h"

#include "qxz.h"
#include "rebfile.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

using namespace velmara::recorvo;
using namespace velmara::recorvo::test;

namespace {

const QByteArray emptyRecording = hex("52454232 7E0000 7E");

TEST(ReaderBase, OpenRefusals)
{
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("a.reb"));
    writeBytes(good, emptyRecording);
    QDir(dir.path()).mkdir(QStringLiteral("folder.reb"));

    const struct
    {
        const char* what;
        QString path;
        RecFile::Format format;
    } cases[] = {
        {"format 0", good, RecFile::UnknownFile},
        {"format out of range", good, static_cast<RecFile::Format>(99)},
        {"missing file", dir.filePath(QStringLiteral("none.reb")), RecFile::BinaryRecording},
        {"directory", dir.filePath(QStringLiteral("folder.reb")), RecFile::BinaryRecording},
        {"empty path", QString(), RecFile::BinaryRecording},
    };
    for (const auto& c : cases) {
        RebFileReader reader;
        EXPECT_FALSE(reader.open(c.path, c.format)) << c.what;
        EXPECT_FALSE(reader.isOpen()) << c.what;
    }
}

TEST(ReaderBase, OpenTwiceFailsAndCloseAllowsAgain)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.reb"));
    writeBytes(path, emptyRecording);
    RebFileReader reader;
    reader.close(); // never opened: nothing happens
    ASSERT_TRUE(reader.open(path, RecFile::BinaryRecording));
    EXPECT_FALSE(reader.open());
    reader.close();
    EXPECT_FALSE(reader.isOpen());
    EXPECT_TRUE(reader.open());
}

TEST(ReaderBase, FailedOpenCanBeRetriedOnceTheCauseIsGone)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("late.reb"));
    RebFileReader reader;
    EXPECT_FALSE(reader.open(path, RecFile::BinaryRecording));
    writeBytes(path, emptyRecording);
    EXPECT_TRUE(reader.open());
}

TEST(WriterBase, CreatesTheFileOnlyWhenClosed)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("new.reb"));
    std::unique_ptr<FileWriter> writer(FileWriter::create(RecFile::BinaryRecording));
    EXPECT_FALSE(writer->close()); // never opened
    EXPECT_FALSE(writer->open(path, RecFile::UnknownFile));
    ASSERT_TRUE(writer->open(path, RecFile::BinaryRecording));
    EXPECT_EQ(writer->filePath(), path);
    EXPECT_TRUE(writer->isOpen());
    EXPECT_TRUE(writer->close());
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_FALSE(writer->isOpen());
}

TEST(WriterBase, UnfinishedRecordingNeverReplacesTheEarlierFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("keep.reb"));
    writeBytes(path, QByteArray("earlier recording"));
    {
        std::unique_ptr<FileWriter> writer(FileWriter::create(RecFile::BinaryRecording));
        ASSERT_TRUE(writer->open(path, RecFile::BinaryRecording));
        EXPECT_TRUE(writer->write(DataPacket(QByteArray("x"))));
        // Deleted without close: the recording never completed.
    }
    EXPECT_EQ(readBytes(path), QByteArray("earlier recording"));

    // A writer whose format start fails leaves the earlier file too.
    RebFileWriter wrongFormat;
    EXPECT_FALSE(wrongFormat.open(path, RecFile::XmlRecording));
    EXPECT_FALSE(wrongFormat.close());
    EXPECT_EQ(readBytes(path), QByteArray("earlier recording"));
}

TEST(WriterBase, MissingDirectoryRefused)
{
    QTemporaryDir dir;
    RebFileWriter writer;
    EXPECT_FALSE(
        writer.open(dir.filePath(QStringLiteral("no/such/dir/a.reb")), RecFile::BinaryRecording));
}

// Access rights do not bind root, so as root these checks run in a copy of this
// program started as an unprivileged user.
constexpr const char* permissionDirVariable = "RECORVO_PERMISSION_DIR";

void checkRefusals(const QString& dirPath)
{
    const QDir dir(dirPath);
    RebFileReader reader;
    EXPECT_FALSE(reader.open(dir.filePath(QStringLiteral("locked.reb")), RecFile::BinaryRecording));

    RebFileWriter writer;
    EXPECT_FALSE(
        writer.open(dir.filePath(QStringLiteral("readonly/new.reb")), RecFile::BinaryRecording));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("readonly/new.reb"))));

    QXz xz;
    if (xz.isValid()) {
        EXPECT_FALSE(xz.decompressFile(dir.filePath(QStringLiteral("input.xz")),
                                       dir.filePath(QStringLiteral("readonly.out")), true));
        EXPECT_EQ(readBytes(dir.filePath(QStringLiteral("readonly.out"))), QByteArray("keep"));
    }
}

void preparePermissionFixtures(const QString& dirPath)
{
    const QDir dir(dirPath);
    writeBytes(dir.filePath(QStringLiteral("locked.reb")), emptyRecording);
    writeBytes(dir.filePath(QStringLiteral("input.xz")), QByteArray("not really xz"));
    writeBytes(dir.filePath(QStringLiteral("readonly.out")), QByteArray("keep"));
    dir.mkdir(QStringLiteral("readonly"));
    ::chmod(QFile::encodeName(dirPath).constData(), 0755);
    ::chmod(QFile::encodeName(dir.filePath(QStringLiteral("locked.reb"))).constData(), 0000);
    ::chmod(QFile::encodeName(dir.filePath(QStringLiteral("readonly"))).constData(), 0555);
    ::chmod(QFile::encodeName(dir.filePath(QStringLiteral("readonly.out"))).constData(), 0444);
}

TEST(Permissions, RefusedWithoutAccess)
{
    QTemporaryDir dir;
    preparePermissionFixtures(dir.path());
    if (::geteuid() != 0) {
        checkRefusals(dir.path());
        return;
    }
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (setpriv.isEmpty())
        GTEST_SKIP()
            << "running as root and setpriv is not installed: access rights cannot be tested";
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(permissionDirVariable), dir.path());
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(setpriv,
                {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                 QStringLiteral("--clear-groups"), QStringLiteral("--"),
                 QCoreApplication::applicationFilePath(),
                 QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=Permissions.DISABLED_AsUnprivilegedUser")});
    if (!child.waitForFinished(30000))
        GTEST_SKIP() << "cannot run the unprivileged check: " << child.errorString().toStdString();
    // A checkout under a folder other users cannot enter (a home folder, a private
    // temporary folder) keeps the unprivileged user from starting this program or
    // loading its libraries: nothing can be checked then.
    const QString output = QString::fromLocal8Bit(child.readAll());
    if (!output.contains(QLatin1String("[ RUN")))
        GTEST_SKIP() << "the unprivileged user cannot start this program (exit code "
                     << child.exitCode() << "): " << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QLatin1String("[  PASSED  ] 1 test"))) << output.toStdString();
}

// Started by the test above under an unprivileged user id.
TEST(Permissions, DISABLED_AsUnprivilegedUser)
{
    const QString dir = qEnvironmentVariable(permissionDirVariable);
    ASSERT_FALSE(dir.isEmpty());
    ASSERT_NE(::geteuid(), 0u);
    checkRefusals(dir);
}

} // namespace
