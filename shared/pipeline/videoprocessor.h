#pragma once

#include "loglevel.h"
#include "pipelineclock.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>

#include <memory>

struct ast_cat240_t;
struct ast_datablock_t;
struct ast_datarecord_t;

// Turns each CAT240 video record into one radial of cell amplitudes.
class VideoProcessor : public QObject
{
    Q_OBJECT

public:
    // One radial of radar video; cell i lies at (startCell + i) * cellRange metres.
    struct Radial
    {
        quint8 sac = 0; // 0 when I240/010 is absent
        quint8 sic = 0;
        double timeOfDay = -1;   // seconds since midnight; -1 without I240/140
        double startAzimuth = 0; // degrees clockwise from north
        double endAzimuth = 0;
        double cellRange = 0; // metres per cell
        int startCell = 0;
        int cellCount = 0;
        quint16 valueMask = 0; // 255 for 8-bit cells
        QByteArray amplitudes; // one byte per cell, nearest first
    };

    explicit VideoProcessor(QObject* parent = nullptr);
    ~VideoProcessor() override;

    // Warnings are throttled on this clock; the engine supplies it.
    void setClock(PipelineClockPtr clock);

    // Handles every record of a valid CAT240 block; other blocks are ignored.
    void procAsterixBlock(const ast_datablock_t* block);

signals:
    void radialReady(VideoProcessor::Radial radial);
    void message(LogLevel level, QString message);

private:
    void procRecord(const ast_datarecord_t& record);
    // Emits a warning unless one of the same kind went out less than 1 s ago.
    void warn(int kind, const QString& text);

    QList<int> m_cells;
    QHash<int, qint64> m_lastReportMs;
    PipelineClockPtr m_clock;
    // Filled in place record after record, not copied whole per record.
    std::unique_ptr<ast_cat240_t> m_record;
};

Q_DECLARE_METATYPE(VideoProcessor::Radial)
