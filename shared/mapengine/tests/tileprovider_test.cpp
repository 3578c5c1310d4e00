/*
 * Drives the tile provider through whole requests and checks what it asks for, announces, logs and
 * stores. The network tests join a provider, held by a Rig, to a local TLS server whose handler
 * picks the answers; the offline ones read files from a temporary folder instead. A test enables
 * and shows the provider, sets a view by tile numbers, and then looks at the server's log, the
 * running replies or the recorded announcements. Back-off times follow a manual clock, so five
 * minutes pass in one step, while sockets and the transfer timeout run in real time.
 */
#include "tileprovideropenaip.h"
#include "tileprovidertianditu.h"
#include "tiletestserver.h"

#include "projector.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDirIterator>
#include <QImage>
#include <QLocale>
#include <QNetworkReply>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// The picture is encoded in memory, so a test can compare a saved file byte for byte with what the
// server sent.
QByteArray pngTile(QColor colour = Qt::darkCyan, int size = 256)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The providers are given its address, so it lives at file scope and outlasts the Rig of each
// test.
MercatorProjector projector;
// The wall time given to each manual clock; the Retry-After date in the past is counted back from
// it.
const QDateTime start(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);

struct LogLine
{
    LogLevel level;
    QString text;
};

// A provider wired to a test server, a manual clock and private folders, with
// what it announces and logs recorded.
struct Rig
{
    // Declared before the provider, so it is destroyed after it: the folders are removed only when
    // the provider is gone.
    QTemporaryDir dir;
    QSharedPointer<ManualClock> clock = QSharedPointer<ManualClock>::create(start);
    std::unique_ptr<TileProvider> provider;
    // The content of the latest announcement only; each tilesReady replaces it. It stays empty
    // until the first one.
    QList<GeoImagePtr> tiles;
    bool all = false;
    int announcements = 0;
    QList<LogLine> logs;

    // Sets up the provider before the tests enable it, so that its first request already uses this
    // URL, this clock and these folders.
    explicit Rig(std::unique_ptr<TileProvider> p, const QUrl& base) : provider(std::move(p))
    {
        provider->setBaseUrl(base);
        provider->setClock(clock);
        provider->setTileCacheDir(dir.filePath(QStringLiteral("cache")));
        provider->setOfflineTileDir(dir.filePath(QStringLiteral("offline")));
        // The first flag prefers the offline tree, the second uses nothing but that tree. With
        // both off, missing tiles are asked for over the network.
        provider->setOfflinePolicy(false, false);
        // The lambdas keep the address of this Rig, so a Rig must not be moved or copied once it
        // is built.
        QObject::connect(provider.get(), &TileProvider::tilesReady, provider.get(),
                         [this](QList<GeoImagePtr> t, bool a) {
                             tiles = t;
                             all = a;
                             ++announcements;
                         });
        QObject::connect(provider.get(), &TileProvider::logMessage, provider.get(),
                         [this](LogLevel level, QString text) {
                             logs.append({level, text});
                         });
    }

    void on()
    {
        provider->setEnabled(true);
        provider->setVisible(true);
    }

    // A view whose tile window is x0…x1, y0…y1 at the provider's zoom z.
    void view(int x0, int y0, int x1, int y1, int z)
    {
        // The corners lie a quarter of a tile inside the window, so that rounding cannot pull in a
        // neighbour: for x0 = 100 the west edge is pixel 25664, and 25664 / 256 = 100.25 is still
        // column 100.
        const QPointF nw = TileMath::pixelToCoordinate(x0 * 256 + 64, y0 * 256 + 64, z);
        const QPointF se = TileMath::pixelToCoordinate(x1 * 256 + 192, y1 * 256 + 192, z);
        // The zoom is found by rounding a logarithm up and then adding the zoom offset. Taking off
        // half a level puts the value in the middle of a step, away from both edges: z = 10 with
        // offset 0 gives 9.5, which becomes 10.
        const double resolution =
            TileMath::EarthCircumference / (256 * std::pow(2.0, z - provider->zoomOffset() - 0.5));
        provider->requestTiles(QGeoCoordinate(nw.y(), nw.x()), QGeoCoordinate(se.y(), se.x()),
                               resolution);
    }

    // Counts requests still under way. findChildren searches all levels, so replies owned by a
    // network manager below the provider are found too; finished replies can stay in the tree
    // until they are deleted, hence the test of isRunning.
    int liveReplies() const
    {
        int n = 0;
        for (QNetworkReply* r : provider->findChildren<QNetworkReply*>())
            n += r->isRunning() ? 1 : 0;
        return n;
    }

    // advance(0) moves no time and only runs the pump. The pump is called by name, so it must
    // remain a slot or an invokable method under exactly this name.
    void advance(int seconds)
    {
        clock->advanceMs(qint64(seconds) * 1000);
        // What the retry timer does when it fires.
        QMetaObject::invokeMethod(provider.get(), "pumpRequests");
    }
};

// The logged path is compared whole, query string included.
qsizetype countPath(const TileTestServer& server, const QString& path)
{
    return std::count_if(server.log.cbegin(), server.log.cend(),
                         [&](const TileRequest& r) { return r.path == path; });
}

// Fixture for tests that talk TLS to the local server. SetUp skips the test body when no
// certificates could be made, and otherwise makes the test CA trusted, without which the provider
// would refuse the server in every test that expects an answer.
class TileProviderNet : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Test mode points QStandardPaths at separate locations, away from the user's own folders.
        // The version set below it is what the User-Agent check expects after the slash.
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setApplicationVersion(QStringLiteral("1.9.0"));
    }
    void SetUp() override
    {
        if (!TestCertificates::instance().ok())
            GTEST_SKIP() << "openssl is not installed: no test certificates";
        TestCertificates::instance().trustCa();
    }
};

// Belongs to view(300, 400, 300, 400, 10); the path and that view must change together.
const QString tilePath = QStringLiteral("/api/data/openaip/10/300/400.png");
const QString awayPath = QStringLiteral("/api/data/openaip/5/10/10.png");

} // namespace

TEST_F(TileProviderNet, NearestFirstAtMostSixCancelledWhenLeftAndHeadersSent)
{
    TileTestServer server;
    // Held answers keep their requests open, so the number of open requests shows how many the
    // provider has sent at one time.
    server.handler = [](const TileRequest&) { return TileAnswer{TileAnswer::Hold}; };
    ASSERT_TRUE(server.start());
    auto openAip = std::make_unique<TileProviderOpenAip>(&projector);
    // The key is set while the concrete type is at hand; Rig stores only the base class.
    openAip->setApiKey(QStringLiteral("aip-key-7"));
    Rig rig(std::move(openAip), server.baseUrl());
    rig.on();

    // One at a time the server sees the exact order: the centre (102, 201), its
    // four neighbours in queue order (x outer, y inner), then the nearest diagonal.
    rig.provider->setMaxConcurrentRequests(1);
    rig.view(100, 200, 104, 202, 10);
    const QStringList expected = {"102/201", "101/201", "102/200", "102/202", "103/201", "101/200"};
    for (int i = 0; i < expected.size(); ++i) {
        ASSERT_TRUE(waitUntil([&] { return server.log.size() == i + 1; })) << i;
        EXPECT_EQ(server.log.at(i).path,
                  QStringLiteral("/api/data/openaip/10/%1.png").arg(expected.at(i)));
        // The answering handler is in force only around release(). Holding is restored before the
        // next waitUntil, so the request that follows is held in turn and the log grows by exactly
        // one entry per pass.
        server.handler = [](const TileRequest&) {
            return TileAnswer{TileAnswer::Reply, 200, {}, pngTile()};
        };
        server.release();
        server.handler = [](const TileRequest&) { return TileAnswer{TileAnswer::Hold}; };
    }
    const TileRequest& first = server.log.first();
    EXPECT_EQ(first.headers.value("user-agent"), QByteArray("Orvex Display/1.9.0"));
    EXPECT_EQ(first.headers.value("x-openaip-api-key"), QByteArray("aip-key-7"));

    // Six at once, never more, and the six are the nearest of a fresh window.
    rig.provider->setMaxConcurrentRequests(6);
    // The log and the high-water mark start afresh, so that the figures below belong to the new
    // window.
    server.log.clear();
    server.maxOpen = 0;
    rig.view(200, 300, 204, 302, 10);
    ASSERT_TRUE(waitUntil([&] { return server.open() == 6; }));
    QStringList firstSix;
    // The path starts with a slash, so field 0 is empty, field 4 is the zoom and field 5 onwards
    // is column and row, such as 201/300.png.
    for (const TileRequest& r : server.log)
        firstSix.append(r.path.section(u'/', 5));
    // Six parallel requests may arrive in any order, so only the set is compared, not the
    // sequence.
    firstSix.sort();
    EXPECT_EQ(firstSix.join(u' '), QStringLiteral("201/300.png 201/301.png 202/300.png 202/301.png "
                                                  "202/302.png 203/301.png"));
    EXPECT_EQ(server.maxOpen, 6);

    // Leaving the window cancels all six without a message; the new window goes out.
    rig.view(400, 500, 400, 500, 10);
    ASSERT_TRUE(
        waitUntil([&] { return countPath(server, "/api/data/openaip/10/400/500.png") == 1; }));
    // The new request must not show up as a seventh beside the six being dropped.
    EXPECT_LE(server.maxOpen, 6);
    EXPECT_TRUE(waitUntil([&] { return server.open() == 1; }));
    EXPECT_TRUE(rig.logs.isEmpty());
}

// Each row gets its own server and provider. The test plays the row's script for one tile, waits
// until nothing is running, compares picture, log lines and files, and last finds the second from
// which the tile is asked for again.
TEST_F(TileProviderNet, ServerBehaviours)
{
    // HTTP dates use English day and month names whatever the user's locale, hence QLocale::c().
    // The time lies one hour before the manual clock's start.
    const QByteArray pastDate =
        QLocale::c()
            .toString(start.addSecs(-3600), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss"))
            .toLatin1() +
        " GMT";
    const TileAnswer ok{TileAnswer::Reply, 200, {}, pngTile()};
    const auto status = [](int code, QList<std::pair<QByteArray, QByteArray>> headers = {}) {
        return TileAnswer{TileAnswer::Reply, code, headers, "refused"};
    };
    // Marks tiles that must not be asked for again. They are probed after 4000 s, beyond the
    // longest wait in the table, 3600 s.
    const int never = -1;
    struct Case
    {
        const char* name;
        QList<TileAnswer> script; // answers to the tile's first requests; later ones get the tile
        bool present;             // drawn after the script
        QList<LogLine> logs;      // prefixes of the lines logged, in order
        int quiet;                // seconds before the tile is asked for again
        bool saved = false;       // written into the offline tree
        // Real milliseconds, unlike the quiet time. Only the row with the silent server shortens
        // it, so that the test need not sit through 30 s.
        int timeoutMs = 30000;
        bool repeat = false; // the last answer of the script stays (Qt retries a reset itself)
    };
    const QString rejected =
        QStringLiteral("Tile service rejected the request (authentication failed): ");
    const QString rateLimited = QStringLiteral("Tile service is rate limiting requests: ");
    const QString serviceError = QStringLiteral("Tile service error: ");
    const QString networkError = QStringLiteral("Network error while requesting tiles: ");
    const QString notAvailable = QStringLiteral(
        "1 tiles are not available from the tile service (outside coverage or zoom limit).");
    // The quiet times follow the kind of failure. A tile the service does not have rests for an
    // hour, and a third refused login closes the service for 60 s. Retry-After is obeyed at 120,
    // cut from 900 to 300, and a date already past still costs 1 s. A third 503, a body that is no
    // image and a body that is too large or has no length each cost 300 s, while a network error
    // may be tried again after 1 s.
    const QList<Case> cases = {
        {"200", {ok}, true, {}, never, true},
        {"404", {status(404)}, false, {{LogLevel::Info, notAvailable}}, 3600},
        {"410", {status(410)}, false, {{LogLevel::Info, notAvailable}}, 3600},
        {"401 three times",
         {status(401), status(401), status(401)},
         false,
         {{LogLevel::Critical, rejected}},
         60},
        {"403 three times",
         {status(403), status(403), status(403)},
         false,
         {{LogLevel::Critical, rejected}},
         60},
        {"429 retry after 120",
         {status(429, {{"Retry-After", "120"}})},
         false,
         {{LogLevel::Warning, rateLimited}},
         120},
        {"429 retry after 900",
         {status(429, {{"Retry-After", " 900 "}})},
         false,
         {{LogLevel::Warning, rateLimited}},
         300},
        {"429 retry after a past date",
         {status(429, {{"Retry-After", pastDate}})},
         false,
         {{LogLevel::Warning, rateLimited}},
         1},
        {"503 three times",
         {status(503), status(503), status(503)},
         false,
         {{LogLevel::Warning, serviceError}},
         300},
        {"connection reset",
         {{TileAnswer::Reset}},
         false,
         {{LogLevel::Warning, networkError}},
         1,
         false,
         30000,
         true},
        {"redirect to another https path",
         {status(301, {{"Location", "/moved/tile.png"}})},
         true,
         {},
         never,
         true},
        {"redirect to plain http",
         {status(302, {{"Location", "http://127.0.0.1:9/tile.png"}})},
         false,
         {{LogLevel::Warning, networkError}},
         1},
        {"body that is not an image",
         {{TileAnswer::Reply, 200, {}, "<html>no tile</html>"}},
         false,
         {},
         300},
        {"100 MiB body", {{TileAnswer::Huge}}, false, {{LogLevel::Warning, serviceError}}, 300},
        {"body without a length",
         {{TileAnswer::NoLength}},
         false,
         {{LogLevel::Warning, serviceError}},
         300},
        {"slow answer", {{TileAnswer::Slow, 200, {}, pngTile()}}, true, {}, never, true},
        {"no answer",
         {{TileAnswer::Silent}},
         false,
         {{LogLevel::Warning, networkError}},
         1,
         false,
         300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TileTestServer server;
        int asked = 0;
        server.handler = [&](const TileRequest& r) {
            // Only requests for the tile under test use up the script; the other view and the
            // target of the redirect get a good tile at once.
            if (r.path == tilePath && asked < c.script.size())
                return c.script.at(asked++);
            if (r.path == tilePath && c.repeat)
                return c.script.last();
            return ok;
        };
        ASSERT_TRUE(server.start());
        auto openAip = std::make_unique<TileProviderOpenAip>(&projector);
        openAip->setApiKey(QStringLiteral("aip-key-7"));
        Rig rig(std::move(openAip), server.baseUrl());
        rig.provider->setTransferTimeout(c.timeoutMs);
        // Saving is on in each row, so the failing rows also show that a bad answer does not reach
        // the offline tree.
        rig.provider->setSaveTileFiles(true);
        rig.on();
        rig.view(300, 400, 300, 400, 10);

        // Play the script, stepping the clock a second at a time whenever the
        // provider waits before asking again.
        for (int i = 0; i < c.script.size(); ++i) {
            for (int step = 0; step < 10; ++step) {
                // Ends when request i has arrived or when nothing is running. In the second case
                // the provider is backing off, so a second is added and the wait repeated, ten
                // times at most. In the row with three 503 answers, the first request arrives
                // without a step and the later ones can arrive after steps of the clock.
                ASSERT_TRUE(waitUntil(
                    [&] { return countPath(server, tilePath) > i || rig.liveReplies() == 0; },
                    10000));
                if (countPath(server, tilePath) > i)
                    break;
                rig.advance(1);
            }
            ASSERT_GE(countPath(server, tilePath), i + 1);
        }
        // The loop ends when the last scripted request arrives, not when its answer has been
        // handled.
        ASSERT_TRUE(waitUntil([&] { return rig.liveReplies() == 0; }, 10000));
        // The manual clock stands still during real waiting, so this is the moment of the last
        // answer, from which the quiet time counts.
        const qint64 settled = rig.clock->elapsedMs();
        const qsizetype afterScript = countPath(server, tilePath);
        // One request per scripted answer is the limit while the clock stands still. Rows with a
        // repeated answer are exempt, because Qt may send those again by itself.
        if (!c.repeat && afterScript > c.script.size())
            FAIL() << "asked again at once";

        EXPECT_EQ(!rig.tiles.isEmpty(), c.present);
        EXPECT_EQ(rig.all, c.present);
        ASSERT_EQ(rig.logs.size(), c.logs.size());
        for (int i = 0; i < c.logs.size(); ++i) {
            EXPECT_EQ(rig.logs.at(i).level, c.logs.at(i).level) << i;
            // Only the beginning is compared, as the detail after it depends on the failure. That
            // detail must not contain the API key.
            EXPECT_TRUE(rig.logs.at(i).text.startsWith(c.logs.at(i).text))
                << rig.logs.at(i).text.toStdString();
            EXPECT_FALSE(rig.logs.at(i).text.contains(QLatin1String("aip-key-7")));
        }
        // What does not decode is not kept: the next request goes to the service again.
        QDirIterator cached(rig.dir.filePath(QStringLiteral("cache")), QDir::Files,
                            QDirIterator::Subdirectories);
        while (cached.hasNext()) {
            QFile file(cached.next());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            EXPECT_FALSE(bytes.contains("no tile") || bytes.contains(QByteArray(4096, 'x')))
                << file.fileName().toStdString();
        }
        // The file is named after the tile, not after the URL that delivered it: in the redirect
        // row the bytes come from /moved/tile.png and still land here.
        const QString saved = rig.dir.filePath(QStringLiteral("offline/10/300/400.png"));
        EXPECT_EQ(QFile::exists(saved), c.saved);
        if (c.saved) {
            QFile file(saved);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), ok.body) << "the reply's bytes, unchanged";
        }

        // Looking away and back asks for the tile again only once its quiet time is over.
        const auto asksAt = [&](int seconds) {
            // Each probe first sets the clock back to the settled moment, so the seconds of one
            // probe do not add to those of the one before.
            rig.clock->setElapsedMs(settled);
            rig.advance(seconds);
            // Moving to another place and zoom takes the tile out of the window, so that coming
            // back has to decide afresh whether to ask for it.
            rig.view(10, 10, 10, 10, 5);
            rig.view(300, 400, 300, 400, 10);
            // Requests are made at once: a running reply for the tile is the answer.
            const QList<QNetworkReply*> replies = rig.provider->findChildren<QNetworkReply*>();
            return std::any_of(replies.cbegin(), replies.cend(), [](QNetworkReply* r) {
                return r->isRunning() && r->url().path() == tilePath;
            });
        };
        if (c.quiet == never) {
            EXPECT_FALSE(asksAt(4000));
        } else {
            // Both sides of the limit are checked: with a Retry-After of 120 the tile is left
            // alone at 119 s and asked for at 120 s. The early probe comes first because the later
            // one starts a real request.
            EXPECT_FALSE(asksAt(c.quiet - 1)) << "asked before " << c.quiet << " s";
            EXPECT_TRUE(asksAt(c.quiet)) << "not asked after " << c.quiet << " s";
        }
    }
}

// The handshake fails before a request is sent, which is why the server's log stays empty. The
// view holds two tiles and both fail in the same way, yet this kind of error is logged once.
TEST_F(TileProviderNet, UntrustedCertificateGivesNoTileAndOneWarning)
{
    TileTestServer server;
    server.handler = [](const TileRequest&) {
        return TileAnswer{TileAnswer::Reply, 200, {}, pngTile()};
    };
    ASSERT_TRUE(server.start(false));
    Rig rig(std::make_unique<TileProviderOpenAip>(&projector), server.baseUrl());
    rig.on();
    rig.view(300, 400, 301, 400, 10);
    // Waiting for the replies to end as well gives the second tile the chance to log, so the count
    // of one below means something.
    ASSERT_TRUE(waitUntil([&] { return !rig.logs.isEmpty() && rig.liveReplies() == 0; }));
    EXPECT_TRUE(server.log.isEmpty()) << "no request may pass an unverified peer";
    EXPECT_TRUE(rig.tiles.isEmpty());
    ASSERT_EQ(rig.logs.size(), 1);
    EXPECT_EQ(rig.logs.first().level, LogLevel::Warning);
    EXPECT_TRUE(
        rig.logs.first().text.startsWith(QLatin1String("Network error while requesting tiles: ")));
}

// This service takes its key in the query string, so the key is part of the URL, which error texts
// quote and disk caches record. The test forces one error and one cacheable success and searches
// both places for the key.
TEST_F(TileProviderNet, MapWorldKeyStaysOutOfLogsAndDiskCache)
{
    const QString key = QStringLiteral("tk-secret-2931");
    TileTestServer server;
    int asked = 0;
    server.handler = [&](const TileRequest&) {
        // The first answer is an error, to get a log line. The second may be kept for a day, so an
        // HTTP cache has leave to store it.
        return ++asked == 1
                   ? TileAnswer{TileAnswer::Reply, 500, {}, "down"}
                   : TileAnswer{
                         TileAnswer::Reply, 200, {{"Cache-Control", "max-age=86400"}}, pngTile()};
    };
    ASSERT_TRUE(server.start());
    auto mapWorld = std::make_unique<TileProviderTianditu>(&projector);
    mapWorld->setApiKey(key);
    Rig rig(std::move(mapWorld), server.baseUrl());
    rig.on();
    rig.view(300, 400, 300, 400, 10);
    ASSERT_TRUE(waitUntil([&] { return rig.logs.size() == 1; }));
    // Shows that the key did go out; without this the searches below would pass with no key in use
    // at all.
    EXPECT_TRUE(server.log.first().path.contains(QLatin1String("&tk=") + key));
    EXPECT_TRUE(rig.logs.first().text.startsWith(QLatin1String("Tile service error: ")));
    EXPECT_FALSE(rig.logs.first().text.contains(key)) << rig.logs.first().text.toStdString();
    // A first service error is retried after a short wait, and one second on the manual clock is
    // enough to end it.
    rig.advance(1);
    ASSERT_TRUE(waitUntil([&] { return rig.all; }));

    QDirIterator files(rig.dir.filePath(QStringLiteral("cache")), QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_FALSE(file.readAll().contains(key.toLatin1())) << file.fileName().toStdString();
    }
    // Saving was not switched on here, so the file comes from the provider's default. The name
    // ends in jpg although the server sent a PNG: it follows the service's layout, not the
    // content.
    EXPECT_TRUE(QFile::exists(rig.dir.filePath(QStringLiteral("offline/img/10/300/400.jpg"))))
        << "the offline tree still keeps the tile";
}

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    // QFile does not create missing folders, so the path is made first. A file already there is
    // replaced.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

} // namespace

// No server listens on the base URL: any request would end in a logged network error.
TEST(TileProviderOffline, PriorityServesThePreparedTreeAndOfflineOnlySendsNothing)
{
    // There is no fixture in the offline tests, so they turn test mode on themselves.
    QStandardPaths::setTestModeEnabled(true);
    Rig rig(std::make_unique<TileProviderOpenAip>(&projector),
            QUrl(QStringLiteral("https://127.0.0.1:1")));
    const QString tree = rig.dir.filePath(QStringLiteral("offline"));
    QImage halves(256, 256, QImage::Format_RGB32);
    halves.fill(Qt::blue);
    // Red above blue: two different halves reveal whether the picture was turned over on the way
    // to the pixmap.
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 256; ++x)
            halves.setPixel(x, y, qRgb(255, 0, 0));
    QByteArray halvesPng;
    QBuffer buffer(&halvesPng);
    buffer.open(QIODevice::WriteOnly);
    halves.save(&buffer, "PNG");
    // Columns 300 and 301 exist and 302 is left out on purpose, for the incomplete view further
    // down.
    for (int x = 300; x <= 301; ++x)
        writeFile(QStringLiteral("%1/10/%2/400.png").arg(tree).arg(x), halvesPng);
    rig.provider->setOfflinePolicy(true, false);
    rig.on();
    rig.view(300, 400, 301, 400, 10);
    // Files are read while the view is being set, so the result is there without running the event
    // loop.
    EXPECT_TRUE(rig.all);
    EXPECT_EQ(rig.tiles.size(), 2);
    EXPECT_EQ(rig.liveReplies(), 0);

    // Offline only: the missing tile is simply missing, and nothing goes out.
    rig.provider->setOfflinePolicy(false, true);
    rig.view(300, 400, 302, 400, 10);
    EXPECT_FALSE(rig.all);
    EXPECT_EQ(rig.tiles.size(), 2);
    EXPECT_EQ(rig.liveReplies(), 0);
    // Runs the event loop for 100 ms, so that a request sent by mistake would have time to fail
    // and be logged.
    waitUntil([] { return false; }, 100);
    EXPECT_TRUE(rig.logs.isEmpty());

    // A tile is placed on its square of the map and stored upside down, because
    // map y grows north: painted through the map's flip it comes out upright.
    const GeoImagePtr tile = rig.tiles.first();
    const QImage stored = tile->pixmap.toImage();
    // Row 10 of the stored picture is blue, the lower half of the file, and row 250 is red, the
    // upper half.
    EXPECT_EQ(stored.pixelColor(10, 10), QColor(Qt::blue));
    EXPECT_EQ(stored.pixelColor(10, 250), QColor(Qt::red));
    const QPointF nw = TileMath::pixelToCoordinate(300 * 256, 400 * 256, 10);
    double x = 0, y = 0;
    projector.forward(x, y, nw.y(), nw.x());
    EXPECT_NEAR(tile->rect.left(), x, 1e-6);
    // QRectF calls the edge with the larger y its bottom. As map y grows north, that edge is the
    // north one, so it is compared with the north-west corner.
    EXPECT_NEAR(tile->rect.bottom(), y, 1e-6);
    EXPECT_GT(tile->rect.width(), 0);
    EXPECT_EQ(tile->pixmap.size(), QSize(256, 256));
}

TEST(TileProviderOffline, BrokenFileIsNotPresentAndIsReadAgainLater)
{
    QStandardPaths::setTestModeEnabled(true);
    Rig rig(std::make_unique<TileProviderOpenAip>(&projector),
            QUrl(QStringLiteral("https://127.0.0.1:1")));
    const QString file = rig.dir.filePath(QStringLiteral("offline/10/300/400.png"));
    writeFile(file, "not a picture");
    rig.provider->setOfflinePolicy(true, true);
    rig.on();
    // Leaves the tile and comes back, so that the provider has to decide again whether to read the
    // file.
    const auto look = [&] {
        rig.view(10, 10, 10, 10, 5);
        rig.view(300, 400, 300, 400, 10);
    };
    look();
    EXPECT_FALSE(rig.all);
    EXPECT_TRUE(rig.tiles.isEmpty());

    writeFile(file, pngTile());
    // The rest began with the first look, before the clock was moved. The good file is in place by
    // now but must go unnoticed until the full time has passed.
    rig.clock->setElapsedMs((TileProvider::BrokenTileSeconds - 1) * 1000);
    look();
    EXPECT_FALSE(rig.all) << "rested for a while";
    rig.clock->setElapsedMs(TileProvider::BrokenTileSeconds * 1000);
    look();
    EXPECT_TRUE(rig.all);
}

TEST(TileProviderOffline, PanningOverTwentyThousandTilesKeepsTheMemoryCacheBounded)
{
    QStandardPaths::setTestModeEnabled(true);
    Rig rig(std::make_unique<TileProviderOpenAip>(&projector),
            QUrl(QStringLiteral("https://127.0.0.1:1")));
    const QString column = rig.dir.filePath(QStringLiteral("offline/16/1000"));
    const QString picture = rig.dir.filePath(QStringLiteral("tile.png"));
    // A picture of 4 by 4 pixels is enough, since tiles are only counted here.
    writeFile(picture, pngTile(Qt::red, 4));
    QDir().mkpath(column);
    const int rows = 20000;
    // The rows are links to that single picture, so 20000 tiles cost the data of one small file.
    for (int y = 0; y < rows; ++y)
        ASSERT_TRUE(QFile::link(picture, QStringLiteral("%1/%2.png").arg(column).arg(y)));
    rig.provider->setOfflinePolicy(true, true);
    rig.on();
    int most = 0;
    // Windows of ten rows that do not overlap: 0 to 9, 10 to 19 and so on up to 19990 to 19999,
    // which makes 2000 views.
    for (int y = 0; y + 9 < rows; y += 10) {
        rig.view(1000, y, 1000, y + 9, 16);
        ASSERT_TRUE(rig.all) << y;
        most = std::max(most, rig.provider->cachedTileCount());
    }
    // The limit may be passed by some slack and by the ten tiles in view, however far the map is
    // panned.
    EXPECT_LE(most, TileProvider::MemoryCacheTiles + 64 + 10);
    // Without this lower bound a cache that kept nothing would pass as well.
    EXPECT_GE(most, TileProvider::MemoryCacheTiles);
    // What was panned past is gone; coming back reads it again.
    rig.view(1000, 0, 1000, 9, 16);
    EXPECT_TRUE(rig.all);
}

// A SOCKS5 proxy with user and password on 127.0.0.1 (Debian's microsocks)
// between the provider and the tile server.
TEST_F(TileProviderNet, ThroughSocks5WithUserAndPassword)
{
    const QString microsocks = QStandardPaths::findExecutable(QStringLiteral("microsocks"));
    if (microsocks.isEmpty())
        GTEST_SKIP() << "microsocks is not installed";
    // Listening without a port number lets the system pick a free one. The probe is closed again
    // so that the proxy can take that port.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();
    QProcess proxy;
    proxy.start(microsocks,
                {"-i", "127.0.0.1", "-p", QString::number(port), "-u", "orvex", "-P", "s3cret-pw"});
    ASSERT_TRUE(proxy.waitForStarted());
    // waitForStarted tells only that the process runs, not that it listens yet, so connections are
    // tried until one is accepted.
    ASSERT_TRUE(waitUntil([&] {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, port);
        return s.waitForConnected(100);
    }));

    TileTestServer server;
    server.handler = [](const TileRequest&) {
        return TileAnswer{TileAnswer::Reply, 200, {}, pngTile()};
    };
    ASSERT_TRUE(server.start());
    for (const char* password : {"s3cret-pw", "wrong-pw"}) {
        SCOPED_TRACE(password);
        server.log.clear();
        // A new Rig per password brings new folders and a new provider, so the second pass cannot
        // show the tile fetched in the first.
        Rig rig(std::make_unique<TileProviderOpenAip>(&projector), server.baseUrl());
        rig.provider->setProxyEnabled(true);
        rig.provider->setProxyHost(QStringLiteral("127.0.0.1"), port);
        rig.provider->setProxyCredentials(QStringLiteral("orvex"), QLatin1String(password));
        rig.provider->setProxyHostNameLookup(true);
        rig.on();
        rig.view(300, 400, 300, 400, 10);
        const bool right = QLatin1String(password) == QLatin1String("s3cret-pw");
        // The right password ends in a complete view and the wrong one in a log line, so each pass
        // waits for its own sign.
        ASSERT_TRUE(waitUntil([&] { return right ? rig.all : !rig.logs.isEmpty(); }));
        // With the wrong password the proxy turns the connection away, and nothing reaches the
        // tile server.
        EXPECT_EQ(server.log.size(), right ? 1 : 0);
        for (const LogLine& line : rig.logs)
            EXPECT_FALSE(line.text.contains(QLatin1String(password))) << line.text.toStdString();
    }
    proxy.kill();
    proxy.waitForFinished();
}

// The status messages over a run of replies: one summary of missing tiles per
// five minutes, each error kind once per run, a restored connection after an
// error, and the authentication back-off doubling until a success clears it.
TEST_F(TileProviderNet, StatusMessagesAcrossRuns)
{
    TileTestServer server;
    QHash<QString, QList<int>> script; // per path, the statuses of its next requests
    server.handler = [&](const TileRequest& r) {
        // Looking up an unknown path adds an empty list, and an empty list means 200. A tile thus
        // succeeds as soon as its scripted refusals are used up.
        const int code = script[r.path].isEmpty() ? 200 : script[r.path].takeFirst();
        return TileAnswer{TileAnswer::Reply, code, {}, code == 200 ? pngTile() : QByteArray("no")};
    };
    ASSERT_TRUE(server.start());
    Rig rig(std::make_unique<TileProviderOpenAip>(&projector), server.baseUrl());
    rig.on();
    const auto path = [](int x) {
        return QStringLiteral("/api/data/openaip/10/%1/400.png").arg(x);
    };
    // The manual clock does not move here, so retries that need no wait are included and those
    // that back off are not.
    const auto settle = [&] { return waitUntil([&] { return rig.liveReplies() == 0; }, 10000); };
    // Returns the lines logged since the last call and clears them. The text is cut at the first
    // colon, where the changing detail starts; the summary of missing tiles has no colon and stays
    // whole.
    const auto texts = [&] {
        QStringList t;
        for (const LogLine& l : rig.logs)
            t.append(l.text.section(u':', 0, 0));
        rig.logs.clear();
        return t;
    };

    // Five missing tiles at once: one summary counting the first.
    for (int x = 300; x < 305; ++x)
        script[path(x)] = {404};
    rig.view(300, 400, 304, 400, 10);
    ASSERT_TRUE(settle());
    EXPECT_EQ(
        texts(),
        QStringList{
            "1 tiles are not available from the tile service (outside coverage or zoom limit)."});
    // Five minutes on, the next one reports the four in between and itself.
    rig.clock->setElapsedMs(300 * 1000);
    script[path(305)] = {410};
    rig.view(305, 400, 305, 400, 10);
    ASSERT_TRUE(settle());
    EXPECT_EQ(
        texts(),
        QStringList{
            "5 tiles are not available from the tile service (outside coverage or zoom limit)."});

    // Two service errors in a row: one warning; the success after them is announced.
    script[path(306)] = {500};
    script[path(307)] = {502};
    rig.view(306, 400, 307, 400, 10);
    ASSERT_TRUE(settle());
    // Service errors are retried after a wait, so the clock is moved a second at a time, three at
    // most, until both tiles are there.
    for (int s = 0; s < 3 && rig.liveReplies() == 0 && !rig.all; ++s) {
        rig.advance(1);
        settle();
    }
    EXPECT_TRUE(rig.all);
    EXPECT_EQ(texts(), (QStringList{"Tile service error", "Tile service connection restored."}));

    // Authentication: two refusals cost nothing, the third closes the service for
    // 60 s, the next refusal for 120 s; a success clears it all.
    script[path(310)] = {401, 401, 401, 403};
    rig.view(310, 400, 310, 400, 10);
    ASSERT_TRUE(settle());
    // Three requests without a step of the clock: the first two refusals were repeated at once,
    // the third was not.
    EXPECT_EQ(countPath(server, path(310)), 3);
    EXPECT_EQ(texts(), QStringList{"Tile service rejected the request (authentication failed)"});
    // A wake-up is due (perhaps an earlier window's); when it comes early, the
    // pump sleeps again until just past the end of the window.
    QTimer* retry = rig.provider->findChild<QTimer*>(QStringLiteral("retryTimer"));
    ASSERT_TRUE(retry);
    EXPECT_TRUE(retry->isActive());
    retry->stop();
    rig.advance(0);
    EXPECT_TRUE(retry->isActive());
    // The window of 60 s plus one second, so that the pump wakes after the end and not just before
    // it.
    EXPECT_EQ(retry->interval(), 61 * 1000);
    // The clock has not moved since the third refusal, so this is the start of the 60 s window.
    const qint64 t0 = rig.clock->elapsedMs();
    rig.advance(59);
    EXPECT_EQ(rig.liveReplies(), 0);
    // At 60 s the fourth request goes out and is refused again, which opens a window of twice the
    // length.
    rig.advance(1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(countPath(server, path(310)), 4);
    // The second window runs from t0 + 60 s to t0 + 180 s. At 179 s nothing may go out; one second
    // later the fifth request does, and it succeeds.
    rig.clock->setElapsedMs(t0 + 60 * 1000 + 119 * 1000);
    rig.advance(0);
    EXPECT_EQ(rig.liveReplies(), 0);
    rig.advance(1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(countPath(server, path(310)), 5);
    EXPECT_TRUE(rig.all);
    EXPECT_EQ(texts(), QStringList{"Tile service connection restored."});
    script[path(311)] = {401};
    rig.view(311, 400, 311, 400, 10);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(rig.all) << "one refusal after a success is retried at once";
}

// Switches and resets while requests are under way.
TEST_F(TileProviderNet, HiddenProviderAndResetWhileBusy)
{
    TileTestServer server;
    server.handler = [](const TileRequest&) { return TileAnswer(TileAnswer::Hold); };
    ASSERT_TRUE(server.start());
    auto openAip = std::make_unique<TileProviderOpenAip>(&projector);
    // setApiKey belongs to the concrete class, so a plain pointer is kept. The Rig owns the
    // object, and the pointer holds as long as the Rig does.
    auto* aip = openAip.get();
    Rig rig(std::move(openAip), server.baseUrl());
    // Only enabled, not shown, which is why on() is not used here.
    rig.provider->setEnabled(true);

    // Hidden: the view is taken, nothing is fetched or announced; showing fetches at once.
    rig.view(100, 200, 104, 202, 10);
    EXPECT_EQ(rig.liveReplies(), 0);
    EXPECT_EQ(rig.announcements, 0);
    rig.provider->setVisible(true);
    // The window has 5 x 3 = 15 tiles, of which six go out. They are started inside setVisible, so
    // they can be counted before the event loop runs.
    EXPECT_EQ(rig.liveReplies(), 6);
    EXPECT_EQ(rig.announcements, 1);
    ASSERT_TRUE(waitUntil([&] { return server.open() == 6; }));

    // A changed option aborts all six silently and asks for the view again.
    aip->setApiKey(QStringLiteral("another-key"));
    // Twelve logged requests are the six aborted ones and six new ones for the same view, sent
    // with the new key.
    ASSERT_TRUE(waitUntil([&] { return server.log.size() == 12 && server.open() == 6; }));
    EXPECT_EQ(server.log.last().headers.value("x-openaip-api-key"), QByteArray("another-key"));

    // Hidden again, a view elsewhere cancels what left it and announces nothing.
    rig.provider->setVisible(false);
    const int announced = rig.announcements;
    rig.view(400, 500, 400, 500, 10);
    EXPECT_EQ(rig.liveReplies(), 0);
    ASSERT_TRUE(waitUntil([&] { return server.open() == 0; }));
    EXPECT_EQ(rig.announcements, announced);
    // Still twelve: the hidden provider has taken the new view but asked for nothing.
    EXPECT_EQ(server.log.size(), 12);
    // Gives the aborted replies time to finish, so that a message about them would be in the log
    // by now.
    waitUntil([] { return false; }, 100);
    EXPECT_TRUE(rig.logs.isEmpty());
}
