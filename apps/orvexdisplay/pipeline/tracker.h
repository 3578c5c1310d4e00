#pragma once

#include "loglevel.h"
#include "sensorinfo.h"
#include "trackstore.h"

#include <catalex.h>

#include <QObject>
#include <QSharedPointer>

#include <memory>

class AleniaSirMRadarMessage;
class Projector;
namespace velmara::modes {
class ModeSMessage;
}
using velmara::modes::ModeSMessage;

// Turns the reports of one sensor into tracks of the session's track store.
// One per input session.
class Tracker : public QObject
{
    Q_OBJECT

public:
    Tracker(QSharedPointer<TrackManager> trackManager, Projector* projector,
            QObject* parent = nullptr);
    ~Tracker() override;

    // The tracker of the sensor's kind, or null when there is none for it.
    // The caller owns the result.
    static Tracker* create(const SensorInfoPtr& sensor, QSharedPointer<TrackManager> trackManager,
                           Projector* projector, QObject* parent = nullptr);

public slots:
    virtual int type() const;
    // Blocks of categories the tracker does not handle change nothing.
    virtual void procAsterixBlock(const ast_datablock_t* block) = 0;
    virtual void procModeSMsg(std::shared_ptr<ModeSMessage> message) = 0;
    virtual void procSirMMsg(QSharedPointer<AleniaSirMRadarMessage> message);

signals:
    void message(LogLevel level, QString message);

protected:
    QSharedPointer<TrackManager> trackManager;
    Projector* projector = nullptr;
};
