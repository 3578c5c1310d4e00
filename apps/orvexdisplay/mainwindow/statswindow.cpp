/*
 * Formats three statistics records for labels and for the clipboard. Each show slot keeps a copy
 * of its record, sets its flag, rewrites its labels and stamps the update time; clipboardText()
 * later walks a table of key, record kind and formatter over the kept copies. Both outputs share
 * the small formatting helpers, in which a null QString means "no value" and becomes a dash only
 * at the end. The number of decimals is given separately in the slots and in the table, so a
 * change has to be made in both.
 */
#include "statswindow.h"

#include "ui_statswindow.h"

#include <QApplication>
#include <QClipboard>
#include <QTime>

#include <cmath>

namespace {

QString integer(qint64 value)
{
    return QString::number(value);
}

QString fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

// Halves away from zero; values too large for an integer keep their own form.
QString nearest(double value)
{
    // llround() has no defined result for NaN, infinity or values outside the 64-bit range, which
    // ends near 9.22e18; those go through fixed() instead. 12.5 becomes 13 and -12.5 becomes -13.
    if (!std::isfinite(value) || std::fabs(value) >= 9.0e18)
        return fixed(value, 0);
    return QString::number(std::llround(value));
}

// The unit follows the second value only: "1.2", "3.4" and " ms" give "1.2 / 3.4 ms". The
// three-argument arg() fills its places in one pass, so a percent sign inside a value is not taken
// for a place.
QString pair(const QString& first, const QString& second, const char* unit = "")
{
    return QStringLiteral("%1 / %2%3").arg(first, second, QLatin1String(unit));
}

enum class Kind
{
    Paint,
    Pipeline,
    Drop
};

// Holds references, not copies: it is built for one clipboardText() call and must not outlive the
// window's records.
struct Records
{
    const PaintStats& paint;
    const PipelineStats& pipeline;
    const DropStats& drop;
};

// One clipboard line: its key, the record it needs, and its value; a null
// value stands for a guard flag that is false.
struct ClipboardLine
{
    const char* key;
    Kind kind;
    // The table's lambdas capture nothing, which lets them convert to this plain function pointer;
    // whatever a line needs has to come in through Records.
    QString (*value)(const Records&);
};

// Returns a null string, not an empty one, for an invalid value, because orNoValue() tests
// isNull(). The text is built before the call even when valid is false, so the formatting must
// cope with whatever an invalid field holds.
QString guarded(bool valid, const QString& text)
{
    return valid ? text : QString();
}

// clang-format off
const ClipboardLine clipboardLines[] = {
    {"PaintFrames", Kind::Paint, [](const Records& r) { return integer(r.paint.frames); }},
    {"PaintMapAvgMs", Kind::Paint, [](const Records& r) { return fixed(r.paint.mapAvgMs, 1); }},
    {"PaintMapMaxMs", Kind::Paint, [](const Records& r) { return fixed(r.paint.mapMaxMs, 1); }},
    {"PaintTrackAvgMs", Kind::Paint, [](const Records& r) { return fixed(r.paint.trackAvgMs, 1); }},
    {"PaintTrackMaxMs", Kind::Paint, [](const Records& r) { return fixed(r.paint.trackMaxMs, 1); }},
    {"PaintTotalAvgMs", Kind::Paint, [](const Records& r) { return fixed(r.paint.totalAvgMs, 1); }},
    {"PaintTotalMaxMs", Kind::Paint, [](const Records& r) { return fixed(r.paint.totalMaxMs, 1); }},
    {"PipelineSnapshotTracks", Kind::Pipeline, [](const Records& r) { return integer(r.pipeline.snapshotTracks); }},
    {"PipelineSnapshotAlerts", Kind::Pipeline, [](const Records& r) { return integer(r.pipeline.snapshotAlerts); }},
    {"PipelineGenAvgMs", Kind::Pipeline, [](const Records& r) { return integer(r.pipeline.genAvgMs); }},
    {"PipelineGenMaxMs", Kind::Pipeline, [](const Records& r) { return integer(r.pipeline.genMaxMs); }},
    {"PipelineInputPacketsPerSec", Kind::Pipeline, [](const Records& r) { return fixed(r.pipeline.inputPacketsPerSec, 0); }},
    {"PipelineInputKBytesPerSec", Kind::Pipeline, [](const Records& r) { return fixed(r.pipeline.inputKBytesPerSec, 1); }},
    {"PipelineVideoRadialsPerSec", Kind::Pipeline, [](const Records& r) { return fixed(r.pipeline.videoRadialsPerSec, 0); }},
    {"PipelineWeatherSecondsPerPicture", Kind::Pipeline, [](const Records& r) {
         return guarded(r.pipeline.weatherIntervalValid, fixed(r.pipeline.weatherSecondsPerPicture, 1)); }},
    {"PipelineWeatherVectors", Kind::Pipeline, [](const Records& r) { return integer(r.pipeline.weatherVectors); }},
    {"DropSnapshotsWindow", Kind::Drop, [](const Records& r) { return integer(r.drop.snapshotsWindow); }},
    {"DropSnapshotsTotal", Kind::Drop, [](const Records& r) { return integer(r.drop.snapshotsTotal); }},
    {"DropWeatherWindow", Kind::Drop, [](const Records& r) { return integer(r.drop.weatherWindow); }},
    {"DropWeatherTotal", Kind::Drop, [](const Records& r) { return integer(r.drop.weatherTotal); }},
    {"DropWeatherEmptyWindow", Kind::Drop, [](const Records& r) { return integer(r.drop.weatherEmptyWindow); }},
    {"DropWeatherEmptyTotal", Kind::Drop, [](const Records& r) { return integer(r.drop.weatherEmptyTotal); }},
    {"DropWeatherNonRadarWindow", Kind::Drop, [](const Records& r) { return integer(r.drop.weatherNonRadarWindow); }},
    {"DropWeatherNonRadarTotal", Kind::Drop, [](const Records& r) { return integer(r.drop.weatherNonRadarTotal); }},
    {"DropVideoBatchesWindow", Kind::Drop, [](const Records& r) { return integer(r.drop.videoBatchesWindow); }},
    {"DropVideoBatchesTotal", Kind::Drop, [](const Records& r) { return integer(r.drop.videoBatchesTotal); }},
    {"DropVideoCirclesWindow", Kind::Drop, [](const Records& r) { return integer(r.drop.videoCirclesWindow); }},
    {"DropVideoCirclesTotal", Kind::Drop, [](const Records& r) { return integer(r.drop.videoCirclesTotal); }},
    {"WeatherBuildAvgMs", Kind::Drop, [](const Records& r) {
         return guarded(r.drop.weatherBuildValid, fixed(r.drop.weatherBuildAvgMs, 1)); }},
    {"WeatherBuildMaxMs", Kind::Drop, [](const Records& r) {
         return guarded(r.drop.weatherBuildValid, fixed(r.drop.weatherBuildMaxMs, 1)); }},
    {"VideoDelayMaxMs", Kind::Drop, [](const Records& r) {
         return guarded(r.drop.videoDelayValid, nearest(r.drop.videoDelayMaxMs)); }},
    {"WeatherDelayMaxMs", Kind::Drop, [](const Records& r) {
         return guarded(r.drop.weatherDelayValid, nearest(r.drop.weatherDelayMaxMs)); }},
};
// clang-format on

const QString noValue = QStringLiteral("-");

// Only a null text becomes the dash; an empty but non-null one passes unchanged.
QString orNoValue(const QString& text)
{
    return text.isNull() ? noValue : text;
}

} // namespace

StatsWindow::StatsWindow(QWidget* parent)
    : ModelessWindow(parent), ui(std::make_unique<Ui::StatsWindow>())
{
    ui->setupUi(this);

    QFont titleFont = ui->lblTitle->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() + 2);
    titleFont.setWeight(QFont::Bold);
    ui->lblTitle->setFont(titleFont);

    // The headings take the application font in bold, so a font set on these labels in the form is
    // replaced, while the title above builds on its own label's font.
    QFont headingFont = QApplication::font();
    headingFont.setWeight(QFont::Bold);
    for (QLabel* heading : {ui->lblSectionPaint, ui->lblSectionPipeline, ui->lblSectionDrops,
                            ui->lblSectionWeather, ui->lblSectionDelay})
        heading->setFont(headingFont);

    connect(ui->btnCopy, &QToolButton::clicked, this, &StatsWindow::copyToClipboard);
}

// Defined here because the header only forward-declares Ui::StatsWindow, and unique_ptr needs the
// complete type to delete it.
StatsWindow::~StatsWindow() = default;

void StatsWindow::showPaintStats(PaintStats stats)
{
    // The copy and the flag serve clipboardText(), which may run long after this call; the labels
    // are written from the argument.
    paintStats = stats;
    hasPaintStats = true;
    ui->lblPaintFrames->setText(integer(stats.frames));
    ui->lblPaintMap->setText(pair(fixed(stats.mapAvgMs, 1), fixed(stats.mapMaxMs, 1), " ms"));
    ui->lblPaintTrack->setText(pair(fixed(stats.trackAvgMs, 1), fixed(stats.trackMaxMs, 1), " ms"));
    ui->lblPaintTotal->setText(pair(fixed(stats.totalAvgMs, 1), fixed(stats.totalMaxMs, 1), " ms"));
    showUpdateTime();
}

void StatsWindow::showPipelineStats(PipelineStats stats)
{
    pipelineStats = stats;
    hasPipelineStats = true;
    ui->lblPipeSnapshot->setText(
        pair(integer(stats.snapshotTracks), integer(stats.snapshotAlerts)));
    ui->lblPipeGen->setText(pair(integer(stats.genAvgMs), integer(stats.genMaxMs), " ms"));
    ui->lblPipeUdp->setText(
        QStringLiteral("%1/s, %2 KB/s")
            .arg(fixed(stats.inputPacketsPerSec, 0), fixed(stats.inputKBytesPerSec, 1)));
    ui->lblPipeVideo->setText(QStringLiteral("%1/s").arg(fixed(stats.videoRadialsPerSec, 0)));
    // One flag covers the whole text: without a valid interval the vector count is hidden too,
    // while the clipboard's PipelineWeatherVectors line still gives it. With 12.5 s and 300
    // vectors the label reads "12.5 s, 300".
    ui->lblPipeWeather->setText(orNoValue(
        guarded(stats.weatherIntervalValid, QStringLiteral("%1 s, %2")
                                                .arg(fixed(stats.weatherSecondsPerPicture, 1),
                                                     integer(stats.weatherVectors)))));
    showUpdateTime();
}

void StatsWindow::showDropStats(DropStats stats)
{
    dropStats = stats;
    hasDropStats = true;
    ui->lblDropSnapshots->setText(
        pair(integer(stats.snapshotsWindow), integer(stats.snapshotsTotal)));
    ui->lblDropWeather->setText(pair(integer(stats.weatherWindow), integer(stats.weatherTotal)));
    ui->lblDropWeatherEmpty->setText(
        pair(integer(stats.weatherEmptyWindow), integer(stats.weatherEmptyTotal)));
    ui->lblDropWeatherNonRadar->setText(
        pair(integer(stats.weatherNonRadarWindow), integer(stats.weatherNonRadarTotal)));
    ui->lblDropVideoBatches->setText(
        pair(integer(stats.videoBatchesWindow), integer(stats.videoBatchesTotal)));
    ui->lblDropVideoCircles->setText(
        pair(integer(stats.videoCirclesWindow), integer(stats.videoCirclesTotal)));
    // The guard wraps the joined pair, so an invalid build time shows a single dash, not one on
    // each side of the slash.
    ui->lblWeatherBuild->setText(orNoValue(
        guarded(stats.weatherBuildValid, pair(fixed(stats.weatherBuildAvgMs, 1),
                                              fixed(stats.weatherBuildMaxMs, 1), " ms"))));
    ui->lblVideoDelay->setText(orNoValue(guarded(
        stats.videoDelayValid, QStringLiteral("%1 ms").arg(nearest(stats.videoDelayMaxMs)))));
    ui->lblWeatherDelay->setText(orNoValue(guarded(
        stats.weatherDelayValid, QStringLiteral("%1 ms").arg(nearest(stats.weatherDelayMaxMs)))));
    showUpdateTime();
}

void StatsWindow::showUpdateTime()
{
    // One stamp serves all three records: it tells when the latest of them arrived, not how old
    // the others are.
    ui->lblUpdated->setText(
        tr("Last update: %1").arg(QTime::currentTime().toString(QStringLiteral("hh:mm:ss"))));
}

QString StatsWindow::clipboardText() const
{
    const Records records{paintStats, pipelineStats, dropStats};
    QStringList lines;
    for (const ClipboardLine& line : clipboardLines) {
        const bool has = line.kind == Kind::Paint      ? hasPaintStats
                         : line.kind == Kind::Pipeline ? hasPipelineStats
                                                       : hasDropStats;
        // Two ways lead to the dash: the record was never received, and then its formatter is not
        // called, or the formatter returned null because of a guard flag. A count of 0 in a
        // received record stays a number, as in "PaintFrames:0".
        const QString value = has ? orNoValue(line.value(records)) : noValue;
        lines << QLatin1String(line.key) + QLatin1Char(':') + value;
    }
    return lines.join(QLatin1Char('\n'));
}

void StatsWindow::copyToClipboard()
{
    // Clipboard mode is the ordinary copy-and-paste buffer, not the mouse selection that some
    // platforms keep beside it.
    QGuiApplication::clipboard()->setText(clipboardText(), QClipboard::Clipboard);
}
