#include "weatherprocessor.h"

WeatherProcessor::WeatherProcessor(QObject* parent) : QObject(parent) {}

void WeatherProcessor::reset()
{
    m_pictureOpen = false;
    m_scaleFactorKnown = false;
    m_scaleFactor = 0;
    m_picture = Picture();
}
