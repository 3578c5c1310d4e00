// The change-log dialog reads the Markdown file named after the program.
#include "changelogwindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextBrowser>

#include <gtest/gtest.h>

// The rows fix the rule: the folder goes, then everything from the first dot of the file name,
// then each trailing "-debug". So "a.b.exe" gives "a", and "plotara-debug-debug" gives "plotara".
TEST(ChangelogWindow, FileNameFollowsTheProgramName)
{
    const struct
    {
        const char* program;
        const char* file;
    } rows[] = {
        {"/opt/orvex/orvexdisplay", "orvexdisplay-changelog.md"},
        {"C:/Orvex/orvexdisplay.exe", "orvexdisplay-changelog.md"},
        {"C:/Orvex/orvexdisplay-debug.exe", "orvexdisplay-changelog.md"},
        {"/opt/orvex/plotara-debug-debug", "plotara-changelog.md"},
        {"C:/Orvex/a.b.exe", "a-changelog.md"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(changelogFileName(QString::fromLatin1(row.program)), QLatin1String(row.file))
            << row.program;
}

TEST(ChangelogWindow, ShowsTheMarkdownOrSaysTheFileIsMissing)
{
    const QString name = changelogFileName(QCoreApplication::applicationFilePath());
    const QString path = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(name);
    // A file left by an interrupted run would make the missing-file half fail.
    QFile::remove(path);
    {
        // Each half builds its own window, because the text is checked straight after construction
        // with no load call in between.
        ChangelogWindow window;
        EXPECT_EQ(window.objectName(), QLatin1String("ChangelogWindow"));
        EXPECT_EQ(window.size(), QSize(640, 480));
        EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
        const auto* text = window.findChild<QTextBrowser*>(QStringLiteral("txtChangelog"));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->toPlainText(), QStringLiteral("File not found: ") + path);
    }
    {
        // The block's end closes the file and flushes it to disk before the next window reads it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("# Release 1.9.0\n\n- **Faster** track drawing\n");
    }
    ChangelogWindow window;
    const auto* text = window.findChild<QTextBrowser*>(QStringLiteral("txtChangelog"));
    ASSERT_NE(text, nullptr);
    // Plain text loses the Markdown signs, so heading and list item become two bare lines; the
    // bold type shows only in the HTML checked next.
    EXPECT_EQ(text->toPlainText(), QLatin1String("Release 1.9.0\nFaster track drawing"));
    EXPECT_TRUE(text->toHtml().contains(QLatin1String("font-weight")));
    QFile::remove(path);
    const QString shots = qEnvironmentVariable("ORVEX_SCREENSHOT_DIR");
    if (!shots.isEmpty())
        window.grab().save(shots + QStringLiteral("/changelog.png"));
}
