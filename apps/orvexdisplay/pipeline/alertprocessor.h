#pragma once

#include "alerts.h"
#include "loglevel.h"
#include "trackstore.h"

#include <catalex.h>

#include <QMap>
#include <QObject>
#include <QSharedPointer>

// Reads CAT004 safety-net messages: the on/off state of MSAW, APW and STCA from
// the alive messages, and the alerts that the alert messages start, refresh,
// link to tracks and end.
class AlertProcessor : public QObject
{
    Q_OBJECT

public:
    AlertProcessor(QSharedPointer<TrackManager> trackManager,
                   QSharedPointer<AlertManager> alertManager, QObject* parent = nullptr);

    // The last reported state; false for a function never reported.
    bool functionStatus(Alert::Type type) const { return m_functionStatus.value(type, false); }

public slots:
    // Blocks other than valid CAT004 blocks change nothing.
    void procAsterixBlock(const ast_datablock_t* block);
    // Reports every function that is on as off, then forgets them all.
    void reset();

signals:
    void alertStatusChanged(Alert::Type type, bool status);
    void message(LogLevel level, QString message);

private:
    void setFunctionStatus(Alert::Type type, bool status);
    void alive(const ast_cat004_t& r);
    void singleTrackAlert(const ast_cat004_t& r, Alert::Type type, const char* name);
    void stca(const ast_cat004_t& r);
    void endOfConflict(const ast_cat004_t& r);
    // Drops a link to a track that no longer carries the alert's number, then
    // links the track of the number when the link is empty.
    void link(const QSharedPointer<Alert>& alert, bool first, uint number, bool numberChanged);

    QSharedPointer<TrackManager> m_trackManager;
    QSharedPointer<AlertManager> m_alertManager;
    QMap<int, bool> m_functionStatus;
    // Filled in place record after record, not copied whole per record.
    ast_cat004_t m_record{};
};
