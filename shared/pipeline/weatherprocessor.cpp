/*
 * Assembles weather pictures from CAT008 records. Each valid record is first copied into a plain
 * Record, then procRecord acts on its message type: a start message opens a picture, vector
 * messages add to it and an end message publishes it. Vectors count only while a picture is open
 * and a scale factor is known. The scale factor outlives the picture it came with, so a later
 * start message may omit it; only reset forgets it.
 */
#include "weatherprocessor.h"

#include <catalex.h>

#include <QTime>

#include <array>
#include <cmath>

namespace {

constexpr int PolarVectors = 1;
constexpr int StartOfPicture = 254;
constexpr int EndOfPicture = 255;

// "hh:mm:ss.zzz" of seconds since midnight, milliseconds rounded half away from zero.
QString timeText(double seconds)
{
    const qint64 ms = qint64(std::round(seconds * 1000.0));
    constexpr qint64 Day = 24 * 3600 * 1000;
    // The remainder of a negative number is negative in C++, so a day is added and the remainder
    // taken again: -1 ms becomes 23:59:59.999, and 86400 s wraps to 00:00:00.000.
    return QTime::fromMSecsSinceStartOfDay(int(((ms % Day) + Day) % Day))
        .toString(QStringLiteral("hh:mm:ss.zzz"));
}

} // namespace

WeatherProcessor::WeatherProcessor(QObject* parent)
    : QObject(parent), m_record(std::make_unique<ast_cat008_t>())
{
}

// Must stay in the source file: deleting m_record needs the complete ast_cat008_t.
WeatherProcessor::~WeatherProcessor() = default;

void WeatherProcessor::procAsterixBlock(const ast_datablock_t* block)
{
    if (block == nullptr || !block->valid || block->category != 8)
        return;
    // Storage for the vectors of one record at a time, overwritten by the next. Record only holds
    // a span into it, so procRecord must copy what it keeps, as addVectors does.
    std::array<Record::Vector, AST_008_MAX_VECTORS> vectors;
    const uint64_t count = qMin<uint64_t>(block->record_count, AST_MAX_RECORDS_PER_BLOCK);
    for (uint64_t i = 0; i < count; ++i) {
        const ast_cat008_t& weather =
            *ast_datarecord_008_disassemble_into(&block->records[i], m_record.get());
        if (!weather.valid)
            continue;
        Record record;
        // Values are copied even when their item is absent; the handlers must look at the matching
        // present flag before they use one.
        record.messageTypePresent = weather.i008_000.present;
        record.messageType = int(weather.i008_000.message_type);
        const ast_dataitem_008_020_t& qualifier = weather.i008_020;
        record.qualifierPresent = qualifier.present;
        record.org = qualifier.org;
        record.intensity = quint8(qualifier.intensity & 0x7);
        record.tst = qualifier.tst;
        record.er = qualifier.er;
        const ast_dataitem_008_034_t& polar = weather.i008_034;
        record.vectorsPresent = polar.present;
        const size_t vectorCount = qMin<size_t>(polar.count, vectors.size());
        for (size_t v = 0; v < vectorCount; ++v)
            vectors[v] = {polar.vectors[v].start_range, polar.vectors[v].end_range,
                          polar.vectors[v].azimuth};
        record.vectors = std::span<const Record::Vector>(vectors.data(), vectorCount);
        record.timePresent = weather.i008_090.present;
        record.timeOfDay = weather.i008_090.raw * weather.i008_090.lsb;
        record.scalePresent = weather.i008_100.present;
        record.scaleFactor = weather.i008_100.f;
        record.totalPresent = weather.i008_120.present;
        record.total = int(weather.i008_120.total);
        procRecord(record);
    }
}

void WeatherProcessor::reset()
{
    // An open picture is dropped without a message or a pictureReady. Vectors are then refused
    // until a start message brings a scale factor again.
    m_pictureOpen = false;
    m_scaleFactorKnown = false;
    m_scaleFactor = 0;
    m_picture = Picture();
}

void WeatherProcessor::procRecord(const Record& record)
{
    if (!record.messageTypePresent)
        return;
    switch (record.messageType) {
    case StartOfPicture:
        startPicture(record);
        break;
    case PolarVectors:
        addVectors(record);
        break;
    case EndOfPicture:
        endPicture(record);
        break;
    // Other types leave an open picture as it is.
    default:
        emit message(
            LogLevel::Debug,
            tr("Weather Processor: Unsupported CAT008 message type: %1").arg(record.messageType));
        break;
    }
}

void WeatherProcessor::startPicture(const Record& record)
{
    // The end message of the previous picture never came. What was collected is thrown away, not
    // published.
    if (m_pictureOpen)
        emit message(LogLevel::Warning,
                     tr("Weather Processor: Incomplete weather picture discarded by new SOP."));
    m_pictureOpen = true;
    m_picture = Picture();
    m_picture.timeOfDay = record.timePresent ? record.timeOfDay : -1;
    // Without I008/100 the factor of an earlier start message stays in force.
    if (record.scalePresent) {
        m_scaleFactor = record.scaleFactor;
        m_scaleFactorKnown = true;
    }
    const QString na = QStringLiteral("N/A");
    emit message(LogLevel::Debug,
                 tr("Weather Processor: SOP received (time of day: %1, scale factor: %2).")
                     .arg(record.timePresent ? timeText(record.timeOfDay) : na,
                          record.scalePresent ? QString::number(record.scaleFactor) : na));
}

void WeatherProcessor::addVectors(const Record& record)
{
    if (!m_pictureOpen) {
        emit message(LogLevel::Debug, tr("Weather Processor: Polar vectors received without SOP, "
                                         "record dropped."));
        return;
    }
    // Comes before the checks on org, tst and er, which mean nothing when the qualifier is absent.
    if (!record.qualifierPresent || !record.vectorsPresent) {
        emit message(LogLevel::Debug,
                     tr("Weather Processor: Polar vector record incomplete, record dropped."));
        return;
    }
    if (record.org) {
        emit message(LogLevel::Warning, tr("Weather Processor: Weather vectors in system "
                                           "coordinates are not supported, record dropped."));
        return;
    }
    if (record.tst || record.er) {
        emit message(LogLevel::Debug,
                     tr("Weather Processor: Test or error polar vector, record dropped."));
        return;
    }
    if (!m_scaleFactorKnown) {
        emit message(LogLevel::Warning, tr("Weather Processor: No scaling factor received, "
                                           "weather vectors dropped."));
        return;
    }
    // One raw count is 2^(f-7) NM. With f = 0 that is 1/128 NM, so a raw range of 1280 becomes 10
    // NM; with f = 7 a count is a whole mile.
    const double lsb = std::ldexp(1.0, m_scaleFactor - 7);
    const quint8 intensity = record.intensity & 0x7;
    for (const Record::Vector& v : record.vectors)
        m_picture.vectors.append(
            PolarVector{intensity, v.startRange * lsb, v.endRange * lsb, v.azimuth});
    emit message(LogLevel::Debug,
                 tr("Weather Processor: %1 polar vector(s) received (intensity %2, total %3).")
                     .arg(record.vectors.size())
                     .arg(intensity)
                     .arg(m_picture.vectors.size()));
}

void WeatherProcessor::endPicture(const Record& record)
{
    if (!m_pictureOpen)
        return;
    // Counts only the vectors that addVectors accepted, while the total comes from the sender. A
    // dropped test or error record with vectors therefore makes the picture look incomplete.
    const qsizetype received = m_picture.vectors.size();
    if (!record.totalPresent) {
        emit message(
            LogLevel::Debug,
            tr("Weather Processor: EOP received, weather picture: %1 vector(s).").arg(received));
    } else {
        const bool complete = received == record.total;
        // An incomplete picture is still published below; the warning is the only difference to
        // the receiver.
        if (!complete)
            emit message(LogLevel::Warning, tr("Weather Processor: Incomplete weather picture: "
                                               "%1 of %2 vectors received.")
                                                .arg(received)
                                                .arg(record.total));
        emit message(LogLevel::Debug,
                     tr("Weather Processor: EOP received, weather picture %1: %2 of %3 "
                        "vector(s).")
                         .arg(complete ? tr("complete") : tr("incomplete"))
                         .arg(received)
                         .arg(record.total));
    }
    // The state is closed before the signal goes out, so a directly connected slot that calls
    // reset or feeds another record finds no open picture, and its changes are not overwritten
    // afterwards.
    Picture picture = std::move(m_picture);
    m_picture = Picture();
    m_pictureOpen = false;
    emit pictureReady(picture);
}
