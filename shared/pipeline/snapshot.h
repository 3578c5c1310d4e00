#pragma once

#include "alerts.h"
#include "videoprocessor.h"

#include <QDateTime>
#include <QGeoCoordinate>
#include <QList>
#include <QMetaType>
#include <QPointF>
#include <QString>

// The flat copy of one track that the display draws; texts come pre-formatted
// and only the trail dots to be drawn are carried.
struct SnapshotTrack
{
    quint64 serial = 0;
    int id = 0;
    uint icaoAddress = 0;
    bool icaoAddressValid = false;
    QString callsign; // "-------" when not valid
    bool callsignValid = false;
    int mode3A = 0;
    bool mode3AValid = false;
    bool mode3ASmoothed = false;
    bool mode3AGarbled = false;
    int sensorType = 0;
    int state = 0;
    bool coasting = false;
    QGeoCoordinate position;
    bool positionValid = false;
    QPointF mapPoint;
    bool mapPointValid = false;
    double groundSpeed = 0; // knots
    bool groundSpeedValid = false;
    double heading = 0; // degrees
    bool headingValid = false;
    bool smr = false;
    int altitude = 0; // feet
    bool altitudeValid = false;
    int selectedAltitude = 0;
    bool selectedAltitudeValid = false;
    int verticalRate = 0; // feet per minute
    bool verticalRateValid = false;
    int verticalTrend = 0;
    QDateTime lastUpdate;
    QString icaoAddressText;
    QString mode3AText;
    QList<QPointF> trailDots; // newest first
    QString alertText;
};

// Everything the display needs of tracks and alerts at one moment.
struct Snapshot
{
    QList<SnapshotTrack> tracks;
    QList<SnapshotAlert> alerts;
    bool msawActive = false;
    bool apwActive = false;
    bool stcaActive = false;
};

// The radials received since the last video publication.
struct VideoBatch
{
    QList<VideoProcessor::Radial> radials; // in arrival order
    double firstTimeOfDay = -1;            // seconds; -1 without radials
    double lastTimeOfDay = -1;
};

// Figures of the last statistics window, sent by value every 10 s.
struct PipelineStats
{
    qint64 snapshotTracks = 0;
    qint64 snapshotAlerts = 0;
    qint64 genAvgMs = 0;
    qint64 genMaxMs = 0;
    double inputPacketsPerSec = 0;
    double inputKBytesPerSec = 0;
    double videoRadialsPerSec = 0;
    double weatherSecondsPerPicture = 0;
    bool weatherIntervalValid = false;
    qint64 weatherVectors = 0;
    // Input thrown away in the window, each kind counted on its own.
    quint64 inputShedDatagrams = 0;     // undecoded: decoding could not keep up
    quint64 inputRejectedDatagrams = 0; // from senders not allowed
    quint64 inputInvalidBlocks = 0;     // ASTERIX blocks that did not decode
};

Q_DECLARE_METATYPE(PipelineStats)
