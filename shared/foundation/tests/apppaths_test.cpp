/*
 * Checks where a program keeps its files, by running a separate probe executable from a temporary
 * folder and reading the "key=value" lines it prints. PortableFolder sets up the copy and runs it;
 * each test first arranges what stands beside the program, such as a "data" folder, a "data" file
 * or nothing, and then compares the printed values. The arrangement has to be made before run(),
 * because the probe looks at the folder when it starts.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// The program is copied into a fresh folder so that "beside the program"
// means a folder the test controls.
class PortableFolder
{
public:
    PortableFolder()
    {
        // The program sits one level below the temporary root, so tests can name paths that are
        // outside its folder yet still inside the temporary one.
        m_app = m_root.filePath(QStringLiteral("App"));
        QDir().mkpath(m_app);
        m_program = m_app + QStringLiteral("/paths_probe");
        QFile::copy(QStringLiteral(PATHS_PROBE), m_program);
    }

    QString app() const { return m_app; }
    QString root() const { return m_root.path(); }

    // Runs the copy with per-user locations moved into the temporary folder.
    QMultiMap<QString, QString> run(const QStringList& arguments = {}) const
    {
        QProcess process;
        // Starts from the real environment so that the probe still finds what it needs to run;
        // only the two XDG locations are replaced, which keeps the user's own folders out of the
        // test.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"),
                   m_root.filePath(QStringLiteral("home-config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_root.filePath(QStringLiteral("home-data")));
        process.setProcessEnvironment(env);
        process.start(m_program, arguments);
        process.waitForFinished(30000);
        QMultiMap<QString, QString> values;
        const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n');
        for (const QString& line : lines) {
            // Splits at the first '=', so a value may contain more of them. The empty piece after
            // the last line feed has none and is skipped.
            const qsizetype eq = line.indexOf(u'=');
            if (eq > 0)
                values.insert(line.left(eq), line.mid(eq + 1));
        }
        return values;
    }

private:
    // Deletes the folder when the object goes out of scope, so checks on the file system have to
    // run while it lives.
    QTemporaryDir m_root;
    QString m_app;
    QString m_program;
};

TEST(AppPaths, PortableModeKeepsEverythingBesideTheProgram)
{
    PortableFolder folder;
    ASSERT_TRUE(QDir(folder.app()).mkdir(QStringLiteral("data")));
    const QString tileCache = folder.app() + QStringLiteral("/data/OrvexDisplay/TileCache/");
    const QString outside = folder.root() + QStringLiteral("/Maps/style.mss");
    // Shares the leading text ".../App" with the program folder, so a plain prefix comparison
    // would wrongly take it for a path inside.
    const QString sibling = folder.root() + QStringLiteral("/AppOther/x.reb");
    const auto v =
        folder.run({tileCache, outside, sibling, QStringLiteral("map.idx"), folder.app()});

    const QString portable = folder.app() + QStringLiteral("/data/OrvexDisplay");
    EXPECT_EQ(v.value(QStringLiteral("portable")), QStringLiteral("1"));
    EXPECT_EQ(v.value(QStringLiteral("config")), portable);
    EXPECT_EQ(v.value(QStringLiteral("data")), portable);
    EXPECT_TRUE(QFileInfo(portable).isDir());
    EXPECT_EQ(v.value(QStringLiteral("uistate")),
              portable + QStringLiteral("/orvexdisplay_uistate.conf"));
    EXPECT_EQ(v.value(QStringLiteral("settings")),
              portable + QStringLiteral("/orvexdisplay_settings.conf"));
    EXPECT_EQ(v.value(QStringLiteral("ensured")), QStringLiteral("1"));

    // QMultiMap::values lists the newest first.
    QStringList stored = v.values(QStringLiteral("stored"));
    QStringList used = v.values(QStringLiteral("used"));
    std::reverse(stored.begin(), stored.end());
    std::reverse(used.begin(), used.end());
    // Stops the test before the indexing below. The entries follow the order of the arguments
    // given to run().
    ASSERT_EQ(stored.size(), 5);
    EXPECT_EQ(stored[0], QStringLiteral("data/OrvexDisplay/TileCache"));
    // Both sides are cleaned because the argument ends in a slash and the stored form does not.
    EXPECT_EQ(QDir::cleanPath(used[0]), QDir::cleanPath(tileCache));
    EXPECT_EQ(stored[1], outside);
    EXPECT_EQ(stored[2], sibling); // "../AppOther" is outside, not inside
    EXPECT_EQ(stored[3], QStringLiteral("map.idx"));
    // A relative path is stored unchanged but used relative to the program folder.
    EXPECT_EQ(used[3], folder.app() + QStringLiteral("/map.idx"));
    EXPECT_EQ(stored[4], QStringLiteral("."));
}

TEST(AppPaths, NotPortablePathsStayAsTheyAre)
{
    PortableFolder folder;
    const QString absolute = folder.app() + QStringLiteral("/data/x.conf");
    const auto v = folder.run({absolute, QStringLiteral("map.idx")});
    EXPECT_EQ(v.value(QStringLiteral("portable")), QStringLiteral("0"));
    EXPECT_EQ(v.value(QStringLiteral("config")), folder.root() + QStringLiteral("/home-config"));
    // The run itself must not create "data", whose presence switches portable mode on.
    EXPECT_FALSE(QFileInfo::exists(folder.app() + QStringLiteral("/data")));
    QStringList stored = v.values(QStringLiteral("stored"));
    std::reverse(stored.begin(), stored.end());
    EXPECT_EQ(stored, (QStringList{absolute, QStringLiteral("map.idx")}));
    QStringList used = v.values(QStringLiteral("used"));
    std::reverse(used.begin(), used.end());
    // Without portable mode "map.idx" stays relative in use too, unlike in the portable test
    // above.
    EXPECT_EQ(used, stored);
}

// A file named "data" still means portable, but the folder cannot be made:
// that is reported instead of losing every later save.
TEST(AppPaths, DataFileSwitchesPortableOnAndReportsTheMissingFolder)
{
    PortableFolder folder;
    // A plain file of this name makes it impossible to create data/OrvexDisplay below it.
    QFile data(folder.app() + QStringLiteral("/data"));
    ASSERT_TRUE(data.open(QIODevice::WriteOnly));
    data.close();
    const auto v = folder.run();
    EXPECT_EQ(v.value(QStringLiteral("portable")), QStringLiteral("1"));
    EXPECT_EQ(v.value(QStringLiteral("ensured")), QStringLiteral("0"));
    // The portable path is still reported; there is no fallback to the per-user location.
    EXPECT_EQ(v.value(QStringLiteral("config")),
              folder.app() + QStringLiteral("/data/OrvexDisplay"));
}

} // namespace
