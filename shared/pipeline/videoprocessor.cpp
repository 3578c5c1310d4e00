/*
 * Unpacks the records of a CAT240 block one at a time and emits a radial for each one whose cells
 * can be read. A record first passes the format check, then the library spreads its cells into a
 * buffer that all records share, and the result is copied into a radial of its own. Records that
 * fail on the way are dropped with a warning, throttled per kind; summary records are dropped
 * silently.
 */
#include "videoprocessor.h"

#include <catalex.h>

namespace {

constexpr int InitialCells = 65536;

// The largest video block a record can carry: I240/052 with REP 254 of 256
// octets. A cell count beyond what it holds at the record's resolution is not
// believed, however the record claims it.
constexpr qsizetype MaxBlockOctets = 254 * 256;

// Warning kinds beside the library's reason codes.
constexpr int UnsupportedFormat = 1000;
constexpr int BufferTooSmall = 1001;

// The resolution code as I240/048 gives it, not a count of bits.
constexpr int EightBitCells = 4;

} // namespace

VideoProcessor::VideoProcessor(QObject* parent)
    : QObject(parent), m_cells(InitialCells, 0), m_clock(systemClock()),
      m_record(std::make_unique<ast_cat240_t>())
{
}

// Defined here because unique_ptr needs the complete ast_cat240_t to delete it, and the header
// only declares that type.
VideoProcessor::~VideoProcessor() = default;

void VideoProcessor::setClock(PipelineClockPtr clock)
{
    m_clock = clock ? std::move(clock) : systemClock();
}

void VideoProcessor::procAsterixBlock(const ast_datablock_t* block)
{
    if (block == nullptr || !block->valid || block->category != 240)
        return;
    const uint64_t count = qMin<uint64_t>(block->record_count, AST_MAX_RECORDS_PER_BLOCK);
    for (uint64_t i = 0; i < count; ++i)
        procRecord(block->records[i]);
}

void VideoProcessor::procRecord(const ast_datarecord_t& record)
{
    const ast_cat240_t& video = *ast_datarecord_240_disassemble_into(&record, m_record.get());
    const ast_dataitem_240_048_t& format = video.i240_048;
    if (format.present && (format.compression || format.resolution != EightBitCells)) {
        warn(UnsupportedFormat,
             tr("Video Processor: Unsupported video resolution or compressed video, record "
                "dropped."));
        return;
    }
    const ast_video_vector_t vector =
        ast_datarecord_240_get_vector(&video, m_cells.data(), uint64_t(m_cells.size()));
    switch (vector.status) {
    case AST_VIDEO_OK:
        break;
    case AST_VIDEO_SUMMARY:
        return;
    case AST_VIDEO_ARRAY_TOO_SMALL: {
        // At 8 bits a cell this gives 254 * 256 * 8 / 8 = 65024 cells. The record is dropped
        // either way; a grown buffer serves the records after it.
        const qsizetype bound =
            MaxBlockOctets * 8 / qsizetype(ast_video_resolution_bits(vector.resolution));
        if (vector.cell_count <= uint64_t(bound))
            m_cells.resize(qsizetype(vector.cell_count));
        warn(BufferTooSmall, tr("Video Processor: Video vector exceeds the amplitude buffer (%1 "
                                "cells), record dropped.")
                                 .arg(vector.cell_count));
        return;
    }
    default:
        warn(int(vector.status),
             tr("Video Processor: Video vector error %1, record dropped.").arg(vector.status));
        return;
    }

    Radial radial;
    const ast_sacsic_t source = ast_datarecord_240_get_sacsic(record);
    if (source.valid) {
        radial.sac = source.sac;
        radial.sic = source.sic;
    }
    if (vector.tod_valid)
        radial.timeOfDay = vector.hour * 3600.0 + vector.minute * 60.0 + vector.second +
                           vector.millisecond / 1000.0;
    radial.startAzimuth = vector.start_azimuth;
    radial.endAzimuth = vector.end_azimuth;
    radial.cellRange = vector.cell_range;
    radial.startCell = int(vector.start_cell);
    radial.cellCount = int(vector.cell_count);
    radial.valueMask = quint16(vector.value_mask);
    radial.amplitudes.resize(radial.cellCount);
    char* out = radial.amplitudes.data();
    // Readers must take the bytes as unsigned: where char is signed, an amplitude of 200 is stored
    // as -56.
    for (int i = 0; i < radial.cellCount; ++i)
        out[i] = char(m_cells[i] & 0xFF);
    emit radialReady(radial);
}

void VideoProcessor::warn(int kind, const QString& text)
{
    // A held-back warning leaves the stored time alone, so a steady fault is still reported once a
    // second: of warnings at 0, 400 and 1000 ms, the first and the last go out.
    const qint64 now = m_clock->elapsedMs();
    const auto last = m_lastReportMs.constFind(kind);
    if (last != m_lastReportMs.constEnd() && now - *last < 1000)
        return;
    m_lastReportMs.insert(kind, now);
    emit message(LogLevel::Warning, text);
}
