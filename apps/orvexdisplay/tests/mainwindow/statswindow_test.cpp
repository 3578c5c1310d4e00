// The statistics window: label texts and the clipboard lines for each kind of
// record and its validity flags, the number formats, records arriving while it
// is hidden, and its geometry across runs.
#include "mainwindow/statswindow.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

// The order matters: clipboardWith() writes one line per entry in this sequence, and the delay
// rounding test reads its two lines by position, 30 and 31, the last two entries here. A key added
// or moved changes those indexes as well as the expected text.
const char* const clipboardKeys[] = {"PaintFrames",
                                     "PaintMapAvgMs",
                                     "PaintMapMaxMs",
                                     "PaintTrackAvgMs",
                                     "PaintTrackMaxMs",
                                     "PaintTotalAvgMs",
                                     "PaintTotalMaxMs",
                                     "PipelineSnapshotTracks",
                                     "PipelineSnapshotAlerts",
                                     "PipelineGenAvgMs",
                                     "PipelineGenMaxMs",
                                     "PipelineInputPacketsPerSec",
                                     "PipelineInputKBytesPerSec",
                                     "PipelineVideoRadialsPerSec",
                                     "PipelineWeatherSecondsPerPicture",
                                     "PipelineWeatherVectors",
                                     "DropSnapshotsWindow",
                                     "DropSnapshotsTotal",
                                     "DropWeatherWindow",
                                     "DropWeatherTotal",
                                     "DropWeatherEmptyWindow",
                                     "DropWeatherEmptyTotal",
                                     "DropWeatherNonRadarWindow",
                                     "DropWeatherNonRadarTotal",
                                     "DropVideoBatchesWindow",
                                     "DropVideoBatchesTotal",
                                     "DropVideoCirclesWindow",
                                     "DropVideoCirclesTotal",
                                     "WeatherBuildAvgMs",
                                     "WeatherBuildMaxMs",
                                     "VideoDelayMaxMs",
                                     "WeatherDelayMaxMs"};

// There are 18 labels for 32 clipboard keys because a label can join several values, such as
// average and maximum in "3.0 / 12.0 ms". The golden test walks this whole list, so a label left
// out here is not checked for an unexpected value.
const char* const valueLabels[] = {
    "lblPaintFrames",         "lblPaintMap",         "lblPaintTrack",       "lblPaintTotal",
    "lblPipeSnapshot",        "lblPipeGen",          "lblPipeUdp",          "lblPipeVideo",
    "lblPipeWeather",         "lblDropSnapshots",    "lblDropWeather",      "lblDropWeatherEmpty",
    "lblDropWeatherNonRadar", "lblDropVideoBatches", "lblDropVideoCircles", "lblWeatherBuild",
    "lblVideoDelay",          "lblWeatherDelay"};

using Texts = std::map<std::string, std::string>;

// The 32 lines with "-" for every key the case does not name.
QString clipboardWith(const Texts& values)
{
    QStringList lines;
    for (const char* key : clipboardKeys) {
        const auto found = values.find(key);
        // Key and value are joined by a colon without a space, for example "PaintFrames:412".
        lines << QString::fromLatin1(key) + QLatin1Char(':') +
                     QString::fromStdString(found == values.end() ? "-" : found->second);
    }
    // Joining leaves no newline after the last value, so splitting the text again gives exactly
    // one element per key.
    return lines.join(QLatin1Char('\n'));
}

// A missing label gives a text that names it instead of a null dereference, so a renamed label
// fails the comparison with a readable message and the other labels are still checked.
QString labelText(const StatsWindow& window, const std::string& name)
{
    const auto* label = window.findChild<QLabel*>(QString::fromStdString(name));
    return label ? label->text()
                 : QStringLiteral("<no label %1>").arg(QString::fromStdString(name));
}

// The values are picked to show the rounding to one decimal: 3.04 gives 3.0, 11.96 carries over to
// 12.0, and the whole number 7 still reads 7.0. 4.35 gives 4.3 because the nearest double lies
// just below 4.35.
PaintStats paintRecord()
{
    PaintStats s;
    s.frames = 412;
    s.mapAvgMs = 3.04;
    s.mapMaxMs = 11.96;
    s.trackAvgMs = 1.24;
    s.trackMaxMs = 7;
    s.totalAvgMs = 4.35;
    s.totalMaxMs = 18.44;
    return s;
}

// Only the validity flag varies. The interval of 18.23 is filled in either way, so a "-" in the
// window must come from the flag and not from a missing number.
PipelineStats pipelineRecord(bool weatherValid)
{
    PipelineStats s;
    s.snapshotTracks = 2315;
    s.snapshotAlerts = 4;
    s.genAvgMs = 6;
    s.genMaxMs = 31;
    s.inputPacketsPerSec = 12.4;
    s.inputKBytesPerSec = 3.44;
    s.videoRadialsPerSec = 249.7;
    s.weatherSecondsPerPicture = 18.23;
    s.weatherIntervalValid = weatherValid;
    s.weatherVectors = 640;
    return s;
}

// The window counts run from 1 to 6 and the totals differ from them and from each other, so two
// fields swapped in the window show up as a wrong text. The flag covers the build time and both
// delays, whose values stay set even when it is false.
DropStats dropRecord(bool valid)
{
    DropStats s;
    s.snapshotsWindow = 1;
    s.snapshotsTotal = 17;
    s.weatherWindow = 2;
    s.weatherTotal = 18;
    s.weatherEmptyWindow = 3;
    s.weatherEmptyTotal = 19;
    s.weatherNonRadarWindow = 4;
    s.weatherNonRadarTotal = 20;
    s.videoBatchesWindow = 5;
    s.videoBatchesTotal = 21;
    s.videoCirclesWindow = 6;
    // Larger than a 32-bit integer can hold, so a narrowing anywhere on the way to the label or
    // the clipboard changes the digits.
    s.videoCirclesTotal = 9000000000LL;
    s.weatherBuildAvgMs = 40.06;
    s.weatherBuildMaxMs = 95.54;
    s.weatherBuildValid = valid;
    // The two delays sit on either side of a rounding step: 12.5 is shown as 13 and 12.49 as 12.
    s.videoDelayMaxMs = 12.5;
    s.videoDelayValid = valid;
    s.weatherDelayMaxMs = 12.49;
    s.weatherDelayValid = valid;
    return s;
}

// Each time label reads average, then maximum. The clipboard lines below carry the same rounded
// numbers split over two keys and without the unit.
const Texts paintLabels = {{"lblPaintFrames", "412"},
                           {"lblPaintMap", "3.0 / 12.0 ms"},
                           {"lblPaintTrack", "1.2 / 7.0 ms"},
                           {"lblPaintTotal", "4.3 / 18.4 ms"}};
const Texts paintLines = {{"PaintFrames", "412"},     {"PaintMapAvgMs", "3.0"},
                          {"PaintMapMaxMs", "12.0"},  {"PaintTrackAvgMs", "1.2"},
                          {"PaintTrackMaxMs", "7.0"}, {"PaintTotalAvgMs", "4.3"},
                          {"PaintTotalMaxMs", "18.4"}};
// lblPipeWeather is left out on purpose: without a valid interval the whole label reads "-",
// vector count included. The cases with a valid interval add it through merged().
const Texts pipelineLabels = {{"lblPipeSnapshot", "2315 / 4"},
                              {"lblPipeGen", "6 / 31 ms"},
                              {"lblPipeUdp", "12/s, 3.4 KB/s"},
                              {"lblPipeVideo", "250/s"}};
// Unlike the label, the clipboard keeps the vector count of 640 when the interval is invalid,
// because it has a line of its own. Only PipelineWeatherSecondsPerPicture falls back to "-".
const Texts pipelineLines = {{"PipelineSnapshotTracks", "2315"},
                             {"PipelineSnapshotAlerts", "4"},
                             {"PipelineGenAvgMs", "6"},
                             {"PipelineGenMaxMs", "31"},
                             {"PipelineInputPacketsPerSec", "12"},
                             {"PipelineInputKBytesPerSec", "3.4"},
                             {"PipelineVideoRadialsPerSec", "250"},
                             {"PipelineWeatherVectors", "640"}};
const Texts dropLabels = {
    {"lblDropSnapshots", "1 / 17"},    {"lblDropWeather", "2 / 18"},
    {"lblDropWeatherEmpty", "3 / 19"}, {"lblDropWeatherNonRadar", "4 / 20"},
    {"lblDropVideoBatches", "5 / 21"}, {"lblDropVideoCircles", "6 / 9000000000"}};
// The weather build and delay keys are absent, so these lines fit a record whose flags are false.
// The valid case adds the four missing values.
const Texts dropLines = {
    {"DropSnapshotsWindow", "1"},       {"DropSnapshotsTotal", "17"},
    {"DropWeatherWindow", "2"},         {"DropWeatherTotal", "18"},
    {"DropWeatherEmptyWindow", "3"},    {"DropWeatherEmptyTotal", "19"},
    {"DropWeatherNonRadarWindow", "4"}, {"DropWeatherNonRadarTotal", "20"},
    {"DropVideoBatchesWindow", "5"},    {"DropVideoBatchesTotal", "21"},
    {"DropVideoCirclesWindow", "6"},    {"DropVideoCirclesTotal", "9000000000"}};

// Insertion keeps the first value of a key that occurs twice, so a later part can add entries but
// not override earlier ones. The callers therefore start from tables that lack the optional
// values.
Texts merged(std::initializer_list<Texts> parts)
{
    Texts all;
    for (const Texts& part : parts)
        all.insert(part.begin(), part.end());
    return all;
}

// One row of the table: what is fed into a fresh window, and the complete state expected
// afterwards. Since unnamed entries must read "-", a row also proves that a record leaves the
// other fields alone.
struct GoldenCase
{
    // Also becomes the last part of the test's name, so it must be unique in the table and use
    // just letters, digits and underscores, as GoogleTest requires.
    const char* name;
    std::function<void(StatsWindow&)> feed;
    Texts labels; // value labels not named here read "-"
    Texts lines;  // clipboard values not named here read "-"
};

// GoogleTest finds this through the argument's namespace and prints the case name in failures,
// instead of the raw bytes of the struct.
void PrintTo(const GoldenCase& c, std::ostream* out)
{
    *out << c.name;
}

class StatsWindowGolden : public ::testing::TestWithParam<GoldenCase>
{
};

TEST_P(StatsWindowGolden, LabelsAndClipboard)
{
    const GoldenCase& c = GetParam();
    StatsWindow window;
    c.feed(window);

    // Walks all the labels, not just those the case names, so a value that appears where none is
    // expected fails too.
    for (const char* name : valueLabels) {
        const auto found = c.labels.find(name);
        EXPECT_EQ(labelText(window, name),
                  QString::fromStdString(found == c.labels.end() ? "-" : found->second))
            << name;
    }
    EXPECT_EQ(window.clipboardText(), clipboardWith(c.lines));
    // The literal 32 guards the format independently of clipboardKeys: if a key vanished from both
    // the window and that list, the comparison above would still pass.
    EXPECT_EQ(window.clipboardText().split(QLatin1Char('\n')).size(), 32);

    // The copy button puts exactly that text on the clipboard proper.
    QGuiApplication::clipboard()->clear();
    // The clipboard was emptied just before, so text left by an earlier case cannot satisfy the
    // comparison below.
    QTest::mouseClick(window.findChild<QToolButton*>(QStringLiteral("btnCopy")), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(QClipboard::Clipboard), clipboardWith(c.lines));

    const QString updated = labelText(window, "lblUpdated");
    // An empty line table marks the case without a record. The other cases have a time of day that
    // varies, so just its pattern is checked.
    if (c.lines.empty())
        EXPECT_EQ(updated, QStringLiteral("Last update: -"));
    else
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^Last update: \\d\\d:\\d\\d:\\d\\d$"))
                        .match(updated)
                        .hasMatch())
            << updated.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Records, StatsWindowGolden,
    ::testing::Values(
        GoldenCase{"NoRecordYet", [](StatsWindow&) {}, {}, {}},
        GoldenCase{"PaintOnly", [](StatsWindow& w) { w.showPaintStats(paintRecord()); },
                   paintLabels, paintLines},
        GoldenCase{"PipelineWithoutWeatherInterval",
                   [](StatsWindow& w) { w.showPipelineStats(pipelineRecord(false)); },
                   pipelineLabels, pipelineLines},
        GoldenCase{"PipelineWithWeatherInterval",
                   [](StatsWindow& w) { w.showPipelineStats(pipelineRecord(true)); },
                   merged({pipelineLabels, {{"lblPipeWeather", "18.2 s, 640"}}}),
                   merged({pipelineLines, {{"PipelineWeatherSecondsPerPicture", "18.2"}}})},
        GoldenCase{"DropsWithInvalidBuildAndDelays",
                   [](StatsWindow& w) { w.showDropStats(dropRecord(false)); }, dropLabels,
                   dropLines},
        GoldenCase{"DropsAllValid", [](StatsWindow& w) { w.showDropStats(dropRecord(true)); },
                   merged({dropLabels,
                           {{"lblWeatherBuild", "40.1 / 95.5 ms"},
                            {"lblVideoDelay", "13 ms"},
                            {"lblWeatherDelay", "12 ms"}}}),
                   merged({dropLines,
                           {{"WeatherBuildAvgMs", "40.1"},
                            {"WeatherBuildMaxMs", "95.5"},
                            {"VideoDelayMaxMs", "13"},
                            {"WeatherDelayMaxMs", "12"}}})},
        // Each slot rewrites only its own labels, and a flag follows the latest record.
        GoldenCase{
            "AllKindsThenDropsTurnInvalid",
            [](StatsWindow& w) {
                w.showPaintStats(paintRecord());
                w.showDropStats(dropRecord(true));
                w.showPipelineStats(pipelineRecord(true));
                // The second drop record has the same counters but false flags, so the build and
                // delay texts set by the first must go back to "-". The weather interval stays at
                // 18.2 s, since it belongs to the pipeline record.
                w.showDropStats(dropRecord(false));
            },
            merged({paintLabels, pipelineLabels, dropLabels, {{"lblPipeWeather", "18.2 s, 640"}}}),
            merged({paintLines,
                    pipelineLines,
                    dropLines,
                    {{"PipelineWeatherSecondsPerPicture", "18.2"}}})}),
    [](const auto& info) { return std::string(info.param.name); });

struct DelayCase
{
    double ms;
    const char* label;
    const char* line;
};

void PrintTo(const DelayCase& c, std::ostream* out)
{
    *out << c.ms << " ms";
}

class StatsWindowDelayRounding : public ::testing::TestWithParam<DelayCase>
{
};

// Delays go to the nearest whole millisecond, halves away from zero, in the
// label and the clipboard alike.
TEST_P(StatsWindowDelayRounding, NearestWholeMillisecond)
{
    const DelayCase& c = GetParam();
    StatsWindow window;
    DropStats stats;
    stats.videoDelayValid = stats.weatherDelayValid = true;
    // Both delays get the same input, so the two labels and the two lines must agree on one
    // rounding.
    stats.videoDelayMaxMs = stats.weatherDelayMaxMs = c.ms;
    window.showDropStats(stats);
    EXPECT_EQ(labelText(window, "lblVideoDelay"), QString::fromLatin1(c.label));
    EXPECT_EQ(labelText(window, "lblWeatherDelay"), QString::fromLatin1(c.label));
    const QStringList lines = window.clipboardText().split(QLatin1Char('\n'));
    // value() returns an empty string for an index out of range, so a text that is too short fails
    // here rather than stopping the program.
    EXPECT_EQ(lines.value(30), QStringLiteral("VideoDelayMaxMs:") + QLatin1String(c.line));
    EXPECT_EQ(lines.value(31), QStringLiteral("WeatherDelayMaxMs:") + QLatin1String(c.line));
}

INSTANTIATE_TEST_SUITE_P(Delays, StatsWindowDelayRounding,
                         ::testing::Values(DelayCase{12.5, "13 ms", "13"},
                                           DelayCase{12.49, "12 ms", "12"},
                                           DelayCase{0.5, "1 ms", "1"}, DelayCase{2.5, "3 ms", "3"},
                                           DelayCase{-2.5, "-3 ms", "-3"},
                                           DelayCase{0, "0 ms", "0"},
                                           DelayCase{86400000.4, "86400000 ms", "86400000"}));

TEST(StatsWindow, RatesWithoutDecimalsAndKilobytesWithOne)
{
    StatsWindow window;
    PipelineStats stats;
    stats.inputPacketsPerSec = 249.7;
    stats.inputKBytesPerSec = 1023.96;
    stats.videoRadialsPerSec = 0.4;
    window.showPipelineStats(stats);
    EXPECT_EQ(labelText(window, "lblPipeUdp"), QStringLiteral("250/s, 1024.0 KB/s"));
    EXPECT_EQ(labelText(window, "lblPipeVideo"), QStringLiteral("0/s"));
}

// The labels are read straight after the second show(), with no event processing in between, so a
// refresh that waits for a timer or a queued call would fail.
TEST(StatsWindow, RecordsWhileHiddenShowAtOnce)
{
    StatsWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.hide();

    window.showPaintStats(paintRecord());
    window.showDropStats(dropRecord(true));
    window.show();
    EXPECT_EQ(labelText(window, "lblPaintFrames"), QStringLiteral("412"));
    EXPECT_EQ(labelText(window, "lblVideoDelay"), QStringLiteral("13 ms"));
    EXPECT_NE(labelText(window, "lblUpdated"), QStringLiteral("Last update: -"));
}

TEST(StatsWindow, GeometryComesBackInANewWindow)
{
    const QRect placed(137, 91, 380, 700);
    {
        // The inner block destroys the first window before the second is built, so the position
        // can only reach the new one through something stored outside the object.
        StatsWindow window;
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.setGeometry(placed);
        window.hide();
    }
    StatsWindow again;
    again.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
    // geometry() leaves out the window frame, just as setGeometry() does, so the two rectangles
    // can be compared directly.
    EXPECT_EQ(again.geometry(), placed);
}

TEST(StatsWindow, FormTexts)
{
    StatsWindow window;
    EXPECT_EQ(window.objectName(), QStringLiteral("StatsWindow"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Statistics"));
    EXPECT_FALSE(window.windowFlags() & Qt::WindowContextHelpButtonHint);
    const auto* copy = window.findChild<QToolButton*>(QStringLiteral("btnCopy"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->toolTip(), QStringLiteral("Copy to clipboard"));
    EXPECT_TRUE(copy->autoRaise());
    // An icon whose image cannot be loaded yields a null pixmap, so this checks that there is
    // something to draw and not merely that an icon was set.
    EXPECT_FALSE(copy->icon().pixmap(QSize(16, 16)).isNull());
    const auto* title = window.findChild<QLabel*>(QStringLiteral("lblTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->font().bold());
    // The expected size is relative to the application's font for this kind of widget, so it holds
    // whatever the platform's default is: 9 points there means 11 here.
    EXPECT_DOUBLE_EQ(title->font().pointSizeF(), QApplication::font(title).pointSizeF() + 2);
    const auto* heading = window.findChild<QLabel*>(QStringLiteral("lblSectionDelay"));
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->text(), QStringLiteral("Delay (60 s window)"));
    EXPECT_TRUE(heading->font().bold());
}

} // namespace
