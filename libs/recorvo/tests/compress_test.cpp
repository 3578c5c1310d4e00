#include "testsupport.h"

#include "qgzip.h"
#include "qxz.h"

#include <QDir>
#include <QStandardPaths>

#include <unistd.h>

namespace {

using velmara::recorvo::test::readBytes;
using velmara::recorvo::test::writeBytes;

// Restores the working directory and PATH that a test changes.
class Surroundings
{
public:
    Surroundings() : dir(QDir::currentPath()), path(qgetenv("PATH")) {}
    ~Surroundings()
    {
        QDir::setCurrent(dir);
        qputenv("PATH", path);
    }

private:
    QString dir;
    QByteArray path;
};

class Compression : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("xz")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("gzip")).isEmpty())
            GTEST_SKIP() << "gzip and xz must be installed for these tests";
    }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
};

TEST_F(Compression, RoundTripsThroughBothPrograms)
{
    const QByteArray content = QByteArray(10000, 'a') + "tail";
    writeBytes(path("-v.txt"), content); // a name that looks like an option
    QXz xz;
    QGzip gzip;
    ASSERT_TRUE(xz.isValid() && gzip.isValid());

    ASSERT_TRUE(xz.compressFile(path("-v.txt"), path("x.xz"), true));
    ASSERT_TRUE(xz.decompressFile(path("x.xz"), path("x.out"), true));
    EXPECT_EQ(readBytes(path("x.out")), content);
    EXPECT_TRUE(QFileInfo::exists(path("x.xz"))); // kept

    ASSERT_TRUE(gzip.compressFile(path("-v.txt"), path("g.gz"), true));
    ASSERT_TRUE(gzip.decompressFile(path("g.gz"), path("g.out"), true));
    EXPECT_EQ(readBytes(path("g.out")), content);

    // In place: the program replaces the input by the packed file beside it.
    ASSERT_TRUE(xz.compressFile(path("-v.txt"), true));
    EXPECT_FALSE(QFileInfo::exists(path("-v.txt")));
    EXPECT_TRUE(QFileInfo::exists(path("-v.txt.xz")));
    ASSERT_TRUE(gzip.compressFile(path("g.out"), true));
    EXPECT_TRUE(QFileInfo::exists(path("g.out.gz")));
}

TEST_F(Compression, FailuresReported)
{
    writeBytes(path("junk"), QByteArray("this is not compressed"));
    QXz xz;
    QGzip gzip;
    EXPECT_FALSE(xz.decompressFile(path("junk"), path("o1"), true));
    EXPECT_FALSE(gzip.decompressFile(path("junk"), path("o2"), true));
    EXPECT_FALSE(xz.decompressFile(path("missing"), path("o3"), true));
    EXPECT_FALSE(QFileInfo::exists(path("o3"))); // refused before anything ran
    EXPECT_FALSE(gzip.compressFile(path("missing"), true));
    // Without waiting, a started program counts as success.
    EXPECT_TRUE(xz.decompressFile(path("junk"), path("o4"), false));
}

TEST_F(Compression, PlantedProgramsAreNeverRun)
{
    Surroundings restore;
    // A program named like the real one in the current directory, and a relative
    // search path entry that points at it.
    const QString planted = path("xz");
    writeBytes(planted, QByteArray("#!/bin/sh\ntouch \"$(dirname \"$0\")/planted-ran\"\n"));
    QFile::setPermissions(planted, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::copy(planted, path("gzip"));
    QDir::setCurrent(dir.path());
    qputenv("PATH", ".:" + qgetenv("PATH"));

    writeBytes(path("in.txt"), QByteArray("data"));
    QXz xz;
    QGzip gzip;
    ASSERT_TRUE(xz.isValid() && gzip.isValid());
    EXPECT_TRUE(xz.compressFile(path("in.txt"), path("in.xz"), true));
    EXPECT_TRUE(gzip.compressFile(path("in.txt"), path("in.gz"), true));
    EXPECT_FALSE(QFileInfo::exists(path("planted-ran")));

    // With only relative entries nothing is found at all.
    qputenv("PATH", ".:bin");
    EXPECT_FALSE(QXz().isValid());
    EXPECT_FALSE(QGzip().compressFile(path("in.txt"), path("in2.gz"), true));
}

TEST_F(Compression, ConfiguredProgram)
{
    const QString real = QStandardPaths::findExecutable(QStringLiteral("xz"));
    EXPECT_TRUE(QXz(real).isValid());
    EXPECT_FALSE(QXz(QStringLiteral("xz")).isValid()); // relative
    EXPECT_FALSE(QXz(path("nothing-here")).isValid()); // missing
    writeBytes(path("plain"), QByteArray("not executable"));
    EXPECT_FALSE(QXz(path("plain")).isValid());
    // The configured program wins over the search path.
    const QString fake = path("fake-xz");
    writeBytes(fake, QByteArray("#!/bin/sh\nexit 3\n"));
    QFile::setPermissions(fake, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    writeBytes(path("in.txt"), QByteArray("data"));
    QXz configured(fake);
    ASSERT_TRUE(configured.isValid());
    EXPECT_FALSE(configured.compressFile(path("in.txt"), path("in.xz"), true)); // exit status 3
}

} // namespace
