// The main window with its data engine: input states against the engine's
// answers, the close sequence, and real radar data over loopback UDP reaching
// the track list and the map as tshark reads the same blocks.
#include "windowkit.h"

#include "dialogs/replaywindow.h"
#include "modesencapsulation.h"
#include "pipeline/replayspeed.h"

#include "tshark_fields.h"
#include "tshark_lists.h"
#include "uistate.h"

#include <QBrush>
#include <QDockWidget>
#include <QSettings>
#include <QTest>

#include <map>
#include <set>

using namespace windowkit;

namespace {
// A window started on the given settings, as the program starts it.
struct Started
{
    explicit Started(const Config& config)
    {
        writeSettings(config);
        window.show();
        window.init();
    }
    MainWindow window;
};

bool idle(const QWidget& w)
{
    return action(w, "actStart")->isEnabled() && !action(w, "actStop")->isEnabled() &&
           !action(w, "actPause")->isEnabled() && action(w, "actExit")->isEnabled() &&
           action(w, "actOpenFile")->isEnabled() && action(w, "actSettings")->isEnabled();
}

bool working(const QWidget& w)
{
    return !action(w, "actStart")->isEnabled() && action(w, "actStop")->isEnabled() &&
           action(w, "actPause")->isEnabled() && !action(w, "actOpenFile")->isEnabled() &&
           !action(w, "actSettings")->isEnabled() && !action(w, "actExit")->isEnabled();
}
} // namespace

TEST(MainWindowData, InputActionsFollowTheEngineAnswers)
{
    Started started(liveConfig(freePort()));
    MainWindow& window = started.window;
    ASSERT_TRUE(idle(window));

    action(window, "actPause")->setEnabled(true); // reached through the replay panel in the program
    action(window, "actPause")->trigger();
    EXPECT_TRUE(logText(window).endsWith(QLatin1String("Input is not working now.")));
    action(window, "actPause")->setEnabled(false);
    QMetaObject::invokeMethod(&window, "closeInput");
    EXPECT_TRUE(logText(window).endsWith(QLatin1String("Inpput is not working now.")));

    action(window, "actStart")->trigger();
    // Opening: Stop and the file choice are offered, Pause only once the engine confirms.
    EXPECT_FALSE(action(window, "actStart")->isEnabled());
    EXPECT_TRUE(action(window, "actStop")->isEnabled());
    EXPECT_FALSE(action(window, "actPause")->isEnabled());
    EXPECT_TRUE(action(window, "actOpenFile")->isEnabled());
    EXPECT_FALSE(action(window, "actExit")->isEnabled());
    QMetaObject::invokeMethod(&window,
                              "exitApplication"); // actExit is off now; the slot refuses too
    EXPECT_TRUE(
        logText(window).endsWith(QLatin1String("UDP input is working now, stop it first!")));
    EXPECT_TRUE(window.isVisible());
    QMetaObject::invokeMethod(&window, "openInput"); // a second Start
    EXPECT_TRUE(logText(window).endsWith(QLatin1String("Input is working now, stop first!")));
    ASSERT_TRUE(eventually([&] { return working(window); }));

    action(window, "actPause")->trigger();
    EXPECT_TRUE(logText(window).endsWith(QLatin1String("Input is suspended.")));
    action(window, "actPause")->trigger();
    EXPECT_TRUE(logText(window).endsWith(QLatin1String("Input is activated.")));

    action(window, "actStop")->trigger();
    ASSERT_TRUE(eventually([&] { return idle(window); }));

    // Stop before the open confirmation: the late confirmation is ignored and
    // the close confirmation returns to idle.
    action(window, "actStart")->trigger();
    action(window, "actStop")->trigger();
    // The engine answers in order: the ignored open confirmation came before the
    // close confirmation that makes the window idle, and Pause stayed off.
    ASSERT_TRUE(eventually([&] { return idle(window); }));
    EXPECT_FALSE(action(window, "actPause")->isChecked());
}

TEST(MainWindowData, StartWithoutASensorSendsNothing)
{
    Config config = liveConfig(freePort());
    config.sensorType = SensorInfo::Unknown;
    Started started(config);
    action(started.window, "actStart")->trigger();
    EXPECT_TRUE(logText(started.window).endsWith(QLatin1String("Unknown sensor")));
    EXPECT_TRUE(idle(started.window));
}

TEST(MainWindowData, CloseAsksWhileInputRunsThenStopsTheEngineAndSavesTheState)
{
    freshSettings();
    Started started(liveConfig(freePort()));
    MainWindow& window = started.window;
    action(window, "actStart")->trigger();
    ASSERT_TRUE(eventually([&] { return working(window); }));

    answerNextMessageBox(QMessageBox::No);
    window.close();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(working(window));
    EXPECT_TRUE(readUiState(QStringLiteral("MainWindow"), QStringLiteral("windowState")).isEmpty());

    answerNextMessageBox(QMessageBox::Yes);
    window.close();
    EXPECT_TRUE(window.isVisible()); // waits for the engine's confirmation
    window.close();                  // a second request while waiting is ignored
    ASSERT_TRUE(eventually([&] { return !window.isVisible(); }));
    EXPECT_FALSE(window.dataThreadAbandoned());
    for (const char* key :
         {"windowGeometry", "windowState", "trackListGeometry", "alertListGeometry", "logGeometry"})
        EXPECT_FALSE(readUiState(QStringLiteral("MainWindow"), QString::fromLatin1(key)).isEmpty())
            << key;
}

TEST(MainWindowData, CloseWithoutInputClosesAtOnce)
{
    Started started(liveConfig(freePort()));
    started.window.close();
    EXPECT_TRUE(started.window.isVisible()); // the thread stops from the event loop
    ASSERT_TRUE(eventually([&] { return !started.window.isVisible(); }));
    EXPECT_FALSE(logText(started.window).contains(QLatin1String("[WARNING ]")));
}

TEST(MainWindowData, CloseReportsAWindowStateThatCannotBeSaved)
{
    freshSettings();
    const QString file = uiStateFilePath();
    ASSERT_TRUE(QDir().mkpath(file)); // a folder where the file belongs: no write can succeed
    {
        Started started(liveConfig(freePort()));
        started.window.close();
        EXPECT_TRUE(eventually([&] { return !started.window.isVisible(); }));
        EXPECT_TRUE(logText(started.window)
                        .contains(QStringLiteral("Cannot save the window layout to %1.")
                                      .arg(QDir::toNativeSeparators(file))))
            << logText(started.window).toStdString();
    }
    EXPECT_TRUE(QDir(file).removeRecursively());
}

namespace {
// What tshark read of one aircraft; the tracker shows the latest valid values.
struct Expected
{
    std::set<std::string> callsigns;
    std::set<int> squawks;
};

// The first minute or so of the radar recording, one record per block.
std::vector<kit::Octets> firstRecords(size_t count)
{
    std::vector<kit::Octets> out;
    for (const kit::Octets& octets : kit::blocks_of_category("asterix/cat048_bcn.ast", 48)) {
        const ast_datablock_t block =
            ast_datablock_decode(octets.data(), octets.size(), AST_UAP_STANDARD);
        for (uint64_t r = 0; block.valid && r < block.record_count && out.size() < count; ++r)
            out.push_back(kit::wrap_record(block.records[r]));
        if (out.size() >= count)
            break;
    }
    return out;
}
} // namespace

TEST(MainWindowData, LiveRadarBlocksFillTheTrackListAndTheMapAsTsharkReadsThem)
{
    if (kit::data_file("asterix/cat048_bcn.ast").empty())
        GTEST_SKIP() << "asterix/cat048_bcn.ast is not under " ORVEX_DATA_DIR;
    if (const std::string why = kit::tshark_missing(); !why.empty())
        GTEST_SKIP() << why;
    const std::vector<kit::Octets> records = firstRecords(735); // about a minute of this radar
    std::vector<kit::Fields> theirs;
    std::string error;
    ASSERT_TRUE(
        kit::tshark_fields(records,
                           {"asterix.048_161_TRN", "asterix.048_220_VALUE", "asterix.048_240_VALUE",
                            "asterix.048_070_MODE3A", "asterix.048_010_SAC", "asterix.048_010_SIC"},
                           &theirs, &error))
        << error;
    // The display numbers its tracks itself; an aircraft is known by its address.
    std::map<std::string, Expected> expected;
    for (const kit::Fields& f : theirs) {
        const std::string a = field(f, "asterix.048_220_VALUE");
        if (a.empty())
            continue;
        Expected& e = expected[addressText(a)];
        if (const std::string c = trimmed(field(f, "asterix.048_240_VALUE")); !c.empty())
            e.callsigns.insert(c);
        if (const std::string m = field(f, "asterix.048_070_MODE3A"); !m.empty())
            e.squawks.insert(std::stoi(m)); // decimal in tshark's reading
    }
    ASSERT_GT(expected.size(), 20u);

    Config config = liveConfig(freePort());
    // tshark writes these two in hexadecimal ("0x14").
    config.sensorSac = quint8(std::stoi(field(theirs.front(), "asterix.048_010_SAC"), nullptr, 0));
    config.sensorSic = quint8(std::stoi(field(theirs.front(), "asterix.048_010_SIC"), nullptr, 0));
    config.processorAsterixVerifySacSic = true;
    config.sensorLocation = QGeoCoordinate(41.3, 2.1);
    config.displayCenterCoordinate = QGeoCoordinate(41.3, 2.1);
    Started started(config);
    MainWindow& window = started.window;
    window.resize(1000, 800);
    action(window, "actStart")->trigger();
    ASSERT_TRUE(eventually([&] { return working(window); }));

    QUdpSocket sender;
    for (size_t i = 0; i < records.size(); ++i) {
        const kit::Octets& r = records[i];
        ASSERT_EQ(sender.writeDatagram(reinterpret_cast<const char*>(r.data()), qint64(r.size()),
                                       QHostAddress::LocalHost, config.inputUdpPort1),
                  qint64(r.size()));
        if (i % 64 == 63)
            QCoreApplication::processEvents(); // the engine may share this thread
    }

    auto* table = child<QTableView>(window, "tblTrackList");
    QAbstractItemModel* model = table->model();
    const auto column = [&](int row, int col) {
        return model->index(row, col).data().toString().toStdString();
    };
    // Every datagram processed: the list holds a row for nearly every aircraft
    // (a track that the radar ended in this minute is gone again).
    const int enough = int(expected.size()) * 9 / 10;
    ASSERT_TRUE(eventually([&] { return model->rowCount() >= enough; }, 10000))
        << model->rowCount() << " rows for " << expected.size() << " aircraft; log:\n"
        << logText(window).toStdString();
    // The callsigns come late in a track's life: wait until most rows show one.
    const auto named = [&] {
        int rows = 0;
        for (int row = 0; row < model->rowCount(); ++row)
            rows += column(row, 3) != "-------";
        return rows;
    };
    int withCallsign = 0;
    for (const auto& [address, e] : expected)
        withCallsign += !e.callsigns.empty();
    eventually([&] { return named() >= withCallsign * 8 / 10; }, 5000);
    EXPECT_GE(named(), withCallsign * 8 / 10);

    std::set<std::string> numbers;
    int matched = 0;
    for (int row = 0; row < model->rowCount(); ++row) {
        const std::string number = column(row, 0);
        EXPECT_EQ(number.size(), 4u) << number;
        EXPECT_TRUE(numbers.insert(number).second) << "NUM " << number << " twice";
        const std::string address = addressText(column(row, 2));
        if (address == "------")
            continue; // a radar track without Mode S: nothing to match it by
        const auto found = expected.find(address);
        if (found == expected.end()) {
            ADD_FAILURE() << "row " << number << " (" << address << " " << column(row, 3)
                          << ") is no aircraft of the data";
            continue;
        }
        ++matched;
        const Expected& e = found->second;
        const std::string callsign = column(row, 3);
        if (callsign != "-------") {
            EXPECT_TRUE(e.callsigns.count(callsign)) << address << " shows " << callsign;
        }
        const std::string squawk = column(row, 4);
        if (squawk.rfind("----", 0) != 0) {
            EXPECT_TRUE(e.squawks.count(std::stoi(squawk.substr(0, 4), nullptr, 8)))
                << address << " shows squawk " << squawk;
        }
    }
    EXPECT_GE(matched, enough);
    EXPECT_EQ(child<QDockWidget>(window, "dwTrackList")->windowTitle(),
              QStringLiteral("Track List - %1").arg(model->rowCount()));

    // New rows' addresses show green for one refresh only.
    const auto anyGreen = [&] {
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, 2).data(Qt::BackgroundRole).value<QBrush>().color() ==
                QColor(Qt::green))
                return true;
        return false;
    };
    EXPECT_TRUE(anyGreen());
    EXPECT_TRUE(eventually([&] { return !anyGreen(); }, 3000));

    // Track symbols on the map: the symbol colour where the background was.
    QWidget* canvas = child<QWidget>(window, "geoWidget");
    const QImage picture = canvas->grab().toImage();
    const QColor symbol = window.config().trackSymbolColor;
    int symbolPixels = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            symbolPixels += std::abs(c.red() - symbol.red()) +
                                std::abs(c.green() - symbol.green()) +
                                std::abs(c.blue() - symbol.blue()) <
                            60;
        }
    EXPECT_GT(symbolPixels, 200);
    // scripts/screenshots keeps a picture of the window with live traffic.
    if (const QString shots = qEnvironmentVariable("ORVEX_SCREENSHOT_DIR"); !shots.isEmpty())
        window.grab().save(shots + QStringLiteral("/orvexdisplay-traffic.png"));

    action(window, "actStop")->trigger();
    ASSERT_TRUE(eventually([&] { return idle(window); }));
}

// The start command's sample, chosen and sped up through the replay panel as a
// user would: the panel is made once, follows the window's speed and input
// state, and the replayed Mode S traffic fills the track list.
TEST(MainWindowData, ReplayPanelReplaysTheStartSample)
{
    Config config = startSampleConfig();
    ASSERT_TRUE(config.inputFileName.exists()) << config.inputFileName.filePath().toStdString();
    config.sensorName = QStringLiteral("Start sample receiver");
    Started started(config);
    MainWindow& window = started.window;

    action(window, "actReplayWindow")->trigger();
    auto* panel = window.findChild<ReplayWindow*>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    action(window, "actReplayWindow")->trigger();
    EXPECT_EQ(window.findChildren<ReplayWindow*>().size(), 1);
    // The panel starts at the recording's first packet.
    EXPECT_EQ(panel->replayBeginTime().toUTC().date(), QDate(2018, 4, 3));

    emit panel->speedChanged(ReplaySpeed::x8);
    EXPECT_EQ(action(window, "actReplaySpeed")->text(), QStringLiteral("Speed (8x)"));

    emit panel->startRequested();
    ASSERT_TRUE(eventually([&] { return working(window); }));
    QAbstractItemModel* model = child<QTableView>(window, "tblTrackList")->model();
    EXPECT_TRUE(eventually([&] { return model->rowCount() >= 10; }, 15000))
        << model->rowCount() << " rows; log:\n"
        << logText(window).toStdString();
    if (const QString shots = qEnvironmentVariable("ORVEX_SCREENSHOT_DIR"); !shots.isEmpty()) {
        // A few seconds of traffic, as a user sees it after pressing Start.
        panel->hide();
        window.resize(1280, 800);
        QTest::qWait(3000);
        window.grab().save(shots + QStringLiteral("/orvexdisplay-start-sample.png"));
    }

    emit panel->stopRequested();
    EXPECT_TRUE(eventually([&] { return idle(window); }));
}
