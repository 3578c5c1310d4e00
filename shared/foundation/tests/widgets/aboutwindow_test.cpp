// The About dialog: compiler dates, the version line, copyright and icon.
#include "aboutwindow.h"

#include <QLabel>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {
// A label that isn't found gives a text such as "<no label lblIcon>", so a renamed widget fails
// the comparison with its name in the message instead of crashing on null.
QString labelText(const AboutWindow& window, const char* name)
{
    const auto* label = window.findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<no label %1>").arg(QLatin1String(name));
}
} // namespace

// Rejected text comes back as a null QDate, and two null dates compare equal, so the same check
// serves good and bad rows. The rows accept a one-digit day padded with a space, as the compiler
// writes it, and reject a lower-case month, a missing year, trailing text, a day the month doesn't
// have and a year too large.
TEST(AboutWindow, ParsesCompilerDates)
{
    const struct
    {
        const char* text;
        QDate date;
    } rows[] = {
        {"Oct 10 2026", QDate(2026, 10, 10)},
        {"Feb  3 2025", QDate(2025, 2, 3)},
        {"Dec 31 1999", QDate(1999, 12, 31)},
        {"oct 10 2026", QDate()},
        {"Oct 10", QDate()},
        {"", QDate()},
        {"Oct 10 2026 x", QDate()},
        {"Feb 30 2025", QDate()},
        {"Oct xx 2026", QDate()},
        {"Oct 10 99999999999", QDate()},
    };
    for (const auto& row : rows)
        EXPECT_EQ(parseCompilerDate(QString::fromLatin1(row.text)), row.date)
            << '"' << row.text << '"';
}

TEST(AboutWindow, VersionLine)
{
    const struct
    {
        // A hash is shown as plain lower-case hex, so 0x1a2b reads "1a2b". Zero leaves it out, and
        // an invalid date drops the hash together with the build part.
        quint64 hash;
        QDate date;
        const char* line;
    } rows[] = {
        {0x1a2b, QDate(2026, 10, 11), "Version 1.9.0 1a2b Build 2026-10-11"},
        {0, QDate(2026, 10, 11), "Version 1.9.0 Build 2026-10-11"},
        {0x1a2b, QDate(), "Version 1.9.0"},
        {0, QDate(), "Version 1.9.0"},
    };
    // One window serves all rows, so each row sets both hash and date; otherwise a value from the
    // row before would carry over.
    AboutWindow window;
    window.setAppVersion(QStringLiteral("1.9.0"));
    for (const auto& row : rows) {
        window.setBuildHash(row.hash);
        window.setBuildDate(row.date);
        window.updateUi();
        EXPECT_EQ(labelText(window, "lblAppVersion"), QLatin1String(row.line));
    }
    // Text that can't be read as a date makes the line fall back to today's date. The zero hash
    // keeps the expected line down to version and date.
    window.setBuildHash(0);
    window.setBuildDateText(QStringLiteral("not a date"));
    window.updateUi();
    EXPECT_EQ(labelText(window, "lblAppVersion"),
              QStringLiteral("Version 1.9.0 Build ") +
                  QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
}

TEST(AboutWindow, FormShowsTheFields)
{
    AboutWindow window;
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
    // The size, slogan and title font are checked before any setter runs, so these are the values
    // the form itself starts with.
    EXPECT_EQ(window.size(), QSize(580, 579));
    EXPECT_EQ(labelText(window, "lblAppSlogon"), QLatin1String("This is a new app."));
    const auto* title = window.findChild<QLabel*>(QStringLiteral("lblAppTitle"));
    // The font checks below dereference the label, so a missing one has to end the test here.
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->font().family(), QLatin1String("Segoe UI"));
    EXPECT_EQ(title->font().pointSize(), 20);
    EXPECT_TRUE(title->font().bold());

    window.setAppTitle(QStringLiteral("Orvex Display"));
    window.setAppSlogon(QStringLiteral("ATC surveillance display terminal."));
    window.setCompanyName(QStringLiteral("Velmara"));
    window.setProductLink(QStringLiteral("example.org"), QStringLiteral("https://example.org/"));
    window.setSupportLink(QStringLiteral("help@example.org"),
                          QStringLiteral("mailto:help@example.org"));
    window.setCopyrightStartYear(2013);
    window.setCopyrightEndYear(2026);
    window.updateUi();
    EXPECT_EQ(labelText(window, "lblAppTitle"), QLatin1String("Orvex Display"));
    EXPECT_EQ(labelText(window, "lblAppName"), QLatin1String("Orvex Display"));
    EXPECT_EQ(labelText(window, "lblAppSlogon"),
              QLatin1String("ATC surveillance display terminal."));
    EXPECT_TRUE(labelText(window, "lblCopyRights").contains(QLatin1String("2013-2026 Velmara")));
    EXPECT_EQ(labelText(window, "lblVonderProduct"),
              QLatin1String("<a href=\"https://example.org/\">example.org</a>"));
    EXPECT_EQ(labelText(window, "lblVonderSupport"),
              QLatin1String("<a href=\"mailto:help@example.org\">help@example.org</a>"));

    // A start year equal to the end year (2026) or after it (2030) must collapse to the end year
    // alone. The leading space in " 2026 Velmara" rules out "2030-2026 Velmara", where a hyphen
    // stands before 2026.
    for (const int start : {2026, 2030}) {
        window.setCopyrightStartYear(start);
        window.updateUi();
        const QString copyright = labelText(window, "lblCopyRights");
        EXPECT_TRUE(copyright.contains(QLatin1String(" 2026 Velmara"))) << copyright.toStdString();
        EXPECT_FALSE(copyright.contains(u'-')) << copyright.toStdString();
    }
}

TEST(AboutWindow, IconIsHiddenUntilOneIsSet)
{
    AboutWindow window;
    // isVisible() is true only when the parent windows are shown as well, so without show() the
    // check after setting the icon could not pass.
    window.show();
    auto* icon = window.findChild<QLabel*>(QStringLiteral("lblIcon"));
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->isVisible());

    // The source is twice the shown size, so the 64 by 64 picture below proves that the icon was
    // scaled and not cut or shown in full.
    QPixmap pixmap(128, 128);
    pixmap.fill(Qt::red);
    window.setAppIcon(QIcon(pixmap));
    window.updateUi();
    EXPECT_TRUE(icon->isVisible());
    EXPECT_GE(icon->minimumSize().width(), 64);
    EXPECT_GE(icon->minimumSize().height(), 64);
    const QImage shown = icon->pixmap().toImage();
    EXPECT_EQ(shown.size(), QSize(64, 64));
    EXPECT_EQ(shown.pixelColor(32, 32), QColor(Qt::red));

    // Pictures are written only when the environment variable names a folder; in an ordinary run
    // it is unset, reads as empty and the block is skipped.
    const QString shots = qEnvironmentVariable("ORVEX_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
        window.setAppTitle(QStringLiteral("Orvex Display"));
        window.setAppVersion(QStringLiteral("1.9.0"));
        window.setAppSlogon(QStringLiteral("ATC surveillance display terminal."));
        window.setBuildDateText(QStringLiteral(__DATE__));
        window.setBuildHash(0x1a2b);
        window.setCopyrightStartYear(2019);
        window.updateUi();
        window.grab().save(shots + QStringLiteral("/about.png"));
    }
}
