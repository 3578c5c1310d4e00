#pragma once

#include "maplayer.h"
#include "snapshot.h"
#include "symbolicon.h"
#include "trackpainter.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QLineF>
#include <QObject>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <QSharedPointer>
#include <QStringList>
#include <QTextLayout>
#include <QTransform>
#include <QVector>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

class Projector;

// One laid-out line of a track label.
struct LabelLine
{
    double width = 0; // of its text in the label font
    double y = 0;     // from the label's top: line index × line spacing
    bool alert = false;
};

struct LabelWorkspace;

// What a label's lines are made of: while none of it changes, the lines stay
// the same and need not be built again.
struct LabelSource
{
    quint64 settings = 0; // generation of the label item flags
    QString alertText;
    int id = 0;
    QString icaoAddressText;
    QString callsign;
    bool coasting = false;
    QString mode3AText;
    bool mode3AValid = false;
    int altitude = 0;
    bool altitudeValid = false;
    int verticalTrend = 0;
    int selectedAltitude = 0;
    bool selectedAltitudeValid = false;
    double groundSpeed = 0;
    bool groundSpeedValid = false;
    int verticalRate = 0;
    bool verticalRateValid = false;
    double heading = 0;
    bool headingValid = false;
};

// A track's label as laid out when its lines last changed, and as drawn: the
// background and lines rendered once into an image that every paint blits.
struct LabelCacheEntry
{
    QStringList lines;
    QList<LabelLine> texts;
    QSize size;
    LabelSource source;

    // Held only while the track is drawn; off-screen tracks keep just their lines.
    QImage image;
    quint64 imageStyle = 0; // label style generation the image was drawn with
    QSize imageSize;        // of the image, empty while it is null
    double imageRatio = 0;  // the image's device pixel ratio
    // The image's pixels while imageSize is not empty, kept so that a frame
    // reads the image's own data only where it changes.
    const uchar* imageBits = nullptr;
    qsizetype imageStride = 0;
    bool imageSelected = false;
    // Lines whose text changed since the image was drawn, one bit each; all bits
    // when the label's size or line count changed.
    quint32 changedLines = 0;
    quint64 lastPaint = 0; // the paint that last drew the label
    // Where the label was last drawn, about its track, and the paint that drew it there.
    QRect rect;
    quint64 rectPaint = 0;
    // The rows of line `aboveLine` as they were before it was last redrawn alone:
    // background and the lines above it. While only that line changes, they are
    // put back instead of laying out and drawing its neighbours again. Rows of
    // plain background are marked in `aboveFill` (bit per row) and not kept.
    int aboveLine = -1;
    quint64 aboveFill = 0;
    std::vector<quint32> aboveRows;
};

// The track layer: symbols, trails, speed vectors and labels of the latest
// snapshot, drawn over the map by the canvas with the canvas's painter. Holds the
// presentation settings, the selection, dragged label offsets and the caches
// that keep a repaint of thousands of tracks cheap.
class GeoTrackDisplay : public MapLayer
{
    Q_OBJECT

public:
    GeoTrackDisplay();
    ~GeoTrackDisplay() override;

    // Starts working out the frame of this view into `target` on other threads,
    // for the canvas to call before it paints the layers below; the paint that
    // follows into the same image with the same view takes it up. Anything
    // changed in between, and the paint works the frame out afresh.
    void prepareFrame(const MapView& view, QImage& target);

    // The map layer contract: drawn above every layer of the compositor.
    void paintLayer(QPainter* painter, const MapView& view) override;

    // A label has at most an alert line and four item lines.
    static constexpr int maxLabelLines = 5;

    // The lines of a track's label with the current item flags, alert line first.
    QStringList labelLines(const SnapshotTrack& track) const;

    bool isTargetTypeSymbol() const { return m_targetTypeSymbol; }
    bool isSensorTypeSymbol() const { return !m_targetTypeSymbol; }
    QColor symbolColor() const { return m_symbolColor; }
    int symbolSize() const { return m_symbolSize; }
    QFont labelFont() const { return m_labelFont; }
    QColor labelColor() const { return m_labelPen.color(); }
    QColor labelSelectedColor() const { return m_selectedPen.color(); }
    QColor labelAlertColor() const { return m_alertPen.color(); }
    QColor labelBackgroundColor() const { return m_labelBackgroundColor; }
    int labelOffsetX() const { return m_labelOffset.x(); }
    int labelOffsetY() const { return m_labelOffset.y(); }
    // Distance of the global label offset from the symbol, pixels.
    double labelOffsetDistance() const;
    // Direction of the global label offset, degrees clockwise from up, in [0, 360).
    double labelOffsetAngle() const;
    bool isLabelShown() const { return m_showLabel; }
    bool isAlertIndicatorShown() const { return m_showAlertIndicator; }
    bool isTrackNumShown() const { return m_showTrackNum; }
    bool isCallsignShown() const { return m_showCallsign; }
    bool isIcaoAddrShown() const { return m_showIcaoAddr; }
    bool isSquawkShown() const { return m_showSquawk; }
    bool isLevelShown() const { return m_showLevel; }
    bool isSelectedAltitudeShown() const { return m_showSelectedAltitude; }
    bool isVerticalRateShown() const { return m_showVerticalRate; }
    bool isGroundSpeedShown() const { return m_showGroundSpeed; }
    bool isHeadingShown() const { return m_showHeading; }
    bool isBackgroundShown() const { return m_showBackground; }
    bool isTrailShown() const { return m_showTrail; }
    int trailDots() const { return m_trailDots; }
    bool isVectorShown() const { return m_showVector; }
    bool isVectorTimeMode() const { return m_vectorTimeMode; }
    int vectorRange() const { return m_vectorRange; }
    bool isVectorTicksShown() const { return m_showVectorTicks; }
    quint64 selectedTrackId() const { return m_selectedTrackId; }

    // Changes the label font and drops every prepared label.
    void setLabelFont(const QFont& font);

    // The projection of the map plane, not owned. With it a speed vector ends
    // where the track will be, projected; without it the plane is taken as
    // true to scale.
    void setProjector(const Projector* projector)
    {
        dropPreparedFrame();
        m_projector = projector;
    }

    // Keeps the snapshot to draw and forgets label offsets and prepared labels
    // of tracks that are no longer in it.
    void setSnapshot(QSharedPointer<Snapshot> snapshot);
    // Draws every track inside the window; the painter carries the canvas's view.
    void paint(QPainter* painter);

    // Serial of the first track whose symbol covers the window point, else 0.
    quint64 symbolAt(const QTransform& transform, int x, int y) const;
    // Serial of the first track whose last drawn label covers the window point, else 0.
    quint64 labelAt(const QTransform& transform, int x, int y) const;
    bool containsTrack(quint64 serial) const;
    // The plane position of the selected track, when it is in the snapshot.
    bool selectedTrackPosition(QPointF& position) const;
    bool hasOwnLabelOffset(quint64 serial) const { return m_trackLabelOffsets.contains(serial); }
    // The track's own label offset, else the global one.
    QPoint labelOffsetFor(quint64 serial) const;
    void setTrackLabelOffset(quint64 serial, int x, int y);

public slots:
    void setTargetTypeSymbol(bool yes);
    void setSensorTypeSymbol(bool yes);
    void setSymbolColor(QColor color);
    void setSymbolSize(int size);
    void setLabelColor(QColor color);
    void setLabelSelectedColor(QColor color);
    void setLabelAlertColor(QColor color);
    void setLabelBackgroundColor(QColor color);
    void setLabelOffset(int x, int y);
    // Offset by distance and direction (degrees clockwise from up).
    void setLabelOffset(double offset, double angle);
    void showLabel(bool show);
    void showAlertIndicator(bool show);
    void showTrackNum(bool show);
    void showCallsign(bool show);
    void showIcaoAddr(bool show);
    void showSquawk(bool show);
    void showLevel(bool show);
    void showSelectedAltitude(bool show);
    void showVerticalRate(bool show);
    void showGroundSpeed(bool show);
    void showHeading(bool show);
    void showBackground(bool show);
    void showTrail(bool show);
    void showVector(bool show);
    void showVectorTicks(bool show);
    // Limited to 1 … 512.
    void setTrailDots(int dots);
    void setVectorTimeMode(bool timeMode);
    // Limited to 1 … 20.
    void setVectorRange(int range);
    // Selects the track, or clears the selection when it is already selected.
    void setSelected(quint64 trackId);

signals:
    void polluted();

private:
    enum Symbol
    {
        Aircraft,
        Unknown,
        Psr,
        Ssr,
        ModeS,
        PsrSsr,
        PsrModeS,
        Adsb,
        Mlat,
        Smr,
        SymbolCount
    };

    void paintTrack(QPainter* painter, const SnapshotTrack& track, const QTransform& view,
                    double pixelRatio);
    struct ResolvedSymbol
    {
        const QImage* image = nullptr;
        QPoint offset;
        int height = 0;
        bool done = false;
    };

    // The view's resolution and rotation, and a new paint for the label
    // rectangles; false when there is nothing to draw.
    bool beginFrame(const QTransform& view);
    // The label metrics and workspaces for the painter's font; symbols made again.
    void setUpLabels(const QFont& font);
    QRectF cullRect(const QTransform& view, const QRect& window) const;
    // Whether a frame of the snapshot may be drawn in bands, given a painter
    // whose pixels may be written directly.
    bool bandsAllowed(const QTransform& view) const;
    // Starts the threads working the tracks inside the cull rectangle out
    // into m_frame; finishBands waits for them and has the frame drawn in
    // bands by several threads.
    void startItems(const QRectF& cull, const QTransform& view, const QSize& window);
    void finishBands(QPainter* painter, const QTransform& view);
    // Waits for a prepared frame and forgets it.
    void dropPreparedFrame();
    // Whether the prepared frame was made for this painter and the snapshot;
    // else it is dropped.
    bool usePreparedFrame(QPainter* painter);
    // The items of part `part` of the frame's tracks, first and past the last.
    std::pair<size_t, size_t> framePart(int part) const;
    void resolveSymbol(int key);
    void placeFrameSymbol(size_t i);
    // Notes the part for the serial pass when item `i` needs it.
    void noteFrameLeft(int part, size_t i);
    void paintTrail(QPainter* painter, const SnapshotTrack& track, const QTransform& view);
    void paintVector(QPainter* painter, const SnapshotTrack& track, const QTransform& view,
                     const QPointF& at);
    // Appends the track's speed vector and ticks as lines in pixels about the
    // track, pointing up, to be turned by `turn` degrees clockwise; false when
    // it has none.
    bool vectorLines(const SnapshotTrack& track, const QTransform& view, std::vector<QLineF>& lines,
                     double& turn) const;
    // Which symbol the track shows (see symbolImage), and `origin` moved to the
    // point to translate to. Touches nothing: worked out on several threads.
    int symbolKey(const SnapshotTrack& track, QPointF& origin, bool heading) const;
    // The image of a symbol key and where its top left corner goes from the
    // point to translate to; null when there is none.
    const QImage* symbolImage(int key, QPoint& offset, double pixelRatio);
    void paintSymbol(QPainter* painter, const SnapshotTrack& track, const QPointF& at, bool heading,
                     double pixelRatio);
    // The aircraft symbol turned by `index` whole degrees clockwise.
    const QImage& turnedAircraft(int index, double pixelRatio);
    // Whether the turned aircraft kept are those of the current icon at the ratio.
    bool turnedAircraftKept(double pixelRatio);
    void paintLabel(QPainter* painter, const SnapshotTrack& track);
    // Lays the label out, brings its image up to date and notes it as drawn at
    // `rect` about the track in window pixels; false when the track has no label.
    // `image` is null when the label is drawn line by line. Touches only the
    // entry and the workspace: labels are placed on several threads. `counted`
    // tells whether the label was already drawn in this paint.
    bool placeLabel(LabelCacheEntry& label, const SnapshotTrack& track, double pixelRatio,
                    LabelWorkspace& ws, QRect& rect, const QImage*& image, bool& counted) const;
    // Works out the frame item `i` of m_frameTracks: its rows, lines, label and
    // symbol key. Touches only the item, its symbol key and label entry, the
    // track's label entry, `lines` and the workspace. A track without a label
    // entry yet sets `withoutEntry` and is left without its label.
    void buildFrameItem(size_t i, bool detail, const QTransform& view, std::vector<QLineF>& lines,
                        LabelWorkspace* ws, int& newlyDrawn, bool& withoutEntry);
    // Places the label of frame item `i` with its entry; thread-safe as buildFrameItem.
    void placeFrameLabel(size_t i, LabelWorkspace& ws, int& newlyDrawn);
    // End of the leader from the track to the label's box.
    QPoint leaderEnd(const QRect& rect) const;
    // Writes the label's lines into `lines`, alert line first; returns how many.
    int buildLabelLines(const SnapshotTrack& track, QString (&lines)[maxLabelLines]) const;
    // Brings the label's lines and size up to date with the track. Touches only
    // the entry and the workspace: labels are laid out on several threads.
    void prepareLabel(LabelCacheEntry& entry, const SnapshotTrack& track, LabelWorkspace& ws) const;
    // The label's kept image, brought up to date; null when the label is too
    // large to keep, and then it is drawn line by line. Thread-safe as prepareLabel.
    const QImage& labelImage(LabelCacheEntry& label, bool selected, double pixelRatio,
                             LabelWorkspace& ws) const;
    // The workspace's scratch image at least `pixels` large at the ratio, its painter open.
    bool beginLabelScratch(QSize pixels, double pixelRatio, LabelWorkspace& ws) const;
    // The label background's pixel, for the current label style.
    void updateLabelFill();
    void drawLabelLines(QPainter* painter, const LabelCacheEntry& label, const QPen& textPen,
                        QPointF topLeft, int first, int last, LabelWorkspace& ws) const;
    // At least `count` workspaces, all for the font; the first one for the calling thread.
    void bindWorkspaces(const QFont& font, int count);
    // Drops the images of labels the paint just ended did not draw.
    void releaseHiddenLabelImages();
    bool anyLabelItem() const;
    void setFlag(bool& flag, bool value);
    void setLabelFlag(bool& flag, bool value);
    void setPenColor(QPen& pen, const QColor& color);

    QSharedPointer<Snapshot> m_snapshot;
    bool m_targetTypeSymbol = true;
    QColor m_symbolColor{0x00, 0x8f, 0xcc};
    int m_symbolSize = 24;
    std::vector<SymbolIcon> m_symbols;
    QFont m_labelFont;
    QPoint m_labelOffset{30, 30};
    QPen m_vectorPen;
    bool m_showLabel = true;
    QPen m_labelPen{Qt::white};
    QPen m_alertPen{Qt::red};
    bool m_showAlertIndicator = true;
    bool m_showTrackNum = true;
    bool m_showCallsign = true;
    bool m_showIcaoAddr = true;
    bool m_showSquawk = true;
    bool m_showLevel = true;
    bool m_showSelectedAltitude = true;
    bool m_showVerticalRate = true;
    bool m_showGroundSpeed = true;
    bool m_showHeading = true;
    bool m_showBackground = true;
    int m_labelPadding = 3;
    QColor m_labelBackgroundColor{80, 80, 80, 100};
    bool m_showTrail = false;
    int m_trailDots = 10;
    QPen m_trailPen;
    bool m_showVector = false;
    bool m_vectorTimeMode = true;
    int m_vectorRange = 5;
    bool m_showVectorTicks = true;
    quint64 m_selectedTrackId = 0;
    QPen m_selectedPen{Qt::green};
    QHash<quint64, QPoint> m_trackLabelOffsets;
    QHash<quint64, LabelCacheEntry> m_labelCache;
    const Projector* m_projector = nullptr;
    double m_resolution = 1.0;
    double m_rotation = 0;
    // Whether every track of the snapshot has a serial of its own: only then is
    // a frame worked out on several threads, each label entry by one.
    bool m_uniqueSerials = true;
    quint64 m_rectPaint = 1; // counts paints, for the label rectangles they drew

    quint64 m_labelSettings = 1;      // bumped when label items change
    quint64 m_labelStyle = 1;         // bumped when label colours or the background change
    quint64 m_labelPaint = 1;         // counts paints, to find labels no longer drawn
    qsizetype m_labelImagesDrawn = 0; // labels drawn from images in this paint
    // Line spacing and height of the painter's font in the current paint.
    double m_labelLineSpacing = 0;
    double m_labelFontHeight = 0;
    // Where labels are laid out and drawn: the first one on the calling thread,
    // the others by the band workers.
    std::vector<std::unique_ptr<LabelWorkspace>> m_workspaces;
    // The tracks of a frame drawn in bands, their label entries, their symbol
    // keys and each part's speed vector lines.
    std::vector<const SnapshotTrack*> m_frameTracks;
    std::vector<LabelCacheEntry*> m_frameLabels;
    std::vector<char> m_frameNewLabels; // tracks whose label entries this frame made
    std::vector<int> m_frameSymbolKeys;
    std::vector<char> m_partsLeft; // runs of items the serial pass finishes
    size_t m_frameCount = 0;
    int m_frameParts = 0;
    std::atomic<qsizetype> m_frameNewlyDrawn = 0;
    // A track without a label entry yet left its label for later.
    std::atomic<bool> m_frameMissing = false;
    std::function<void(int, int)> m_itemJob;
    // The symbol images of the frame, by key, and which were known before
    // the threads started.
    std::array<ResolvedSymbol, 360 + SymbolCount> m_resolved{};
    std::array<bool, 360 + SymbolCount> m_knownSymbols{};
    // What a frame started by prepareFrame was made for; no target, none.
    QImage* m_preparedTarget = nullptr;
    QTransform m_preparedView;
    QRect m_preparedWindow;
    QFont m_preparedFont;
    const Snapshot* m_preparedSnapshot = nullptr;
    std::vector<std::vector<QLineF>> m_partLines;
    // The trail each item's run of window dots was worked out from, held so
    // that its shared points cannot change: the same points give the same
    // dots while the view and the dots' settings stay.
    struct KeptDots
    {
        QList<QPointF> trail;
        qsizetype count = 0;
        double top = 0;
        double bottom = 0;
        bool inRowOrder = false;
    };
    std::vector<KeptDots> m_keptDots;
    QTransform m_keptDotsView;
    QSize m_keptDotsWindow;
    int m_keptDotsPen = 0;
    int m_keptDotsLength = 0;
    // A background pixel as a fill with the label background gives it, and the
    // label style it was taken for.
    quint32 m_labelFillPixel = 0;
    quint64 m_labelFillStyle = 0;

    // Reused between paints so that a frame allocates nothing per track.
    QVector<QPointF> m_trailBuffer;
    QVector<QRect> m_trailRects;
    std::vector<QLineF> m_vectorBuffer;
    // A frame drawn in bands, and the threads that draw them besides the caller.
    TrackFrame m_frame;
    mutable BandWorkers m_bandWorkers; // waited for by queries while a frame is prepared
    // The symbol images of the paint, by Symbol: images, not pixmaps, for the bands' threads.
    QImage m_frameSymbols[SymbolCount];

    // The aircraft symbol turned to each whole degree, each made when first drawn,
    // all dropped when the symbol's own pixmap is rendered again. Blitting one
    // costs a twentieth of turning the symbol while drawing. Images, not pixmaps:
    // the bands' threads draw them.
    std::vector<QImage> m_turnedAircraft;
    qint64 m_turnedAircraftSource = 0; // cache key of the pixmap they were turned from
    int m_turnedAircraftHalf = 0;      // distance from a turned pixmap's edge to its pivot

    // The image the painter of the current paint writes, when trail dots may be
    // written into it directly; else null.
    QImage* m_directTarget = nullptr;
};

// What one thread needs to lay label lines out and draw label images: a font
// of its own (a font resolves per thread), line layouts made with it, the
// scratch image labels are drawn in before their pixels are copied, with one
// painter for all labels of a paint, and a row of background pixels.
struct LabelWorkspace
{
    // Makes the workspace the calling thread's: texts laid out and a painter
    // begun on another thread are dropped.
    void claim();
    // Drops the lines laid out so far.
    void dropTexts();
    // The line laid out with the workspace's font in slot `index`, as a plain
    // static text lays it out, and drawn as one at its top left with draw().
    // Kept layouts rather than static texts: preparing a static text opens a
    // painter of its own for every line, which costs half as much again as the
    // layout and takes locks that every thread shares.
    const QTextLayout& text(int index, const QString& line);

    QFont source; // the layer's label font the workspace was made for
    QFont font;
    std::thread::id thread;
    // Where new label lines are built, so that a changed label allocates only
    // the lines it keeps.
    QString lineBuffer[GeoTrackDisplay::maxLabelLines];
    std::optional<QTextLayout> texts[GeoTrackDisplay::maxLabelLines];
    QImage scratch;
    QPainter painter;
    std::vector<quint32> fillRow;
};
