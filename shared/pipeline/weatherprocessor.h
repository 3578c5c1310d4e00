#pragma once

#include "loglevel.h"

#include <QList>
#include <QObject>

#include <memory>
#include <span>

struct ast_cat008_t;
struct ast_datablock_t;

// Collects the polar weather vectors of CAT008 between a start-of-picture and an
// end-of-picture message into one picture.
class WeatherProcessor : public QObject
{
    Q_OBJECT

public:
    // One stretch of one azimuth at one intensity level.
    struct PolarVector
    {
        quint8 intensity = 0;  // 0 to 7
        double startRange = 0; // nautical miles from the radar
        double endRange = 0;
        double azimuth = 0; // degrees clockwise from north
    };

    // One complete weather picture, as published to the display.
    struct Picture
    {
        double timeOfDay = -1;      // seconds since midnight from the SOP; -1 without
        QList<PolarVector> vectors; // in the order received
    };

    // What the processor reads of one CAT008 record, in the units of the codec.
    struct Record
    {
        struct Vector
        {
            quint32 startRange = 0; // raw counts of 2^(f-7) NM
            quint32 endRange = 0;
            double azimuth = 0; // degrees
        };

        bool messageTypePresent = false;
        int messageType = 0;           // 1 polar vectors, 254 SOP, 255 EOP
        bool qualifierPresent = false; // I008/020
        bool org = false;              // vectors in system coordinates
        quint8 intensity = 0;
        bool tst = false;
        bool er = false;
        bool vectorsPresent = false; // I008/034
        std::span<const Vector> vectors;
        bool timePresent = false;  // I008/090
        double timeOfDay = 0;      // seconds
        bool scalePresent = false; // I008/100
        int scaleFactor = 0;       // f, -16 to 15
        bool totalPresent = false; // I008/120
        int total = 0;
    };

    explicit WeatherProcessor(QObject* parent = nullptr);
    ~WeatherProcessor() override;

    // Handles every record of a valid CAT008 block; other blocks are ignored.
    void procAsterixBlock(const ast_datablock_t* block);

    // Handles one record: opens, fills or closes the picture by its message type.
    void procRecord(const Record& record);

    // A new input: the open picture and the scale factor belong to the old sensor.
    void reset();

signals:
    void pictureReady(WeatherProcessor::Picture picture);
    void message(LogLevel level, QString message);

private:
    void startPicture(const Record& record);
    void addVectors(const Record& record);
    void endPicture(const Record& record);

    bool m_pictureOpen = false;
    bool m_scaleFactorKnown = false;
    int m_scaleFactor = 0;
    Picture m_picture;
    // Large: one is kept and filled in place for every record.
    std::unique_ptr<ast_cat008_t> m_record;
};

Q_DECLARE_METATYPE(WeatherProcessor::Picture)
