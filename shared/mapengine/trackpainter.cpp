#include "trackpainter.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

#include <immintrin.h>

namespace {

// Window coordinates beyond this are far outside any screen; dropping them keeps
// absurd positions from reaching the rasteriser and changes no visible pixel.
constexpr double farPixels = 1e6;
// Bands lower than this cost more in per-band work than they gain.
constexpr int minBandRows = 32;
// The work the first bands hold when some threads are late, one band a thread.
constexpr double lateShare = 0.7;
// What a band's painter may draw beyond a shape's computed rows: pen width and rounding.
constexpr double rowSlack = 4;

// floor for values within farPixels, without a call to the library.
int floorNear(double v)
{
    const int i = int(v);
    return i > v ? i - 1 : i;
}

// ceil for values within farPixels, without a call to the library.
int ceilNear(double v)
{
    const int i = int(v);
    return i < v ? i + 1 : i;
}

// ceilNear of two values at once, in the low two lanes.
inline __m128i ceilNear(__m128d v)
{
    const __m128i i = _mm_cvttpd_epi32(v);
    const __m128d below = _mm_cmplt_pd(_mm_cvtepi32_pd(i), v);
    // All ones, -1, in the lanes to round up.
    return _mm_sub_epi32(i, _mm_shuffle_epi32(_mm_castpd_si128(below), _MM_SHUFFLE(3, 3, 2, 0)));
}

// trailDot, inline in the loop over a band's dots.
inline QRect dotRect(const QPointF& p, int width)
{
    const double half = width / 2.0;
    const int left = floorNear(p.x() - half + 0.5);
    const int right = floorNear(p.x() + half + 1 / 63.0 + 0.5);
    const int top = floorNear(p.y() - half + 0.5);
    const int bottom = floorNear(p.y() + half + 0.5);
    return QRect(left, top, right - left, bottom - top);
}

bool reaches(double first, double last, int top, int bottom)
{
    return last + rowSlack >= top && first - rowSlack < bottom;
}

template <typename Span>
void lineSpans(const QLineF& line, double penWidth, int top, int bottom, Span span)
{
    // A square root rather than hypot, which costs more than the rest of a short
    // tick: a line long enough for the squares to overflow ends far beyond the
    // rows drawn, and is dropped as below.
    const double length = std::sqrt(line.dx() * line.dx() + line.dy() * line.dy());
    if (!std::isfinite(length))
        return;
    // Along and across the line, half a pen wide; a point is a square.
    const double half = penWidth / 2;
    double ux = 1, uy = 0;
    if (length > 0) {
        ux = line.dx() / length;
        uy = line.dy() / length;
    }
    const double ax = ux * half, ay = uy * half; // along
    const double nx = -ay, ny = ax;              // across
    const QPointF corner[4] = {
        {line.x1() - ax + nx, line.y1() - ay + ny},
        {line.x2() + ax + nx, line.y2() + ay + ny},
        {line.x2() + ax - nx, line.y2() + ay - ny},
        {line.x1() - ax - nx, line.y1() - ay - ny},
    };
    double low = corner[0].y(), high = low;
    for (const QPointF& c : corner) {
        low = std::min(low, c.y());
        high = std::max(high, c.y());
    }
    if (!(std::fabs(low) < farPixels && std::fabs(high) < farPixels))
        return;
    // A row's ends lie between its sides' corners, up to rounding.
    bool near = true;
    for (const QPointF& c : corner)
        near = near && std::fabs(c.x()) < farPixels / 2;
    // The rectangle's sloped sides, each as where it crosses a row's centre line.
    struct Side
    {
        double low, high, x, y, slope;
    } sides[4];
    int count = 0;
    for (int e = 0; e < 4; ++e) {
        const QPointF& a = corner[e];
        const QPointF& b = corner[(e + 1) % 4];
        if (a.y() != b.y())
            sides[count++] = {std::min(a.y(), b.y()), std::max(a.y(), b.y()), a.x(), a.y(),
                              (b.x() - a.x()) / (b.y() - a.y())};
    }
    // Rows whose pixel centres lie inside the rectangle's vertical extent.
    const int first = std::max(top, ceilNear(low - 0.5));
    const int last = std::min(bottom - 1, ceilNear(high - 0.5) - 1);
    // The sides a row's centre line crosses change only at corners: looked up
    // again there, not for every row.
    // Mostly two sides: those are kept in locals, where the compiler holds them
    // in registers across the rows.
    Side active[4];
    int activeCount = 0;
    Side a{}, b{};
    double change = -std::numeric_limits<double>::infinity();
    int row = first;
    while (row <= last) {
        if (row + 0.5 >= change) {
            const double y = row + 0.5;
            activeCount = 0;
            change = std::numeric_limits<double>::infinity();
            for (int e = 0; e < count; ++e) {
                const Side& side = sides[e];
                if (side.low <= y && y < side.high) {
                    active[activeCount++] = side;
                    change = std::min(change, side.high);
                } else if (side.low > y) {
                    change = std::min(change, side.low);
                }
            }
            a = active[0];
            b = active[1];
        }
        // The rows up to the next corner, whose centres lie below `change`.
        // At least the current row, whatever the rounding of change - 0.5.
        const int stop = change > last + 0.5 ? last : std::max(row, ceilNear(change - 0.5) - 1);
        // Columns are kept near the window, where they convert to int.
        auto spanOf = [&](int r, double left, double right) {
            const int from = ceilNear(std::clamp(left, -farPixels, farPixels) - 0.5);
            const int to = ceilNear(std::clamp(right, -farPixels, farPixels) - 0.5) - 1;
            if (from <= to)
                span(r, from, to);
        };
        if (activeCount == 2 && near) {
            // Columns well within the far limit need no clamp: what clamping
            // leaves unchanged is converted as it is. Two rows at once, both
            // sides of each: the same operations lane by lane, and as the
            // rounding is monotonic, the smaller rounded column is the
            // smaller column rounded.
            const __m128d xs = _mm_set_pd(b.x, a.x);
            const __m128d ys = _mm_set_pd(b.y, a.y);
            const __m128d slopes = _mm_set_pd(b.slope, a.slope);
            const __m128d half = _mm_set1_pd(0.5);
            for (; row < stop; row += 2) {
                const double y = row + 0.5;
                const __m128d first =
                    _mm_add_pd(xs, _mm_mul_pd(_mm_sub_pd(_mm_set1_pd(y), ys), slopes));
                const __m128d second =
                    _mm_add_pd(xs, _mm_mul_pd(_mm_sub_pd(_mm_set1_pd(y + 1), ys), slopes));
                const __m128d sa = _mm_unpacklo_pd(first, second);
                const __m128d sb = _mm_unpackhi_pd(first, second);
                const __m128d left = _mm_sub_pd(_mm_min_pd(sb, sa), half);
                const __m128d right = _mm_sub_pd(_mm_max_pd(sb, sa), half);
                const __m128i from = ceilNear(left);
                const __m128i to = ceilNear(right);
                alignas(16) int ends[4];
                _mm_store_si128(reinterpret_cast<__m128i*>(ends), _mm_unpacklo_epi64(from, to));
                if (ends[0] < ends[2])
                    span(row, ends[0], ends[2] - 1);
                if (ends[1] < ends[3])
                    span(row + 1, ends[1], ends[3] - 1);
            }
            for (; row <= stop; ++row) {
                const double y = row + 0.5;
                const double xa = a.x + (y - a.y) * a.slope;
                const double xb = b.x + (y - b.y) * b.slope;
                const int from = ceilNear(std::min(xa, xb) - 0.5);
                const int to = ceilNear(std::max(xa, xb) - 0.5) - 1;
                if (from <= to)
                    span(row, from, to);
            }
        } else if (activeCount == 2) {
            for (; row <= stop; ++row) {
                const double y = row + 0.5;
                const double xa = a.x + (y - a.y) * a.slope;
                const double xb = b.x + (y - b.y) * b.slope;
                spanOf(row, std::min(xa, xb), std::max(xa, xb));
            }
        } else {
            for (; row <= stop; ++row) {
                const double y = row + 0.5;
                double left = farPixels, right = -farPixels;
                for (int k = 0; k < activeCount; ++k) {
                    const Side& side = active[k];
                    const double x = side.x + (y - side.y) * side.slope;
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
                spanOf(row, left, right);
            }
        }
    }
}

// Source over for premultiplied pixels as the raster engine blends them:
// d = s + d·(255 − αs)/255, each product divided as (t + t/256 + 128)/256.
inline quint32 sourceOver(quint32 s, quint32 d)
{
    const quint32 a = 255 - (s >> 24);
    quint32 rb = (d & 0xff00ff) * a;
    rb = ((rb + ((rb >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    quint32 ag = ((d >> 8) & 0xff00ff) * a;
    ag = (ag + ((ag >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return s + (rb | ag);
}

// Four pixels at once, the same arithmetic in 16-bit lanes.
inline __m128i sourceOver4(__m128i s, __m128i d)
{
    const __m128i low = _mm_set1_epi32(0x00ff00ff);
    const __m128i half = _mm_set1_epi16(0x80);
    __m128i a = _mm_srli_epi32(s, 24);
    a = _mm_sub_epi16(_mm_set1_epi16(255), _mm_or_si128(a, _mm_slli_epi32(a, 16)));
    __m128i rb = _mm_mullo_epi16(_mm_and_si128(d, low), a);
    __m128i ag = _mm_mullo_epi16(_mm_srli_epi16(d, 8), a);
    rb = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(rb, _mm_srli_epi16(rb, 8)), half), 8);
    ag = _mm_andnot_si128(low, _mm_add_epi16(_mm_add_epi16(ag, _mm_srli_epi16(ag, 8)), half));
    return _mm_add_epi8(s, _mm_or_si128(rb, ag));
}

// Eight pixels at once where the processor has AVX2.
__attribute__((target("avx2"))) void blendRowWide(quint32* d, const quint32* s, int n)
{
    const __m256i low = _mm256_set1_epi32(0x00ff00ff);
    const __m256i half = _mm256_set1_epi16(0x80);
    const __m256i ones = _mm256_set1_epi32(-1);
    // 255 − α of each pixel into both of its 16-bit lanes, from the inverted pixel.
    const __m256i alphas =
        _mm256_setr_epi8(3, -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1, 3, -1, 3, -1,
                         7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1);
    int x = 0;
    for (; x + 8 <= n; x += 8) {
        const __m256i src = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + x));
        // Clear pixels leave the target as it is: a symbol's corners.
        if (_mm256_testz_si256(src, src))
            continue;
        auto* out = reinterpret_cast<__m256i*>(d + x);
        const __m256i dst = _mm256_loadu_si256(out);
        const __m256i a = _mm256_shuffle_epi8(_mm256_xor_si256(src, ones), alphas);
        __m256i rb = _mm256_mullo_epi16(_mm256_and_si256(dst, low), a);
        __m256i ag = _mm256_mullo_epi16(_mm256_srli_epi16(dst, 8), a);
        rb = _mm256_srli_epi16(
            _mm256_add_epi16(_mm256_add_epi16(rb, _mm256_srli_epi16(rb, 8)), half), 8);
        ag = _mm256_andnot_si256(
            low, _mm256_add_epi16(_mm256_add_epi16(ag, _mm256_srli_epi16(ag, 8)), half));
        _mm256_storeu_si256(out, _mm256_add_epi8(src, _mm256_or_si256(rb, ag)));
    }
    // A small symbol's rows end in several pixels: four of them at once.
    if (x + 4 <= n) {
        const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
        auto* out = reinterpret_cast<__m128i*>(d + x);
        _mm_storeu_si128(out, sourceOver4(src, _mm_loadu_si128(out)));
        x += 4;
    }
    for (; x < n; ++x)
        d[x] = sourceOver(s[x], d[x]);
}

// Asked once, before any band: the processor model is filled in first.
const bool wide = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));

void blendRow(quint32* d, const quint32* s, int n)
{
    if (wide)
        return blendRowWide(d, s, n);
    int x = 0;
    for (; x + 4 <= n; x += 4) {
        const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
        auto* out = reinterpret_cast<__m128i*>(d + x);
        _mm_storeu_si128(out, sourceOver4(src, _mm_loadu_si128(out)));
    }
    for (; x < n; ++x)
        d[x] = sourceOver(s[x], d[x]);
}

// An image the band blends itself: what the painter does with it is known, and
// its call and checks per image cost more than a small image's blend.
FrameBlit blitOf(const QImage* image)
{
    if (!image || image->format() != QImage::Format_ARGB32_Premultiplied ||
        image->devicePixelRatio() != 1.0 || image->width() > FrameBlit::largest ||
        image->height() > FrameBlit::largest || image->bytesPerLine() > INT_MAX)
        return {};
    return {image->constBits(), int(image->bytesPerLine()), quint16(image->width()),
            quint16(image->height())};
}

void blendPixels(uchar* bits, qsizetype stride, int width, int top, int bottom, const uchar* image,
                 qsizetype imageStride, QSize size, QPoint at)
{
    const int left = std::max(at.x(), 0);
    const int right = std::min(at.x() + size.width(), width);
    const int first = std::max(at.y(), top);
    const int last = std::min(at.y() + size.height(), bottom);
    if (left >= right || first >= last)
        return;
    const uchar* src = image + qsizetype(first - at.y()) * imageStride + (left - at.x()) * 4;
    uchar* dst = bits + qsizetype(first - top) * stride + qsizetype(left) * 4;
    for (int row = first; row < last; ++row, src += imageStride, dst += stride)
        blendRow(reinterpret_cast<quint32*>(dst), reinterpret_cast<const quint32*>(src),
                 right - left);
}

// Writes pixels 0 … last of a row.
inline void fillRow(quint32* out, int last, quint32 pixel)
{
    if (last < 4) {
        // The few pixels of a steep line's row or a dot without a loop, whose
        // count changes from row to row and would be mispredicted: the last
        // pixels are written again in place of those beyond them. Two pixels
        // a write: each waits in the processor's queue for its row to arrive.
        if (last == 0) {
            out[0] = pixel;
            return;
        }
        const quint64 two = quint64(pixel) << 32 | pixel;
        std::memcpy(out, &two, sizeof two);
        std::memcpy(out + last - 1, &two, sizeof two);
        return;
    }
    // Four pixels a write, the last four ending the row.
    const __m128i four = _mm_set1_epi32(int(pixel));
    for (int x = 0; x + 3 < last; x += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), four);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + last - 3), four);
}

// Writes the dots' pixels in the rows [top, bottom), window row `top` at `bits`.
void writeDots(uchar* bits, qsizetype stride, int top, int bottom, const TrailDot* dots,
               qsizetype n, bool inRowOrder, quint32 pixel)
{
    qsizetype i = 0;
    if (inRowOrder)
        i = std::partition_point(dots, dots + n,
                                 [&](const TrailDot& d) { return d.bottom < top; }) -
            dots;
    for (; i < n; ++i) {
        const TrailDot& dot = dots[i];
        if (inRowOrder && dot.top >= bottom)
            break;
        const int first = std::max(int(dot.top), top);
        const int last = std::min(int(dot.bottom), bottom - 1);
        const int columns = dot.right - dot.left;
        for (int row = first; row <= last; ++row) {
            fillRow(reinterpret_cast<quint32*>(bits + (row - top) * stride) + dot.left, columns,
                    pixel);
        }
    }
}

// A row as an int, its painters' overreach included; far rows kept far.
int rowBelow(double y)
{
    return floorNear(std::clamp(y - rowSlack, -farPixels, farPixels));
}

int rowAbove(double y)
{
    return ceilNear(std::clamp(y + rowSlack, -farPixels, farPixels));
}

void paintBand(QImage& target, int top, int bottom, const TrackFrame& frame)
{
    const qsizetype stride = target.bytesPerLine();
    // constBits: the buffer the caller's painter writes; bits() could detach from it.
    uchar* const bits = const_cast<uchar*>(target.constBits());
    // The whole picture, clipped to the band: what crosses into other bands is
    // placed as on the whole window. The painter is begun only for a band that needs one.
    QImage picture;
    QPainter painter;
    auto begun = [&]() -> QPainter& {
        if (!painter.isActive()) {
            picture = QImage(bits, target.width(), target.height(), stride, target.format());
            painter.begin(&picture);
            painter.setRenderHints(frame.hints);
            painter.setClipRect(QRect(0, top, target.width(), bottom - top));
        }
        return painter;
    };
    uchar* const rows = bits + top * stride;
    // Onto a premultiplied image the band blends images itself; onto the others
    // the painter converts.
    const bool blends = target.format() == QImage::Format_ARGB32_Premultiplied ||
                        target.format() == QImage::Format_RGB32;
    auto draw = [&](const QImage& image, const FrameBlit& blit, const QPointF& at) {
        if (blends && blit.bits && std::fabs(at.x()) < farPixels && std::fabs(at.y()) < farPixels)
            // The painter puts an image's corner at the nearest whole pixel.
            blendPixels(rows, stride, target.width(), top, bottom, blit.bits, blit.stride,
                        QSize(blit.width, blit.height), QPoint(qRound(at.x()), qRound(at.y())));
        else
            begun().drawImage(at, image);
    };
    // The band's items gathered first, so that what an item points to is
    // fetched a few items ahead instead of waited for.
    std::vector<quint32> drawn;
    drawn.reserve(frame.items.size());
    for (size_t i = 0; i < frame.items.size(); ++i) {
        const TrackFrameRows& reach = frame.rows[i];
        if (reach.last >= top && reach.first < bottom)
            drawn.push_back(quint32(i));
    }
    const bool dotsFit = frame.dotWindow == target.size();
    constexpr size_t ahead = 8;
    for (size_t k = 0; k < drawn.size(); ++k) {
        // The item itself first, so that reading it a few items later for
        // what it points to waits for nothing.
        if (k + 2 * ahead < drawn.size()) {
            const auto* next = reinterpret_cast<const char*>(&frame.items[drawn[k + 2 * ahead]]);
            for (size_t at = 0; at < sizeof(TrackFrameItem); at += 64)
                __builtin_prefetch(next + at);
        }
        if (k + ahead < drawn.size()) {
            const TrackFrameItem& next = frame.items[drawn[k + ahead]];
            if (next.dots) {
                // The dots of the band lie anywhere in the run.
                const auto* dots = reinterpret_cast<const char*>(next.dots);
                const qsizetype bytes = next.dotCount * qsizetype(sizeof(TrailDot));
                for (qsizetype at = 0; at < bytes; at += 64)
                    __builtin_prefetch(dots + at);
            }
        }
        const TrackFrameItem& item = frame.items[drawn[k]];
        if (item.dots && dotsFit) {
            if (reaches(item.trailTop, item.trailBottom, top, bottom))
                writeDots(rows, stride, top, bottom, item.dots, item.dotCount, item.dotsInRowOrder,
                          frame.trailPixel);
        } else if (item.trail && reaches(item.trailTop, item.trailBottom, top, bottom))
            writeTrailDots(rows, stride, target.width(), top, bottom, item.trail, item.trailDots,
                           frame.view, frame.trailPixel, frame.trailWidth);
        if (item.lineCount > 0 && reaches(item.linesTop, item.linesBottom, top, bottom))
            writeLines(rows, stride, target.width(), top, bottom, item.lines, item.lineCount,
                       frame.vectorPixel, frame.vectorWidth);
        // The painter keeps no transform: a state change per image costs more
        // than the blit of a small one, and an image at a translated point lands
        // where one at the same point under that translation does.
        if (item.label && reaches(item.labelAt.y(), item.labelBottom, top, bottom))
            draw(*item.label, item.labelBlit, item.labelAt);
        if (item.leader) {
            const QLineF leader(item.at, item.at + QPointF(item.leaderEnd));
            if (reaches(std::min(leader.y1(), leader.y2()), std::max(leader.y1(), leader.y2()), top,
                        bottom))
                writeLines(rows, stride, target.width(), top, bottom, &leader, 1, frame.vectorPixel,
                           frame.vectorWidth);
        }
        if (item.symbol) {
            if (reaches(item.symbolTop, item.symbolBottom, top, bottom))
                draw(*item.symbol, item.symbolBlit, QPointF(item.symbolOffset) + item.symbolOrigin);
        }
    }
}

// Where the bands of a picture `height` rows high meet: `edges` gets bands + 1
// rows, each band at least a row high. The first `large` bands hold `share` of
// the work between them, the others the rest, each about equally much, so
// that no band of a busy middle keeps the others waiting. The work is
// estimated from where the items' pixels lie, in pixels blended: a vector's
// row or a trail dot's row costs about as much as that many, each a write to
// a row far from the last.
void bandEdges(const TrackFrame& frame, int height, int bands, int large, double share,
               std::vector<int>& edges)
{
    constexpr double lineRow = 16;
    constexpr double dotRow = 9;
    std::vector<double> change(size_t(height) + 1, 0.0);
    auto add = [&](double from, double to, double perRow) {
        // A row or weight that is not a number, or absurd, adds nothing.
        if (!(from < to && perRow > 0 && perRow < farPixels))
            return;
        const int first = std::clamp(floorNear(std::clamp(from, -1.0, height + 1.0)), 0, height);
        const int end = std::clamp(ceilNear(std::clamp(to, -1.0, height + 1.0)), 0, height);
        if (first < end) {
            change[size_t(first)] += perRow;
            change[size_t(end)] -= perRow;
        }
    };
    for (size_t i = 0; i < frame.items.size(); ++i) {
        const TrackFrameRows& reach = frame.rows[i];
        if (reach.last < 0 || reach.first >= height)
            continue;
        const TrackFrameItem& item = frame.items[i];
        if (item.label)
            add(item.labelAt.y(), item.labelBottom, item.labelBlit.width);
        if (item.symbol)
            add(item.symbolTop, item.symbolBottom, item.symbolBlit.width);
        if (item.lineCount > 0)
            add(item.linesTop, item.linesBottom + 1, lineRow);
        const double trailRows = item.trailBottom - item.trailTop + frame.trailWidth;
        if (item.dotCount > 0 && trailRows > 0)
            add(item.trailTop, item.trailBottom + frame.trailWidth,
                double(item.dotCount) * frame.trailWidth * dotRow / trailRows);
    }
    double total = 0, perRow = 0;
    for (int row = 0; row < height; ++row) {
        perRow += change[size_t(row)];
        change[size_t(row)] = total; // the work above the row
        total += perRow;
    }
    edges.assign(size_t(bands) + 1, height);
    edges[0] = 0;
    if (!(total > 0)) {
        for (int b = 1; b < bands; ++b)
            edges[size_t(b)] = int(qint64(height) * b / bands);
        return;
    }
    int row = 0;
    for (int b = 1; b < bands; ++b) {
        const double above = b <= large
                                 ? total * share * b / large
                                 : total * (share + (1 - share) * (b - large) / (bands - large));
        while (row < height && change[size_t(row)] < above)
            ++row;
        edges[size_t(b)] = std::clamp(row, edges[size_t(b) - 1] + 1, height - (bands - b));
    }
}

} // namespace

void TrackFrame::measure(size_t i)
{
    TrackFrameItem& item = items[i];
    double first = farPixels, last = -farPixels;
    auto add = [&](double top, double bottom) {
        first = std::min(first, top);
        last = std::max(last, bottom);
    };
    if (item.trail && item.trailTop <= item.trailBottom)
        add(item.trailTop, item.trailBottom);
    if (item.lineCount > 0)
        add(item.linesTop, item.linesBottom);
    if (item.label)
        add(item.labelAt.y(), item.labelBottom);
    if (item.leader)
        add(std::min(item.at.y(), item.at.y() + item.leaderEnd.y()),
            std::max(item.at.y(), item.at.y() + item.leaderEnd.y()));
    if (item.symbol)
        add(item.symbolTop, item.symbolBottom);
    rows[i] = first <= last ? TrackFrameRows{rowBelow(first), rowAbove(last)} : TrackFrameRows{};
    if (!item.label || !item.labelBlit.bits)
        item.labelBlit = blitOf(item.label);
    item.symbolBlit = blitOf(item.symbol);
}

QRect trailDot(const QPointF& p, int width)
{
    return dotRect(p, width);
}

void writeTrailDots(uchar* bits, qsizetype stride, int width, int top, int bottom,
                    const QPointF* dots, qsizetype n, const QTransform& view, quint32 pixel,
                    int penWidth)
{
    const int lastColumn = width - 1;
    const int lastRow = bottom - 1;
    const bool affine = view.type() <= QTransform::TxShear;
    // A dot's pixels lie within its pen's width of its centre.
    const double reach = penWidth + 2;
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF& d = dots[i];
        // The row first: most dots of a band's pass lie in other bands.
        const double y =
            affine ? view.m12() * d.x() + view.m22() * d.y() + view.dy() : view.map(d).y();
        if (!(y > top - reach && y < bottom + reach))
            continue;
        // The affine map spelled out as QTransform::map computes it, without a call per dot.
        const QPointF p =
            affine ? QPointF(view.m11() * d.x() + view.m21() * d.y() + view.dx(), y) : view.map(d);
        if (!(std::fabs(p.x()) < farPixels && std::fabs(p.y()) < farPixels))
            continue;
        const QRect dot = dotRect(p, penWidth);
        const int left = std::max(dot.left(), 0);
        const int right = std::min(dot.right(), lastColumn);
        const int first = std::max(dot.top(), top);
        const int last = std::min(dot.bottom(), lastRow);
        const int columns = right - left;
        if (columns < 0)
            continue;
        for (int row = first; row <= last; ++row) {
            fillRow(reinterpret_cast<quint32*>(bits + (row - top) * stride) + left, columns, pixel);
        }
    }
}

qsizetype windowDots(const QPointF* points, qsizetype n, const QTransform& view, int penWidth,
                     QSize window, TrailDot* out, double& top, double& bottom, bool& inRowOrder)
{
    top = std::numeric_limits<double>::max();
    bottom = -top;
    const bool affine = view.type() <= QTransform::TxShear;
    const int lastColumn = window.width() - 1;
    const int lastRow = window.height() - 1;
    qsizetype kept = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF& d = points[i];
        // As writeTrailDots maps them, so that the dots land on the same pixels.
        const QPointF p = affine ? QPointF(view.m11() * d.x() + view.m21() * d.y() + view.dx(),
                                           view.m12() * d.x() + view.m22() * d.y() + view.dy())
                                 : view.map(d);
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
        if (!(std::fabs(p.x()) < farPixels && std::fabs(p.y()) < farPixels))
            continue;
        const QRect dot = dotRect(p, penWidth);
        const int left = std::max(dot.left(), 0);
        const int right = std::min(dot.right(), lastColumn);
        const int first = std::max(dot.top(), 0);
        const int last = std::min(dot.bottom(), lastRow);
        if (left > right || first > last)
            continue;
        out[kept++] = {qint16(left), qint16(first), qint16(right), qint16(last)};
    }
    // A trail mostly runs one way: its dots in row order let a band look up
    // its own instead of passing over all. They are all of one colour, so
    // their order is free.
    bool down = true, up = true;
    for (qsizetype i = 1; i < kept; ++i) {
        const TrailDot& a = out[i - 1];
        const TrailDot& b = out[i];
        down = down && a.top <= b.top && a.bottom <= b.bottom;
        up = up && a.top >= b.top && a.bottom >= b.bottom;
    }
    if (up && !down)
        std::reverse(out, out + kept);
    inRowOrder = up || down;
    return kept;
}

void writeLines(uchar* bits, qsizetype stride, int width, int top, int bottom, const QLineF* lines,
                qsizetype n, quint32 pixel, double penWidth)
{
    for (qsizetype i = 0; i < n; ++i) {
        // The pen's rectangle lies within a pen's width of the line's ends: a
        // line farther from the rows is passed over before its corners are
        // worked out. Most ticks of a long vector lie in other bands.
        const QLineF& line = lines[i];
        if (std::max(line.y1(), line.y2()) + penWidth < top ||
            std::min(line.y1(), line.y2()) - penWidth >= bottom)
            continue;
        lineSpans(line, penWidth, top, bottom, [=](int row, int from, int to) {
            // Captured by value: the pixel writes cannot alias them, so the
            // bounds are not read again for each pixel.
            auto* out = reinterpret_cast<quint32*>(bits + (row - top) * stride);
            const int start = std::max(from, 0);
            const int last = std::min(to, width - 1) - start;
            if (last < 0)
                return;
            fillRow(out + start, last, pixel);
        });
    }
}

void blendImage(uchar* bits, qsizetype stride, int width, int top, int bottom, const QImage& image,
                QPoint at)
{
    blendPixels(bits, stride, width, top, bottom, image.constBits(), image.bytesPerLine(),
                image.size(), at);
}

BandWorkers::~BandWorkers()
{
    finish();
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

int BandWorkers::workers()
{
    // Asked once: the count is read from the system each time, several calls a frame.
    static const int count = std::max(1, int(std::thread::hardware_concurrency()));
    return count;
}

void BandWorkers::run(int parts, const std::function<void(int, int)>& part)
{
    start(parts, part);
    finish();
}

void BandWorkers::start(int parts, const std::function<void(int, int)>& part)
{
    const int helpers = std::min(parts, workers()) - 1;
    {
        const std::lock_guard lock(m_mutex);
        while (int(m_threads.size()) < helpers)
            m_threads.emplace_back([this, worker = int(m_threads.size()) + 1] { work(worker); });
        m_part = &part;
        m_parts = parts;
        m_next = 0;
        m_finished = 0;
        m_joined = 0;
        m_helpers = helpers;
        ++m_job;
    }
    m_started = true;
    m_wake.notify_all();
}

void BandWorkers::finish()
{
    if (!m_started)
        return;
    m_started = false;
    runParts(0);
    std::unique_lock lock(m_mutex);
    m_done.wait(lock, [this] { return m_finished == m_parts; });
    m_part = nullptr;
    m_missed = std::max(m_helpers - m_joined, 0);
}

bool BandWorkers::runParts(int worker)
{
    std::unique_lock lock(m_mutex);
    bool last = false;
    bool joined = worker == 0;
    while (m_part && m_next < m_parts) {
        const int index = m_next++;
        if (!joined) {
            joined = true;
            ++m_joined;
        }
        const std::function<void(int, int)>& part = *m_part;
        lock.unlock();
        part(index, worker);
        lock.lock();
        last = ++m_finished == m_parts;
    }
    return last;
}

void BandWorkers::work(int worker)
{
    quint64 seen = 0;
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [&] { return m_stop || (m_job != seen && m_part); });
            if (m_stop)
                return;
            seen = m_job;
        }
        if (runParts(worker))
            m_done.notify_one();
    }
}

void paintTrackFrame(QImage& target, const TrackFrame& frame, BandWorkers& workers)
{
    const int height = target.height();
    // One band a thread, equal in work rather than in height: more bands cost
    // more in work done again in each than their smaller pixel rows gain.
    const int threads = std::clamp(height / minBandRows, 1, BandWorkers::workers());
    // But a few threads slow to start the last job while the others took
    // part, their processors busy with other programs, are likely late for
    // this one too: the first bands, one a thread, then hold most of the work
    // and as many small ones follow, so that the threads there take the share
    // of those not there yet. With most threads missing, all processors are
    // busy, or the program has only a few: smaller bands would only cost.
    const int missed = workers.missed();
    const bool late = missed > 0 && missed <= threads / 4 && height / minBandRows >= 2 * threads;
    const int bands = late ? 2 * threads : threads;
    std::vector<int> edges;
    bandEdges(frame, height, bands, threads, late ? lateShare : 1.0, edges);
    workers.run(bands, [&](int b, int) {
        paintBand(target, edges[size_t(b)], edges[size_t(b) + 1], frame);
    });
}
