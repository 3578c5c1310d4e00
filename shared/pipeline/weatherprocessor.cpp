#include "weatherprocessor.h"

#include <QTime>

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
    return QTime::fromMSecsSinceStartOfDay(int(((ms % Day) + Day) % Day))
        .toString(QStringLiteral("hh:mm:ss.zzz"));
}

} // namespace

WeatherProcessor::WeatherProcessor(QObject* parent) : QObject(parent) {}

void WeatherProcessor::reset()
{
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
    default:
        emit message(LogLevel::Debug,
                     tr("Weather Processor: Unsupported CAT008 message type: %1")
                         .arg(record.messageType));
        break;
    }
}

void WeatherProcessor::startPicture(const Record& record)
{
    if (m_pictureOpen)
        emit message(LogLevel::Warning,
                     tr("Weather Processor: Incomplete weather picture discarded by new SOP."));
    m_pictureOpen = true;
    m_picture = Picture();
    m_picture.timeOfDay = record.timePresent ? record.timeOfDay : -1;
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
    const double lsb = std::ldexp(1.0, m_scaleFactor - 7);
    const quint8 intensity = record.intensity & 0x7;
    for (const Record::Vector& v : record.vectors)
        m_picture.vectors.append(PolarVector{intensity, v.startRange * lsb, v.endRange * lsb,
                                             v.azimuth});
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
    const qsizetype received = m_picture.vectors.size();
    if (!record.totalPresent) {
        emit message(LogLevel::Debug,
                     tr("Weather Processor: EOP received, weather picture: %1 vector(s).")
                         .arg(received));
    } else {
        const bool complete = received == record.total;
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
    Picture picture = std::move(m_picture);
    m_picture = Picture();
    m_pictureOpen = false;
    emit pictureReady(picture);
}
