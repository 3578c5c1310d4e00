#pragma once

#include "pipelineclock.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QTimer>
#include <QWeakPointer>

class Track;

// One safety-net alert of CAT004, kept by its alert identifier. It names its
// tracks only weakly, so a removed track becomes a null link.
class Alert
{
public:
    enum Type : int
    {
        Msaw = 1,
        Apw = 2,
        Stca = 3
    };
    enum Status : int
    {
        Initial = 0,
        Active = 1,
        End = 2,
        Terminated = 3
    };

    // Time stamps come from the clock; the alert manager hands over the engine's.
    explicit Alert(int id, PipelineClockPtr clock = systemClock());

    static QString typeName(int type);
    static QString statusText(int status);

    int type() const { return m_type; }
    void setType(int type) { m_type = type; }
    int id() const { return m_id; }
    void setId(int id) { m_id = id; }

    uint track1Number() const { return m_track1Number; }
    void setTrack1Number(uint number) { m_track1Number = number; }
    int track1Mode3A() const { return m_track1Mode3A; }
    void setTrack1Mode3A(int code) { m_track1Mode3A = code; }
    bool track1Mode3AValid() const { return m_track1Mode3AValid; }
    void setTrack1Mode3AValid(bool valid) { m_track1Mode3AValid = valid; }
    // The linked track, or null when it is gone.
    QSharedPointer<Track> track1() const { return m_track1.toStrongRef(); }
    void setTrack1(const QSharedPointer<Track>& track) { m_track1 = track; }

    uint track2Number() const { return m_track2Number; }
    void setTrack2Number(uint number) { m_track2Number = number; }
    int track2Mode3A() const { return m_track2Mode3A; }
    void setTrack2Mode3A(int code) { m_track2Mode3A = code; }
    bool track2Mode3AValid() const { return m_track2Mode3AValid; }
    void setTrack2Mode3AValid(bool valid) { m_track2Mode3AValid = valid; }
    QSharedPointer<Track> track2() const { return m_track2.toStrongRef(); }
    void setTrack2(const QSharedPointer<Track>& track) { m_track2 = track; }

    QString objectName() const { return m_objectName; }
    void setObjectName(const QString& name) { m_objectName = name; }

    int status() const { return m_status; }
    // Moves the status and its times by the transition table; unknown values
    // and transitions that the table does not allow change nothing.
    void setStatus(int status);
    // Back to Initial with type 0 and no first or last time; links, numbers,
    // codes, object name and end time stay.
    void reset();

    bool isStca() const { return m_type == Stca; }
    bool isApw() const { return m_type == Apw; }
    bool isInitial() const { return m_status == Initial; }
    bool isActive() const { return m_status == Active; }
    bool isEnded() const { return m_status == End; }
    bool isTerminated() const { return m_status == Terminated; }

    // UTC times for display.
    QDateTime lastTime() const { return m_lastTime; }
    QDateTime firstTime() const { return m_firstTime; }
    QDateTime endTime() const { return m_endTime; }
    // The last report and the end on the pipeline clock; the manager ages by them.
    qint64 lastTimeMs() const { return m_lastTimeMs; }
    qint64 endTimeMs() const { return m_endTimeMs; }

private:
    void stampLast();
    void stampEnd();

    PipelineClockPtr m_clock;
    int m_type = 0;
    int m_id = 0;
    uint m_track1Number = 0;
    int m_track1Mode3A = 0;
    bool m_track1Mode3AValid = false;
    QWeakPointer<Track> m_track1;
    uint m_track2Number = 0;
    int m_track2Mode3A = 0;
    bool m_track2Mode3AValid = false;
    QWeakPointer<Track> m_track2;
    QString m_objectName;
    int m_status = Initial;
    QDateTime m_lastTime;
    QDateTime m_firstTime;
    QDateTime m_endTime;
    qint64 m_lastTimeMs = 0;
    qint64 m_endTimeMs = 0;
};

// The flat copy of one alert that crosses to the GUI thread in the snapshot.
struct SnapshotAlert
{
    int id = 0;
    int type = 0;
    int status = 0;
    QString statusText;
    QString objectName;
    QDateTime lastTime;
    QDateTime firstTime;
    QDateTime endTime;
    qint64 track1Serial = 0;
    int track1Number = 0;
    int track1Mode3A = 0;
    bool track1Mode3AValid = false;
    QString track1Text;
    bool isStca = false;
    qint64 track2Serial = 0;
    int track2Number = 0;
    int track2Mode3A = 0;
    bool track2Mode3AValid = false;
    QString track2Text;
};

// The alerts of the session by alert identifier: ends the ones that the safety
// net stops refreshing and removes ended ones after a while.
class AlertManager : public QObject
{
    Q_OBJECT

public:
    explicit AlertManager(QObject* parent = nullptr);

    // Ageing and time stamps follow this clock; the engine supplies it.
    void setClock(PipelineClockPtr clock);

    // The alert with the id, created and entered when there is none.
    QSharedPointer<Alert> alertForId(int id);
    // The alert with the id, or null.
    QSharedPointer<Alert> findAlert(int id) const;
    // Takes the alert out of the table and out of its live tracks' alert sets.
    void removeAlert(const QSharedPointer<Alert>& alert);
    // Empties the table without touching tracks.
    void clear();
    bool contains(int id) const { return m_alerts.contains(id); }
    int count() const { return int(m_alerts.size()); }

    // Links the alert to a track (or to none, given null) and keeps the tracks'
    // alert sets in step: the track it leaves no longer holds it.
    void linkTrack1(const QSharedPointer<Alert>& alert, const QSharedPointer<Track>& track);
    void linkTrack2(const QSharedPointer<Alert>& alert, const QSharedPointer<Track>& track);

    uint endTimeout() const { return m_endTimeout; }
    uint removeTimeout() const { return m_removeTimeout; }
    void setTimeouts(uint endMs, uint removeMs);

    QList<SnapshotAlert> snapshot() const;

public slots:
    // The ageing pass, every second.
    void checkLife();

private:
    void relink(const QSharedPointer<Alert>& alert, const QSharedPointer<Track>& track, bool first);

    QHash<int, QSharedPointer<Alert>> m_alerts;
    QTimer m_timer;
    uint m_endTimeout = 8000;
    uint m_removeTimeout = 8000;
    PipelineClockPtr m_clock;
};

Q_DECLARE_METATYPE(Alert::Type)
