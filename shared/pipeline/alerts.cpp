/*
 * Keeps safety alerts by id, ages them and copies them out for display. An alert is fetched or
 * created by its id, linked to its tracks and moved through its statuses; a one-second timer then
 * ends an active alert whose reports stop, and later terminates and removes it. Links run both
 * ways, the alert holding weak references and the track being told to add or drop the alert, so
 * they are changed through the manager and not by setTrack1() or setTrack2() alone. Ages are
 * measured in the pipeline clock's milliseconds, while the date-times are for display.
 */
#include "alerts.h"

#include "track.h"

// A null clock is replaced by the system clock, so the stamping methods use m_clock without a
// check.
Alert::Alert(int id, PipelineClockPtr clock)
    : m_clock(clock ? std::move(clock) : systemClock()), m_id(id)
{
    m_lastTime = m_firstTime = m_clock->utcNow();
    m_lastTimeMs = m_clock->elapsedMs();
}

QString Alert::typeName(int type)
{
    switch (type) {
    case Msaw:
        return QStringLiteral("MSAW");
    case Apw:
        return QStringLiteral("APW");
    case Stca:
        return QStringLiteral("STCA");
    default:
        return QStringLiteral("UNKNOWN");
    }
}

QString Alert::statusText(int status)
{
    switch (status) {
    case Initial:
        return QStringLiteral("Initial");
    case Active:
        return QStringLiteral("Active");
    case End:
        return QStringLiteral("End");
    case Terminated:
        return QStringLiteral("Terminated");
    default:
        return QStringLiteral("---");
    }
}

void Alert::stampLast()
{
    m_lastTime = m_clock->utcNow();
    m_lastTimeMs = m_clock->elapsedMs();
}

void Alert::stampEnd()
{
    m_endTime = m_clock->utcNow();
    m_endTimeMs = m_clock->elapsedMs();
}

void Alert::setStatus(int status)
{
    switch (status) {
    case Initial:
        m_status = Initial;
        // The millisecond stamps stay: checkLife() reads them only for active or ended alerts, and
        // entering either status stamps what it reads.
        m_firstTime = m_lastTime = QDateTime();
        break;
    case Active:
        // Each further Active report renews only the last time. An ended alert that is reported
        // again passes here and gets a new first time.
        if (m_status != Active) {
            m_status = Active;
            m_firstTime = m_clock->utcNow();
        }
        stampLast();
        break;
    case End:
    case Terminated:
        // A repeated End changes nothing, so it cannot put off the removal, which counts from the
        // end stamp.
        if (m_status == Initial || m_status == Active) {
            m_status = status;
            stampEnd();
            stampLast();
        } else if (status == Terminated && m_status == End) {
            // The end stamp keeps the moment the alert ended, not the moment it was terminated.
            m_status = Terminated;
        }
        break;
    default:
        break;
    }
}

void Alert::reset()
{
    m_type = 0;
    m_status = Initial;
    m_lastTime = m_firstTime = QDateTime();
}

AlertManager::AlertManager(QObject* parent) : QObject(parent), m_clock(systemClock())
{
    connect(&m_timer, &QTimer::timeout, this, &AlertManager::checkLife);
    m_timer.start(1000);
}

// Alerts keep the clock they were created with, and checkLife() subtracts their stamps from this
// clock's time, so set it before alerts are made.
void AlertManager::setClock(PipelineClockPtr clock)
{
    m_clock = clock ? std::move(clock) : systemClock();
}

QSharedPointer<Alert> AlertManager::alertForId(int id)
{
    // operator[] enters a null pointer for an unknown id; the reference lets the new alert fill
    // that same entry.
    QSharedPointer<Alert>& alert = m_alerts[id];
    if (!alert)
        alert = QSharedPointer<Alert>::create(id, m_clock);
    return alert;
}

QSharedPointer<Alert> AlertManager::findAlert(int id) const
{
    return m_alerts.value(id);
}

void AlertManager::removeAlert(const QSharedPointer<Alert>& alert)
{
    if (!alert)
        return;
    // Compares the pointer as well as the id, so that another alert entered under the same id
    // stays in the table.
    const auto it = m_alerts.constFind(alert->id());
    if (it != m_alerts.constEnd() && *it == alert)
        m_alerts.erase(it);
    if (QSharedPointer<Track> track = alert->track1())
        track->removeAlert(alert);
    if (QSharedPointer<Track> track = alert->track2())
        track->removeAlert(alert);
}

void AlertManager::clear()
{
    m_alerts.clear();
}

void AlertManager::relink(const QSharedPointer<Alert>& alert, const QSharedPointer<Track>& track,
                          bool first)
{
    // Both links are read before the change, because afterwards the alert no longer names the
    // track it leaves.
    const QSharedPointer<Track> old = first ? alert->track1() : alert->track2();
    const QSharedPointer<Track> other = first ? alert->track2() : alert->track1();
    if (first)
        alert->setTrack1(track);
    else
        alert->setTrack2(track);
    // An STCA alert may name one track twice; it stays in the set while a
    // link remains.
    if (old && old != track && old != other)
        old->removeAlert(alert);
    if (track)
        track->addAlert(alert);
}

void AlertManager::linkTrack1(const QSharedPointer<Alert>& alert,
                              const QSharedPointer<Track>& track)
{
    relink(alert, track, true);
}

void AlertManager::linkTrack2(const QSharedPointer<Alert>& alert,
                              const QSharedPointer<Track>& track)
{
    relink(alert, track, false);
}

void AlertManager::setTimeouts(uint endMs, uint removeMs)
{
    m_endTimeout = endMs;
    m_removeTimeout = removeMs;
}

void AlertManager::checkLife()
{
    const qint64 now = m_clock->elapsedMs();
    // A copy of strong references: removeAlert() may erase from the table during the loop, and the
    // alert passed to it outlives its entry.
    const QList<QSharedPointer<Alert>> alerts = m_alerts.values();
    for (const QSharedPointer<Alert>& alert : alerts) {
        // With the default 8000 ms, an alert last reported at 10000 ends in the first pass at
        // 18000 or later. The else leaves its removal to a later pass, even with a removal timeout
        // of 0.
        if (alert->isActive() && now - alert->lastTimeMs() >= qint64(m_endTimeout))
            alert->setStatus(Alert::End);
        else if (alert->isEnded() && now - alert->endTimeMs() >= qint64(m_removeTimeout))
            alert->setStatus(Alert::Terminated);
        // Also catches alerts that were set to Terminated outside this pass.
        if (alert->isTerminated())
            removeAlert(alert);
    }
}

namespace {

QString liveTrackText(const Track& track)
{
    if (track.callsignValid())
        return track.callsign();
    if (track.mode3AValid())
        return QLatin1Char('A') + paddedNumber(uint(track.mode3A()), 8, 4);
    return QLatin1Char('#') + paddedNumber(uint(track.id()), 10, 4);
}

// The track as the CAT004 message named it, in brackets: the display has lost it.
QString reportedTrackText(bool mode3AValid, int mode3A, uint number)
{
    if (mode3AValid)
        return QLatin1String("[A") + paddedNumber(uint(mode3A), 8, 4) + QLatin1Char(']');
    return QLatin1String("[#") + paddedNumber(number, 10, 4) + QLatin1Char(']');
}

} // namespace

QList<SnapshotAlert> AlertManager::snapshot() const
{
    QList<SnapshotAlert> list;
    list.reserve(m_alerts.size());
    for (const QSharedPointer<Alert>& alert : m_alerts) {
        SnapshotAlert s;
        s.id = alert->id();
        s.type = alert->type();
        s.status = alert->status();
        s.statusText = Alert::statusText(s.status);
        s.objectName = alert->objectName();
        s.lastTime = alert->lastTime();
        s.firstTime = alert->firstTime();
        s.endTime = alert->endTime();
        // The strong reference is taken once, so the serial and the text below come from the same
        // track. If the track is gone, the serial is 0 and the text is built from the number and
        // code stored in the alert.
        const QSharedPointer<Track> track1 = alert->track1();
        s.track1Serial = track1 ? qint64(track1->serial()) : 0;
        s.track1Number = int(alert->track1Number());
        s.track1Mode3A = alert->track1Mode3A();
        s.track1Mode3AValid = alert->track1Mode3AValid();
        s.track1Text =
            track1 ? liveTrackText(*track1)
                   : reportedTrackText(s.track1Mode3AValid, s.track1Mode3A, alert->track1Number());
        s.isStca = alert->isStca();
        if (s.isStca) {
            const QSharedPointer<Track> track2 = alert->track2();
            s.track2Serial = track2 ? qint64(track2->serial()) : 0;
            s.track2Number = int(alert->track2Number());
            s.track2Mode3A = alert->track2Mode3A();
            s.track2Mode3AValid = alert->track2Mode3AValid();
            s.track2Text = track2 ? liveTrackText(*track2)
                                  : reportedTrackText(s.track2Mode3AValid, s.track2Mode3A,
                                                      alert->track2Number());
        } else if (alert->isApw()) {
            // Outside STCA the second track's serial, number and code keep their defaults, and its
            // text carries the object name or a placeholder instead.
            s.track2Text = s.objectName.isEmpty() ? QStringLiteral("N/A") : s.objectName;
        } else {
            s.track2Text = QStringLiteral("---");
        }
        list.append(s);
    }
    return list;
}
