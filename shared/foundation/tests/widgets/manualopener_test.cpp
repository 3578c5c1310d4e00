// The manual opener, with the desktop's viewers replaced by URL catchers.
#include "manualopener.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Takes the place of the desktop's handlers and records each address instead of starting a viewer.
// Qt calls the slot by its name through the meta-object, which is why this class needs Q_OBJECT
// and the file ends by including its own moc output.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    UrlCatcher()
    {
        // The handler is the slot's name as a string, so renaming open() would still compile but
        // no address would arrive.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open");
    }
    ~UrlCatcher() override
    {
        // Handlers are registered for the whole process, so they are given back before the next
        // test or table row makes its own catcher.
        for (const char* scheme : {"file", "https", "http"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.append(url); }
};

// Manual files beside the test program, removed again afterwards.
class ManualFiles
{
public:
    explicit ManualFiles(const QStringList& suffixes)
    {
        // Empty files are enough, because the tests look only at which path is opened. Opening for
        // writing creates the file, and the QFile closes it at the end of each pass.
        for (const QString& suffix : suffixes) {
            m_paths.append(
                QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(kName + suffix));
            QFile file(m_paths.last());
            file.open(QIODevice::WriteOnly);
        }
    }
    ~ManualFiles()
    {
        for (const QString& path : m_paths)
            QFile::remove(path);
    }
    // The process id keeps two test runs in the same folder from creating and deleting each
    // other's files; process 4711 uses "openertest-4711-manual".
    static inline const QString kName =
        QStringLiteral("openertest-%1-manual").arg(QCoreApplication::applicationPid());

private:
    QStringList m_paths;
};

// The manual's name goes in for %1 and the topic for %2, which lands in the address's fragment.
const QString kOnline = QStringLiteral("https://manuals.example.org/products/%1/manual/html/#%2");

} // namespace

// With several local files present, .pdf wins over .html and .html over .chm. The online address
// is used when there is none, or when online-only is set although a .pdf exists.
TEST(ManualOpener, OpensTheFirstLocalFileElseTheOnlineManual)
{
    const struct
    {
        QStringList present;
        bool onlineOnly;
        QString opened; // file suffix, or the online address
    } rows[] = {
        {{".pdf", ".html", ".chm"}, false, ".pdf"},
        {{".html", ".chm"}, false, ".html"},
        {{".chm"}, false, ".chm"},
        {{},
         false,
         "https://manuals.example.org/products/" + ManualFiles::kName + "/manual/html/#intro"},
        {{".pdf"},
         true,
         "https://manuals.example.org/products/" + ManualFiles::kName + "/manual/html/#intro"},
    };
    setManualUrlTemplate(kOnline);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.present.join(u',').toStdString());
        // Catcher and files are made anew for each row, so the list of opened addresses starts
        // empty and the files of the row before are gone.
        UrlCatcher catcher;
        ManualFiles files(row.present);
        setManualOnlineOnly(row.onlineOnly);
        EXPECT_TRUE(openManual(ManualFiles::kName, QStringLiteral("intro")));
        ASSERT_EQ(catcher.opened.size(), 1);
        const QUrl url = catcher.opened.first();
        // A leading dot marks a file suffix to be joined to the manual's name; other rows hold the
        // whole address.
        if (row.opened.startsWith(u'.')) {
            EXPECT_EQ(url.toLocalFile(), QDir(QCoreApplication::applicationDirPath())
                                             .absoluteFilePath(ManualFiles::kName + row.opened));
        } else {
            EXPECT_EQ(url.toString(), row.opened);
        }
    }
    // The opener's settings outlast a test, so the flag is put back for the tests that follow.
    setManualOnlineOnly(false);
}

// Each call leaves out the name, the topic or both, and the stored value fills that gap. The last
// two checks show that a name or topic given for one call does not replace the stored one.
TEST(ManualOpener, StoredNameAndTopicFillTheGaps)
{
    UrlCatcher catcher;
    setManualUrlTemplate(kOnline);
    setManualName(QStringLiteral("stored"));
    setManualTopic(QStringLiteral("maps"));
    EXPECT_TRUE(openManual());
    EXPECT_TRUE(openManualNamed(QStringLiteral("named")));
    EXPECT_TRUE(openManualAtTopic(QStringLiteral("tracks")));
    ASSERT_EQ(catcher.opened.size(), 3);
    EXPECT_EQ(catcher.opened[0].toString(),
              "https://manuals.example.org/products/stored/manual/html/#maps");
    EXPECT_EQ(catcher.opened[1].toString(),
              "https://manuals.example.org/products/named/manual/html/#maps");
    EXPECT_EQ(catcher.opened[2].toString(),
              "https://manuals.example.org/products/stored/manual/html/#tracks");
    EXPECT_EQ(manualName(), QLatin1String("stored"));
    EXPECT_EQ(manualTopic(), QLatin1String("maps"));
    setManualName({});
    setManualTopic({});
}

TEST(ManualOpener, HelpUsesTheProgramNameAndAnEmptyAnchor)
{
    const struct
    {
        const char* program;
        const char* manual;
    } names[] = {
        {"/opt/orvex/orvexdisplay", "orvexdisplay-manual"},
        {"/opt/orvex/orvexdisplay-debug", "orvexdisplay-manual"},
        {"C:/Orvex/orvexdisplay-debug.exe", "orvexdisplay-manual"},
        {"/opt/orvex/a.b.exe", "a-manual"},
    };
    for (const auto& row : names)
        EXPECT_EQ(programManualName(QString::fromLatin1(row.program)), QLatin1String(row.manual))
            << row.program;

    UrlCatcher catcher;
    setManualUrlTemplate(kOnline);
    EXPECT_TRUE(openProgramHelp(QStringLiteral("orvexdisplay")));
    ASSERT_EQ(catcher.opened.size(), 1);
    // The address keeps its "#" with nothing after it. Only this string comparison shows that,
    // since fragment() gives an equal result with or without the sign.
    EXPECT_EQ(catcher.opened[0].toString(),
              "https://manuals.example.org/products/orvexdisplay/manual/html/#");
    EXPECT_EQ(catcher.opened[0].fragment(), QString());
}

// Templates with http, file, no scheme and javascript must all be refused. The catcher also
// listens for http and file, so an address let through by mistake would be recorded rather than
// opened on the desktop.
TEST(ManualOpener, OnlyHttpsAddressesAreOpened)
{
    UrlCatcher catcher;
    for (const char* urlTemplate :
         {"http://manuals.example.org/%1#%2", "file:///tmp/%1#%2", "%1#%2", "javascript:%1"}) {
        setManualUrlTemplate(QString::fromLatin1(urlTemplate));
        EXPECT_FALSE(openOnlineManual(QStringLiteral("orvexdisplay"), QString())) << urlTemplate;
    }
    EXPECT_TRUE(catcher.opened.isEmpty());
    setManualUrlTemplate(kOnline);
}

#include "manualopener_test.moc"
