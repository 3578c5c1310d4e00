/*
 * Checks what the tile providers promise their callers: request URLs, offline file paths, zoom
 * limits, attribution, request headers, logos, and when they fetch, announce or warn. A helper
 * builds a provider, sets it up as its concrete type and hands it back as a TileProvider; the
 * table tests keep such builders in lambdas, so a provider comes to life only when its row is
 * reached. The behaviour tests switch a provider on, show it, request a view and then read signal
 * spies or child network replies straight after the call, with no event loop in between. The user
 * agent contact and the Qt message handler are process-wide, so the tests that change them put
 * them back.
 */
#include "tileserviceids.h"

#include "projector.h"

#include <QDate>
#include <QFile>
#include <QImage>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Shared by the providers of every test, which receive its address. It sits at namespace scope so
// that it outlives each provider built inside a test body.
MercatorProjector projector;

// P is the concrete provider, so the configure callback can reach setters that TileProvider does
// not offer. The caller gets only the base type back, which is why tests that change an option
// later have to cast.
template <typename P>
std::unique_ptr<TileProvider> make(const std::function<void(P&)>& configure)
{
    // Comes before the constructor, so any standard path looked up from then on points to Qt's
    // test locations instead of the user's own folders.
    QStandardPaths::setTestModeEnabled(true);
    auto provider = std::make_unique<P>(&projector);
    configure(*provider);
    // A fixed root makes the expected paths predictable: the tables list only what follows
    // "/tiles". The tests compare the path as text, so the folder need not exist.
    provider->setOfflineTileDir(QStringLiteral("/tiles"));
    return provider;
}

} // namespace

TEST(TileProviders, UrlsAndOfflinePaths)
{
    struct Case
    {
        const char* name;
        // A builder rather than a finished provider: each row starts from fresh defaults, and no
        // option leaks from one row to the next.
        std::function<std::unique_ptr<TileProvider>()> provider;
        TileIndex tile;
        const char* url;     // path and query; empty: the tile is not requested
        const char* offline; // below the offline folder; empty: no offline file
    };
    // Bing names a tile by a quadkey, one digit per zoom level, made of the x bit plus twice the y
    // bit. Here x = 3 is 011 and y = 5 is 101, so the digits are 0+2, 1+0 and 1+2, giving the
    // "213" in the Bing rows.
    const TileIndex t3(3, 5, 3);
    // x and y differ clearly, so a swap shows up. The order does vary: the FAA URL ends in
    // zoom/y/x (10/388/843), while its offline file is zoom/x/y (10/843/388). The high IFR row
    // brings its own tile at zoom 9, the finest level of that chart.
    const TileIndex t10(843, 388, 10);
    const QList<Case> cases = {
        {"bing road",
         [] {
             return make<TileProviderBing>([](auto& p) {
                 // Imagery with labels depends on the language, so the culture appears in the URL
                 // and as a folder of the offline path. Plain aerial has no text: the fr-FR row
                 // expects the culture in neither place.
                 p.setImagery(2);
                 p.setCulture("en-US");
             });
         },
         t3, "/comp/ch/213?mkt=en-US&it=G,L&shading=hill&og=2290&n=z", "/road/en-US/3/213.jpg"},
        {"bing aerial",
         [] { return make<TileProviderBing>([](auto& p) { p.setCulture("fr-FR"); }); }, t3,
         "/tiles/a213.jpeg?g=13858", "/aerial/3/213.jpg"},
        {"bing imagery out of range",
         [] { return make<TileProviderBing>([](auto& p) { p.setImagery(9); }); }, t3,
         "/tiles/a213.jpeg?g=13858", "/aerial/3/213.jpg"},
        {"bing aerial with labels",
         [] {
             return make<TileProviderBing>([](auto& p) {
                 p.setImagery(1);
                 p.setCulture("de-DE");
             });
         },
         t3, "/comp/ch/213?mkt=de-DE&it=A,G,L&og=2290&n=z", "/aerial-label/de-DE/3/213.jpg"},
        {"bing road lite",
         [] {
             return make<TileProviderBing>([](auto& p) {
                 // The light and dark road styles differ from plain road by the cstl parameter and
                 // are stored as png instead of jpg.
                 p.setImagery(3);
                 p.setCulture("en-GB");
             });
         },
         t3, "/comp/ch/213?mkt=en-GB&it=G,L&cstl=WL&og=2290&n=z", "/road-lite/en-GB/3/213.png"},
        {"bing dark",
         [] {
             return make<TileProviderBing>([](auto& p) {
                 p.setImagery(5);
                 p.setCulture("en-US");
             });
         },
         t3, "/comp/ch/213?mkt=en-US&it=G,L&cstl=WD&og=2290&n=z", "/road-dark/en-US/3/213.png"},
        {"bing culture leaving the tree",
         [] {
             return make<TileProviderBing>([](auto& p) {
                 p.setImagery(2);
                 // The culture becomes a folder name, and this one would climb out of the offline
                 // folder. The provider must then give neither a URL nor a path, rather than a
                 // shortened or cleaned-up one.
                 p.setCulture("../../etc");
             });
         },
         t3, "", ""},
        {"bing culture with a query",
         [] {
             return make<TileProviderBing>([](auto& p) {
                 p.setImagery(2);
                 // Pasted into the query, this culture would add a second "it" parameter. It is
                 // refused for the offline path as well, so one check of the culture has to govern
                 // both results.
                 p.setCulture("en&it=X");
             });
         },
         t3, "", ""},
        {"openaip", [] { return make<TileProviderOpenAip>([](auto&) {}); }, t10,
         "/api/data/openaip/10/843/388.png", "/10/843/388.png"},
        {"google satellite",
         [] { return make<TileProviderGoogle>([](auto& p) { p.setLayer(3); }); }, t10,
         "/vt/lyrs=s&scale=1&x=843&y=388&z=10&hl=en&gl=us", "/s/10/843/388.jpg"},
        {"google satellite hidpi",
         [] {
             return make<TileProviderGoogle>([](auto& p) {
                 p.setLayer(3);
                 // HiDPI changes two things together: scale=2 in the URL and "@2x" in the file
                 // name. Without the suffix, tiles of both sizes would share one offline file.
                 p.setHiDpiTiles(true);
             });
         },
         t10, "/vt/lyrs=s&scale=2&x=843&y=388&z=10&hl=en&gl=us", "/s/10/843/388@2x.jpg"},
        {"google terrain", [] { return make<TileProviderGoogle>([](auto& p) { p.setLayer(2); }); },
         t10, "/vt/lyrs=t&scale=1&x=843&y=388&z=10&hl=en&gl=us", "/t/10/843/388.jpg"},
        {"google map", [] { return make<TileProviderGoogle>([](auto&) {}); }, t10,
         "/vt/lyrs=r&scale=1&x=843&y=388&z=10&hl=en&gl=us", "/r/us/en/10/843/388.png"},
        {"google map german",
         [] {
             return make<TileProviderGoogle>([](auto& p) {
                 // The URL keeps the letters as given (hl=DE, gl=De), but the folders are lower
                 // case, so spellings that differ only in case share the same files. The region
                 // folder comes before the language folder, as "/r/us/en" in the default row
                 // shows.
                 p.setHostLanguage("DE");
                 p.setGeographyLocation("De");
                 p.setHiDpiTiles(true);
             });
         },
         t10, "/vt/lyrs=r&scale=2&x=843&y=388&z=10&hl=DE&gl=De", "/r/de/de/10/843/388@2x.png"},
        {"google layer out of range",
         [] { return make<TileProviderGoogle>([](auto& p) { p.setLayer(12); }); }, t10,
         "/vt/lyrs=r&scale=1&x=843&y=388&z=10&hl=en&gl=us", "/r/us/en/10/843/388.jpg"},
        {"google language leaving the tree",
         [] { return make<TileProviderGoogle>([](auto& p) { p.setHostLanguage("../x"); }); }, t10,
         "", ""},
        {"map world vector",
         [] {
             return make<TileProviderTianditu>([](auto& p) {
                 p.setLayer(1);
                 // The key is needed for the URL alone. The rows without a key expect no URL but
                 // still an offline path, so tiles already on disk can be found without one.
                 p.setApiKey("k1");
             });
         },
         t10,
         "/vec_w/"
         "wmts?SERVICE=WMTS&REQUEST=GetTile&VERSION=1.0.0&LAYER=vec&STYLE=default&TILEMATRIXSET=w"
         "&FORMAT=tiles&TILEMATRIX=10&TILEROW=388&TILECOL=843&tk=k1",
         "/vec/10/843/388.png"},
        {"map world imagery without key", [] { return make<TileProviderTianditu>([](auto&) {}); },
         t10, "", "/img/10/843/388.jpg"},
        {"map world annotation terrain",
         [] {
             return make<TileProviderTiandituAnnotation>([](auto& p) {
                 p.setLayer(2);
                 // The annotation provider takes the same layer numbers as the map provider but
                 // turns them into its own codes: layer 2 gives "cta" here, in the URL and in the
                 // folder.
                 p.setApiKey("k1");
             });
         },
         t10,
         "/cta_w/"
         "wmts?SERVICE=WMTS&REQUEST=GetTile&VERSION=1.0.0&LAYER=cta&STYLE=default&TILEMATRIXSET=w"
         "&FORMAT=tiles&TILEMATRIX=10&TILEROW=388&TILECOL=843&tk=k1",
         "/cta/10/843/388.png"},
        {"map world annotation vector",
         [] { return make<TileProviderTiandituAnnotation>([](auto& p) { p.setLayer(1); }); }, t10,
         "", "/cva/10/843/388.png"},
        {"faa sectional", [] { return make<TileProviderFaa>([](auto&) {}); }, t10,
         "/tiles/biOLvQRVLwYQxNPK/arcgis/rest/services/VFR_Sectional/MapServer/tile/10/388/843",
         "/vfr-sectional/10/843/388.jpg"},
        {"faa ifr high", [] { return make<TileProviderFaa>([](auto& p) { p.setChart(3); }); },
         TileIndex(300, 400, 9),
         "/tiles/biOLvQRVLwYQxNPK/arcgis/rest/services/IFR_High/MapServer/tile/9/400/300",
         "/ifr-high/9/300/400.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto provider = c.provider();
        const QUrl url = provider->tileUrl(c.tile);
        // An empty string in the table means a refused tile. Either an invalid or an empty QUrl
        // passes, so the provider may signal the refusal in either way.
        if (*c.url == 0) {
            EXPECT_FALSE(url.isValid() && !url.isEmpty()) << url.toString().toStdString();
        } else {
            EXPECT_EQ(url.scheme(), QStringLiteral("https"));
            // Scheme and host are cut off to keep the table short. The scheme is checked just
            // above, and the host for one Bing tile after the loop.
            EXPECT_EQ(url.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority),
                      QLatin1String(c.url));
        }
        const QString path = provider->offlineTilePath(c.tile);
        // QString compares null and empty as equal, so a refused path may be either of them.
        EXPECT_EQ(path,
                  *c.offline ? QStringLiteral("/tiles") + QLatin1String(c.offline) : QString());
    }
    const auto bing = make<TileProviderBing>([](auto& p) { p.setImagery(2); });
    EXPECT_EQ(bing->tileUrl(TileIndex(3, 5, 3)).host(),
              QStringLiteral("t0.ssl.ak.dynamic.tiles.virtualearth.net"));
}

TEST(TileProviders, ServiceConstants)
{
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<TileProvider>()> provider;
        TileProvider::Service service;
        const char* format;
        // Logo style 2 belongs to dark pictures and style 1 to light ones. The zoom limits and the
        // offset are constants of the service, though for FAA and Map World they change with the
        // chart or layer: Map World terrain ends at 14, its vector layer at 18.
        int logoStyle, minZoom, maxZoom, zoomOffset;
        const char* attribution;
    };
    const QList<Case> cases = {
        {"bing aerial", [] { return make<TileProviderBing>([](auto&) {}); }, TileProvider::Bing,
         "JPG", 2, 1, 23, 0, "Copyright %1 Microsoft and its suppliers."},
        {"bing road", [] { return make<TileProviderBing>([](auto& p) { p.setImagery(2); }); },
         TileProvider::Bing, "JPG", 1, 1, 23, 0, "Copyright %1 Microsoft and its suppliers."},
        {"bing gray", [] { return make<TileProviderBing>([](auto& p) { p.setImagery(4); }); },
         TileProvider::Bing, "PNG", 1, 1, 23, 0, "Copyright %1 Microsoft and its suppliers."},
        {"openaip", [] { return make<TileProviderOpenAip>([](auto&) {}); }, TileProvider::OpenAip,
         "PNG", 1, 2, 20, -1, "Copyright %1 OpenAIP."},
        {"google hybrid", [] { return make<TileProviderGoogle>([](auto& p) { p.setLayer(5); }); },
         TileProvider::Google, "JPG", 2, 0, 22, 0, "Copyright %1 Google."},
        {"google terrain with road",
         [] { return make<TileProviderGoogle>([](auto& p) { p.setLayer(6); }); },
         TileProvider::Google, "JPG", 1, 0, 22, 0, "Copyright %1 Google."},
        {"map world terrain",
         [] { return make<TileProviderTianditu>([](auto& p) { p.setLayer(2); }); },
         TileProvider::Tianditu, "JPG", 1, 1, 14, 0, "Copyright %1 NGCC, GS(2025)1508."},
        {"map world vector",
         [] { return make<TileProviderTianditu>([](auto& p) { p.setLayer(1); }); },
         TileProvider::Tianditu, "PNG", 1, 1, 18, 0, "Copyright %1 NGCC, GS(2025)1508."},
        {"annotation terrain",
         [] { return make<TileProviderTiandituAnnotation>([](auto& p) { p.setLayer(2); }); },
         TileProvider::TiandituAnnotation, "PNG", 1, 1, 14, 0, "Copyright %1 NGCC, GS(2025)1508."},
        {"faa terminal", [] { return make<TileProviderFaa>([](auto& p) { p.setChart(1); }); },
         TileProvider::Faa, "JPG", 1, 10, 12, 0, "Copyright %1 FAA."},
        {"faa ifr high", [] { return make<TileProviderFaa>([](auto& p) { p.setChart(3); }); },
         TileProvider::Faa, "JPG", 1, 5, 9, 0, "Copyright %1 FAA."},
        {"faa chart out of range",
         [] { return make<TileProviderFaa>([](auto& p) { p.setChart(-2); }); }, TileProvider::Faa,
         "JPG", 1, 8, 12, 0, "Copyright %1 FAA."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto p = c.provider();
        EXPECT_EQ(p->service(), c.service);
        EXPECT_EQ(p->imageFormat(), QLatin1String(c.format));
        EXPECT_EQ(p->logoStyle(), c.logoStyle);
        // The attribution text has to stand out from the map, so its colour follows the logo
        // style: white on dark imagery, black otherwise.
        EXPECT_EQ(p->attributionColor(), c.logoStyle == 2 ? QColor(Qt::white) : QColor(Qt::black));
        EXPECT_EQ(p->minZoom(), c.minZoom);
        EXPECT_EQ(p->maxZoom(), c.maxZoom);
        EXPECT_EQ(p->zoomOffset(), c.zoomOffset);
        // The provider fills %1 with the current year, so the expected text is built at run time
        // as well.
        EXPECT_EQ(p->attribution(),
                  QString::fromLatin1(c.attribution).arg(QDate::currentDate().year()));
        // The zoom chosen for a very coarse and a very fine view stays inside the limits.
        EXPECT_EQ(p->zoomForResolution(1e9), c.minZoom);
        // Together with the coarse view this fixes the order of steps: the offset is added first
        // and the result limited afterwards. For OpenAIP, with offset -1 and limits 2 to 20,
        // limiting first would give 1 and 19 instead of 2 and 20.
        EXPECT_EQ(p->zoomForResolution(1e-6), c.maxZoom);
    }
    const auto openAip = make<TileProviderOpenAip>([](auto&) {});
    EXPECT_EQ(openAip->zoomForResolution(100), 10) << "a view that calls for 11 asks for 10";
    EXPECT_EQ(openAip->serviceString(), QStringLiteral("openaip"));
    EXPECT_EQ(openAip->serviceName(), QStringLiteral("OpenAIP"));
}

TEST(TileProviders, UserAgentAndRequestHeaders)
{
    QCoreApplication::setApplicationVersion(QStringLiteral("1.9.0"));
    EXPECT_EQ(TileProvider::userAgent(), QStringLiteral("Orvex Display/1.9.0"));
    TileProvider::setUserAgentContact(QStringLiteral("ops@example.org"));
    EXPECT_EQ(TileProvider::userAgent(), QStringLiteral("Orvex Display/1.9.0 (+ops@example.org)"));
    // The contact is static and would otherwise show up in the user agent of every test that runs
    // later in this process.
    TileProvider::setUserAgentContact(QString());

    QNetworkRequest request;
    // Set beforehand to show that prepareRequest replaces a user agent the caller has already
    // chosen instead of keeping it.
    request.setRawHeader("User-Agent", "mine");
    make<TileProviderGoogle>([](auto&) {})->prepareRequest(request);
    EXPECT_EQ(
        request.rawHeader("User-Agent"),
        QByteArray("Mozilla/5.0 (Windows; U; MSIE 6.0; Windows NT 5.1; SV1; .NET CLR 2.0.50727)"));
    QNetworkRequest empty;
    make<TileProviderOpenAip>([](auto&) {})->prepareRequest(empty);
    EXPECT_TRUE(empty.hasRawHeader("x-openaip-api-key")) << "sent even without a key";
}

// Only a changed option drops what the provider holds and asks for the view again.
TEST(TileProviders, OptionChangesReset)
{
    QStandardPaths::setTestModeEnabled(true);
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<TileProvider>()> provider;
        // "same" repeats the value the builder has set, "other" changes it. Both cast down to the
        // concrete type, so the type in the cast must match the one the row builds.
        std::function<void(TileProvider&)> same, other;
    };
    const QList<Case> cases = {
        {"bing culture",
         [] { return make<TileProviderBing>([](auto& p) { p.setCulture("en-US"); }); },
         [](TileProvider& p) { static_cast<TileProviderBing&>(p).setCulture("en-US"); },
         [](TileProvider& p) { static_cast<TileProviderBing&>(p).setCulture("en-us"); }},
        {"openaip key", [] { return make<TileProviderOpenAip>([](auto& p) { p.setApiKey("a"); }); },
         [](TileProvider& p) { static_cast<TileProviderOpenAip&>(p).setApiKey("a"); },
         [](TileProvider& p) { static_cast<TileProviderOpenAip&>(p).setApiKey("b"); }},
        {"google layer", [] { return make<TileProviderGoogle>([](auto& p) { p.setLayer(3); }); },
         [](TileProvider& p) { static_cast<TileProviderGoogle&>(p).setLayer(3); },
         [](TileProvider& p) { static_cast<TileProviderGoogle&>(p).setLayer(4); }},
        {"map world layer",
         [] { return make<TileProviderTianditu>([](auto& p) { p.setLayer(1); }); },
         [](TileProvider& p) { static_cast<TileProviderTianditu&>(p).setLayer(1); },
         [](TileProvider& p) { static_cast<TileProviderTianditu&>(p).setLayer(2); }},
        {"faa chart", [] { return make<TileProviderFaa>([](auto& p) { p.setChart(2); }); },
         [](TileProvider& p) { static_cast<TileProviderFaa&>(p).setChart(2); },
         [](TileProvider& p) { static_cast<TileProviderFaa&>(p).setChart(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto p = c.provider();
        p->setOfflinePolicy(true, true);
        p->setEnabled(true);
        p->setVisible(true);
        // The options are changed with a view already requested on a visible, enabled provider;
        // that is the view to be asked for again.
        p->requestTiles(QGeoCoordinate(40.1, -100.2), QGeoCoordinate(39.9, -99.8), 500);
        // Created after the first request, so the count starts at zero and covers only what the
        // setters cause.
        QSignalSpy announced(p.get(), &TileProvider::tilesReady);
        c.same(*p);
        EXPECT_EQ(announced.size(), 0);
        c.other(*p);
        // Checked without waiting, so the setter itself must announce before it returns. In the
        // Bing row "en-US" becomes "en-us", which shows that options are compared with regard to
        // case.
        EXPECT_EQ(announced.size(), 1);
    }
}

TEST(TileProviders, MapWorldWithoutKeyWarnsOnceAndRequestsNothing)
{
    QStandardPaths::setTestModeEnabled(true);
    // The annotation provider derives from the map provider, so one pointer type serves both
    // rounds and both must show the same behaviour.
    for (bool annotation : {false, true}) {
        std::unique_ptr<TileProviderTianditu> p;
        if (annotation)
            p = std::make_unique<TileProviderTiandituAnnotation>(&projector);
        else
            p = std::make_unique<TileProviderTianditu>(&projector);
        p->setOfflinePolicy(false, false);
        // Attached before the provider is switched on, so a warning given by setEnabled or
        // setVisible would be counted too.
        QSignalSpy logged(p.get(), &TileProvider::logMessage);
        p->setEnabled(true);
        p->setVisible(true);
        p->requestTiles(QGeoCoordinate(40.5, -100.5), QGeoCoordinate(39.5, -99.5), 500);
        p->requestTiles(QGeoCoordinate(41.5, -101.5), QGeoCoordinate(40.5, -100.5), 500);
        // Two different views were requested, yet one warning is expected. The check is an ASSERT
        // because first() below must not be called on an empty list.
        ASSERT_EQ(logged.size(), 1);
        EXPECT_EQ(logged.first().at(0).value<LogLevel>(), LogLevel::Warning);
        EXPECT_EQ(logged.first().at(1).toString(),
                  QStringLiteral("Map World API key is not configured."));
        // Replies to running requests are found somewhere below the provider in the QObject tree.
        // The coarse-view test further down relies on the same search to find replies when the
        // provider does fetch.
        EXPECT_TRUE(p->findChildren<QNetworkReply*>().isEmpty());
        // A key re-arms the warning for the next time it goes missing.
        p->setApiKey(QStringLiteral("k"));
        // Taking the key away warns at once, without a new requestTiles call, because the provider
        // is still enabled and visible with a view.
        p->setApiKey(QString());
        EXPECT_EQ(logged.size(), 2);
    }
}

// Logos: an SVG is drawn 30 logical pixels high at its own aspect; other
// pictures are taken as they are; style 1 and 2 fill one slot, others both.
TEST(TileProviders, Logos)
{
    QTemporaryDir dir;
    // The upper-case suffix checks that SVG files are recognised whatever the case of their
    // extension.
    const QString svg = dir.filePath(QStringLiteral("logo.SVG"));
    QFile file(svg);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50">)"
               R"(<rect width="100" height="50" fill="#ff0000"/></svg>)");
    // Closed before the logo is loaded, so that the buffered text is really in the file when the
    // provider reads it.
    file.close();
    const QString png = dir.filePath(QStringLiteral("logo.png"));
    QImage small(7, 5, QImage::Format_ARGB32);
    small.fill(Qt::green);
    ASSERT_TRUE(small.save(png));

    const auto p = make<TileProviderBing>([](auto&) {});
    // Style 0 fills both slots. The picture is 100 x 50, so at 30 high it becomes 60 wide.
    p->setLogo(0, svg);
    const QPixmap both = p->logoPixmap(1);
    EXPECT_EQ(both.deviceIndependentSize(), QSizeF(60, 30));
    // The middle is computed from the pixmap's real pixels, so it is right at any device pixel
    // ratio: 120 x 60 pixels at ratio 2 would give the point (60, 30).
    EXPECT_EQ(both.toImage().pixelColor(both.width() / 2, both.height() / 2), QColor(Qt::red));
    EXPECT_EQ(p->logoPixmap(2).deviceIndependentSize(), QSizeF(60, 30));
    p->setLogo(2, png);
    EXPECT_EQ(p->logoPixmap(2).size(), QSize(7, 5));
    // Replacing slot 2 must leave the picture in slot 1 alone.
    EXPECT_EQ(p->logoPixmap(1).deviceIndependentSize(), QSizeF(60, 30));
    EXPECT_EQ(p->logo().size(), QSize(7, 5)) << "aerial imagery is a dark map";
    // logo() follows the current imagery: aerial has style 2 and shows the png, while road has
    // style 1 and brings back the SVG picture without another setLogo call.
    static_cast<TileProviderBing&>(*p).setImagery(2);
    EXPECT_EQ(p->logo().deviceIndependentSize(), QSizeF(60, 30));
}

// A world view with a chart that starts at zoom 10 would be a million tiles:
// nothing is fetched and nothing is announced as present.
TEST(TileProviders, ViewFarCoarserThanTheServiceIsNotFetched)
{
    const auto p = make<TileProviderFaa>([](auto& f) { f.setChart(1); });
    p->setOfflinePolicy(false, false);
    // Points at the local machine, so the fetch at the end of the test does not reach the real
    // service. That fetch need not succeed; only the existence of a reply is checked.
    p->setBaseUrl(QUrl(QStringLiteral("https://127.0.0.1:1")));
    QSignalSpy announced(p.get(), &TileProvider::tilesReady);
    p->setEnabled(true);
    p->setVisible(true);
    // The chart cannot go below zoom 10, where the world is 1024 tiles wide. This view covers 340
    // of 360 degrees, about 967 columns, and some 566 rows between 70 north and 70 south: more
    // than half a million tiles.
    p->requestTiles(QGeoCoordinate(70, -170), QGeoCoordinate(-70, 170), 20000);
    // The request is still answered, once, with an empty list, so a listener is not left waiting
    // for this view.
    ASSERT_EQ(announced.size(), 1);
    EXPECT_TRUE(announced.first().at(0).value<QList<GeoImagePtr>>().isEmpty());
    EXPECT_FALSE(announced.first().at(1).toBool());
    EXPECT_TRUE(p->findChildren<QNetworkReply*>().isEmpty());
    // Zoomed in to a normal view, it serves again.
    p->requestTiles(QGeoCoordinate(40.1, -100.2), QGeoCoordinate(39.9, -99.8), 100);
    // The refusal applies to one view and must not stick to the provider. This view is 0.4 degrees
    // wide, only a few columns at zoom 10 to 12.
    EXPECT_FALSE(p->findChildren<QNetworkReply*>().isEmpty());
}

namespace {
// A Qt message handler is a plain function without a context pointer, so the lines it collects
// have to live outside the test.
QStringList debugLines;
void collectDebug(QtMsgType, const QMessageLogContext&, const QString& text)
{
    debugLines << text;
}
} // namespace

// A view the provider cannot serve is worth a line only while the provider
// would fetch: switched off or hidden, it says nothing (also at start, before
// any view).
TEST(TileProviders, UnusableViewIsReportedOnlyWhileTilesAreOn)
{
    const struct
    {
        bool enabled, visible;
        // Expected lines per unusable view; the check doubles it because two such views are
        // requested.
        int lines;
    } cases[] = {{false, false, 0}, {false, true, 0}, {true, false, 0}, {true, true, 1}};
    for (const auto& c : cases) {
        const auto p = make<TileProviderBing>([](auto&) {});
        p->setOfflinePolicy(false, true);
        debugLines.clear();
        // Installed before the switches are set, so a line written by setEnabled or setVisible is
        // counted too and would break the expected number.
        const QtMessageHandler previous = qInstallMessageHandler(collectDebug);
        p->setEnabled(c.enabled);
        p->setVisible(c.visible);
        // Default-constructed coordinates are invalid. The next request has valid corners in the
        // wrong order, so both ways of failing are covered.
        p->requestTiles(QGeoCoordinate(), QGeoCoordinate(), 100);
        p->requestTiles(QGeoCoordinate(40, 10), QGeoCoordinate(41, 9), 100); // turned round
        // The handler is process-wide. Putting the old one back before the check keeps later
        // messages out of the list.
        qInstallMessageHandler(previous);
        // QStringList::count counts entries equal to the whole text, so other messages caught
        // meanwhile do not matter.
        EXPECT_EQ(debugLines.count(QStringLiteral("Request parameter error.")), c.lines * 2)
            << c.enabled << c.visible << debugLines.join(u'\n').toStdString();
    }
}
