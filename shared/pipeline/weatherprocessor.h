#pragma once

#include "loglevel.h"

#include <QList>
#include <QObject>

// Collects the polar weather vectors of CAT008 between a start-of-picture and an
// end-of-picture message into one picture.
class WeatherProcessor : public QObject
{
    Q_OBJECT

public:
    // One stretch of one azimuth at one intensity level.
    struct PolarVector
    {
        quint8 intensity = 0; // 0 to 7
        double startRange = 0; // nautical miles from the radar
        double endRange = 0;
        double azimuth = 0; // degrees clockwise from north
    };

    // One complete weather picture, as published to the display.
    struct Picture
    {
        double timeOfDay = -1; // seconds since midnight from the SOP; -1 without
        QList<PolarVector> vectors; // in the order received
    };

    explicit WeatherProcessor(QObject* parent = nullptr);

    // A new input: the open picture and the scale factor belong to the old sensor.
    void reset();

signals:
    void pictureReady(WeatherProcessor::Picture picture);
    void message(LogLevel level, QString message);

private:
    bool m_pictureOpen = false;
    bool m_scaleFactorKnown = false;
    int m_scaleFactor = 0;
    Picture m_picture;
};

Q_DECLARE_METATYPE(WeatherProcessor::Picture)
