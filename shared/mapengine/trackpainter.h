#pragma once

#include <QImage>
#include <QLineF>
#include <QList>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QTransform>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// The pixels of a trail dot within the window: first and last column and row.
struct TrailDot
{
    qint16 left = 0;
    qint16 top = 0;
    qint16 right = -1;
    qint16 bottom = -1;
};

// An image's pixels as the bands blend them themselves, looked up once per item
// rather than in every band it crosses; no pixels when a painter draws it.
struct FrameBlit
{
    static constexpr int largest = 0xffff; // pixels wide or high
    const uchar* bits = nullptr;
    int stride = 0;
    quint16 width = 0;
    quint16 height = 0;
};

// One track as the track layer draws it in a frame, worked out once in window
// pixels so that several painters can draw it, each into its own band of rows.
// Drawn in this order: trail, speed vector, label with its leader, symbol.
struct TrackFrameItem
{
    const QPointF* trail = nullptr; // map plane; null when no trail is drawn
    qsizetype trailDots = 0;
    double trailTop = 0; // rows the trail's dots lie in, window pixels
    double trailBottom = 0;
    // The trail's dots worked out for the frame's window, drawn in place of
    // `trail` when set: the bands then transform nothing.
    const TrailDot* dots = nullptr;
    qsizetype dotCount = 0;
    bool dotsInRowOrder = false;   // each dot's rows at or below the last one's
    const QLineF* lines = nullptr; // the speed vector, window pixels
    qsizetype lineCount = 0;
    double linesTop = 0; // rows the vector's lines reach, window pixels
    double linesBottom = 0;
    const QImage* label = nullptr; // null when no label is drawn
    QPoint labelAt;
    int labelBottom = 0; // the row below the label's image
    QPointF at;          // the track in the window, where the leader starts
    QPoint leaderEnd;    // from `at`
    bool leader = false;
    const QImage* symbol = nullptr;
    QPointF symbolOrigin;
    QPoint symbolOffset;  // from symbolOrigin
    double symbolTop = 0; // rows of the symbol's image, window pixels
    double symbolBottom = 0;
    // Set by TrackFrame::measure() from `label` and `symbol`; a label's may be
    // given beforehand, from where its image's pixels are known.
    FrameBlit labelBlit;
    FrameBlit symbolBlit;
};

// The rows an item may write, first to last, its painters' overreach included.
struct TrackFrameRows
{
    int first = 0;
    int last = -1;
};

// Everything of a frame the bands need; only read while they draw.
struct TrackFrame
{
    std::vector<TrackFrameItem> items;
    std::vector<TrackFrameRows> rows; // of each item, set by measure()
    std::vector<TrailDot> dots;       // where the items' `dots` point
    QTransform view;                  // map plane to window, for the trail dots
    QSize dotWindow;                  // the window the items' `dots` were worked out for
    quint32 trailPixel = 0;           // an opaque colour
    int trailWidth = 1;
    quint32 vectorPixel = 0; // speed vectors and leaders, an opaque colour
    double vectorWidth = 1;
    QPainter::RenderHints hints;

    void clear()
    {
        items.clear();
        rows.clear();
    }
    // Notes the rows item `i` reaches and how its images are drawn, once it is
    // complete and its images are as they will be drawn.
    void measure(size_t i);
};

// The pixels a square-capped point of a wide pen covers: it is stroked as a
// line 1/63 pixel long, a square of the pen's width, one sixty-third wider,
// whose pixel centres decide. Filling them as a whole rectangle gives the same
// dot without the stroker. `p` must lie within a million pixels of the window.
QRect trailDot(const QPointF& p, int width);

// Works out the pixels of the square dots a wide pen draws for the points of
// the map plane in a window of the given size, at most 32767 pixels wide and
// high, into `out`, dropping those outside it; returns how many were kept.
// `top` and `bottom` become the lowest and highest window row of all points.
// Dots that lie in row order either way are kept top to bottom, and
// `inRowOrder` tells so.
qsizetype windowDots(const QPointF* points, qsizetype n, const QTransform& view, int penWidth,
                     QSize window, TrailDot* out, double& top, double& bottom, bool& inRowOrder);

// Writes the square dots a wide pen draws for each point of the map plane into
// the rows [top, bottom) of a 32-bit image, window row `top` at `bits`; the
// colour must be opaque.
void writeTrailDots(uchar* bits, qsizetype stride, int width, int top, int bottom,
                    const QPointF* dots, qsizetype n, const QTransform& view, quint32 pixel,
                    int penWidth);

// Writes lines as a square-capped pen of the width draws them without
// antialiasing (the pixels whose centres the pen's rectangle covers) into the
// rows [top, bottom) of a 32-bit image, window row `top` at `bits`; the colour
// must be opaque. Each row depends on the whole line only, not on the rows
// written, so that bands of one picture join without a seam.
void writeLines(uchar* bits, qsizetype stride, int width, int top, int bottom, const QLineF* lines,
                qsizetype n, quint32 pixel, double penWidth);

// Blends a premultiplied image with its corner at `at` over the rows
// [top, bottom) of a premultiplied 32-bit image, window row `top` at `bits`,
// byte for byte as a painter without clip or transform draws it there.
void blendImage(uchar* bits, qsizetype stride, int width, int top, int bottom, const QImage& image,
                QPoint at);

// A few threads that run the parts of one job at a time beside the calling
// thread, started with the first job that needs them. The hand-over uses the
// standard library's locks, which ThreadSanitizer follows.
class BandWorkers
{
public:
    BandWorkers() = default;
    BandWorkers(const BandWorkers&) = delete;
    BandWorkers& operator=(const BandWorkers&) = delete;
    ~BandWorkers();

    // Runs part(0, worker) … part(parts - 1, worker), the calling thread taking
    // its share, and returns when all are done. `worker` tells the threads
    // apart: 0 for the caller, 1 … workers() - 1 for the others, so that each
    // may keep things of its own between jobs.
    void run(int parts, const std::function<void(int part, int worker)>& part);
    // Starts such a job on the other threads alone and returns at once; the
    // job must stay alive until finish(), where the caller takes the parts
    // still left and waits for the rest. Nothing else may run in between.
    void start(int parts, const std::function<void(int part, int worker)>& part);
    void finish();
    // The threads a job may use, the caller included.
    static int workers();
    // How many of the other threads the last job done could use took no part
    // of it, too slow to start, as when the processors are busy with other
    // programs; 0 before any job.
    int missed() const { return m_missed; }

private:
    void work(int worker);
    // Takes and runs parts until none is left; true when it ran the last one.
    bool runParts(int worker);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::vector<std::thread> m_threads;
    const std::function<void(int, int)>* m_part = nullptr;
    int m_parts = 0;
    int m_next = 0;     // the next part to take
    int m_finished = 0; // parts done
    quint64 m_job = 0;  // counts jobs, so that a worker takes each once
    int m_joined = 0;   // other threads that took a part of the job
    int m_helpers = 0;  // other threads the job may use
    bool m_stop = false;
    bool m_started = false; // only touched by the calling thread
    int m_missed = 0;       // only touched by the calling thread
};

// Draws the frame into a 32-bit image at pixel ratio 1 as a painter without clip
// or transform would, in horizontal bands drawn at the same time by the workers
// and the calling thread.
void paintTrackFrame(QImage& target, const TrackFrame& frame, BandWorkers& workers);
