#include "videoprocessor.h"

namespace {

constexpr int InitialCells = 65536;

} // namespace

VideoProcessor::VideoProcessor(QObject* parent)
    : QObject(parent), m_cells(InitialCells, 0), m_clock(systemClock())
{
}

void VideoProcessor::setClock(PipelineClockPtr clock)
{
    m_clock = clock ? std::move(clock) : systemClock();
}

void VideoProcessor::warn(int kind, const QString& text)
{
    // At most one warning per second and kind.
    const qint64 now = m_clock->elapsedMs();
    const auto last = m_lastReportMs.constFind(kind);
    if (last != m_lastReportMs.constEnd() && now - *last < 1000)
        return;
    m_lastReportMs.insert(kind, now);
    emit message(LogLevel::Warning, text);
}
