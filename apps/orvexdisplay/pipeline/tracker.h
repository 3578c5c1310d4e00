#pragma once

#include "loglevel.h"
#include "projector.h"
#include "sensorinfo.h"
#include "trackstore.h"
#include "units.h"

#include <catalex.h>

#include <QDateTime>
#include <QGeoCoordinate>
#include <QObject>
#include <QPointF>
#include <QSharedPointer>

#include <atomic>
#include <limits>
#include <memory>
#include <vector>

class AleniaSirMRadarMessage;
namespace velmara::modes {
class ModeSMessage;
}
using velmara::modes::ModeSMessage;

// Turns the reports of one sensor into tracks of the session's track store.
// One per input session, made by create() for the kind of the session's sensor.
class Tracker : public QObject
{
    Q_OBJECT

public:
    Tracker(QSharedPointer<TrackManager> trackManager, Projector* projector,
            QObject* parent = nullptr);
    ~Tracker() override;

    // The tracker of the sensor's kind (types 1 to 5), or null for a null
    // sensor or any other kind. The caller owns the result.
    static Tracker* create(const SensorInfoPtr& sensor, QSharedPointer<TrackManager> trackManager,
                           Projector* projector, QObject* parent = nullptr);

    // Offset east and north of the origin, in metres, as a position on the
    // geodesic from the origin (the same sphere as atDistanceAndAzimuth).
    static QGeoCoordinate offsetPosition(const QGeoCoordinate& origin, double east, double north);
    // 2 climbing above 200 ft/min, 3 descending below -200, else 1 level.
    static int trendFromRate(int feetPerMinute)
    {
        // From sign bits, not comparisons: successive reports' rates go any
        // way, and branches on them would often be guessed wrong.
        const qint64 rate = feetPerMinute;
        return 1 + int(quint64(200 - rate) >> 63) + 2 * int(quint64(rate + 200) >> 63);
    }

    // Whether radar placements use the processor's fused multiply-add, as
    // they do where it has one. Tests turn it off to check the plain
    // arithmetic as well; it cannot be turned on where the processor lacks it.
    static bool fusedArithmetic();
    static void setFusedArithmetic(bool fused);

    // Whether blocks of the ASTERIX category make tracks here; a tracker that
    // does not say takes every category.
    virtual bool takesCategory(int category) const;

public slots:
    virtual int type() const;
    // Blocks of categories the tracker does not handle change nothing.
    virtual void procAsterixBlock(const ast_datablock_t* block) = 0;
    virtual void procModeSMsg(std::shared_ptr<ModeSMessage> message) = 0;
    virtual void procSirMMsg(QSharedPointer<AleniaSirMRadarMessage> message);

signals:
    void message(LogLevel level, QString message);

protected:
    // A per-record Debug line; translated and sent only when someone listens.
    void debugMessage(const char* text);
    void connectNotify(const QMetaMethod& signal) override;
    // The trackers' lookups answer the store's track itself: it stays alive
    // while the store holds it, which a report's update never changes, and a
    // shared pointer per report would be atomic reference counting per report.
    //
    // The track under the key, created and indexed under it when missing; null
    // when the store is full (the store says so, rate-limited).
    Track* trackForNumber(int number);
    // The store's track under the number, as trackByTrackNumber answers it.
    Track* trackByNumber(int number);
    // The track of a report keyed by its track number when it has one that is
    // not 0, else by its address; a failed number lookup does not fall back.
    // Found or made, the track takes both keys and is re-indexed. Null (with the
    // Debug line) without a key, or when the store is full.
    //
    // Inline for the usual report, whose number's track the cache holds under
    // the keys the report gives: no call, no registers saved.
    [[gnu::always_inline]] Track*
    trackForNumberOrAddress(const ast_dataitem_track_number_t& number,
                            const ast_dataitem_target_address_t& address, const char* noKeyText)
    {
        if (number.present && number.track_number != 0) {
            const int key = int(number.track_number);
            Track* const track = cachedByNumber(key);
            if (track != nullptr &&
                TrackManager::keepsKeys(*track, address.present, address.address)) {
                follow(track, size_t(uint(key)));
                return track;
            }
        }
        return keyTrack(number, address, noKeyText);
    }
    // The report time of aircraft-reported values: the engine's clock, as UTC
    // milliseconds since 1970.
    qint64 reportTimeMs() const { return trackManager->clock()->utcNowMs(); }
    // The track's position at rangeMetres and azimuth (degrees clockwise from
    // north) from origin, on the geodesic as atDistanceAndAzimuth gives it;
    // invalid from an invalid origin. azimuthSteps as setNearPolarPosition
    // takes it.
    void setPolarPosition(Track& track, const QGeoCoordinate& origin, double rangeMetres,
                          double azimuth, int azimuthSteps = -1);
    // setPolarPosition with and without fused multiply-add. The plain one out of
    // line too, so that setPolarPosition only chooses and saves no registers.
    [[gnu::noinline]] void setPolarPositionPlain(Track& track, const QGeoCoordinate& origin,
                                                 double rangeMetres, double azimuth,
                                                 int azimuthSteps);
    void setPolarPositionFused(Track& track, const QGeoCoordinate& origin, double rangeMetres,
                               double azimuth, int azimuthSteps);
    // The same for a sensor whose reports lie within a few kilometres (a
    // surface radar): within the origin's near limit as sums of products of
    // the east and north offsets, beyond it as setPolarPosition. Other
    // sensors' ranges mix, and the test would be a branch often mispredicted.
    // azimuthSteps: the report's azimuth as its count of 360/65536 degree
    // steps, taken where it gives the azimuth; -1 for none.
    void setNearPolarPosition(Track& track, const QGeoCoordinate& origin, double rangeMetres,
                              double azimuth, int azimuthSteps = -1);
    // The same for an offset east and north of the origin, in metres.
    void setOffsetPosition(Track& track, const QGeoCoordinate& origin, double east, double north);
    // What setPolarPosition and setOffsetPosition give a track, for
    // applyPlacement() to hand on.
    struct Placement
    {
        double latitude = std::numeric_limits<double>::quiet_NaN();
        double longitude = std::numeric_limits<double>::quiet_NaN();
        double altitude = std::numeric_limits<double>::quiet_NaN();
        QPointF mapPoint;
        bool mapped = false; // mapPoint is the track's map point
    };
    void applyPlacement(Track& track, const Placement& placement)
    {
        track.setPosition(placement.latitude, placement.longitude, placement.altitude);
        if (placement.mapped) {
            track.setMapPoint(placement.mapPoint);
            m_placed = {&track, placement.latitude, placement.longitude};
        }
    }
    // Position, map point from the track's (possibly older) position, trail.
    void placeAndTrail(Track& track);
    void setMapPointFrom(Track& track, const QGeoCoordinate& position);
    void setMapPointFrom(Track& track, double latitude, double longitude);
    // Selected altitude (BDS 4,0) and vertical rate (BDS 6,0) of Mode S MB data;
    // answers whether a fresh rate was stored.
    bool applyCommB(Track& track, const ast_dataitem_modes_mb_t& mb, qint64 nowMs);
    // Withdraws aircraft-reported values older than limitMs before now.
    static void expire(Track& track, qint64 nowMs, qint64 limitMs)
    {
        if (track.selectedAltitudeValid() && nowMs - track.selectedAltitudeMs() > limitMs)
            track.setSelectedAltitudeValid(false);
        if (track.verticalRateValid() && nowMs - track.verticalRateMs() > limitMs)
            track.setVerticalRateValid(false);
    }
    // Trend from a fresh rate, unknown without a valid rate, else unchanged.
    static void updateTrend(Track& track, bool freshRate)
    {
        // Chosen, not branched to: whether a report brings a fresh rate
        // changes from one to the next.
        const int fresh = trendFromRate(track.verticalRate());
        const int kept = track.verticalRateValid() ? track.verticalTrend() : 0;
        track.setVerticalTrend(freshRate ? fresh : kept);
    }
    // MLAT and SDPS positions: a WGS-84 position, a Cartesian offset from the
    // origin (east, north, metres), both or neither. The offset becomes a
    // geodetic position before it is projected, as the radar's polar reports do;
    // added to the Mercator plane as it is, it would land 1/cos(latitude) too short.
    void placeReported(Track& track, const QGeoCoordinate& origin,
                       const ast_dataitem_position_wgs84_t* wgs84,
                       const ast_dataitem_position_cartesian_t* cartesian);
    // Speed and heading from east and north velocity in m/s; cleared without it.
    static void setCartesianVelocity(Track& track,
                                     const ast_dataitem_velocity_cartesian_t& velocity);
    static void setSpeedHeading(Track& track, const ast_dataitem_velocity_polar_t& velocity)
    {
        // Read before the track is written: its stores might otherwise alias
        // the report's fields, which would be read again after each.
        const bool present = velocity.present;
        const double speed = present ? velocity.ground_speed : 0.0;
        const double heading = present ? velocity.heading : 0.0;
        track.setGroundSpeed(speed);
        track.setGroundSpeedValid(present);
        track.setHeading(heading);
        track.setHeadingValid(present);
    }
    static void setMode3A(Track& track, const ast_dataitem_mode_3a_code_t& code)
    {
        if (code.present)
            track.setMode3A(int(code.code), code.garbled, code.smoothed);
    }
    // Flight level in quarter levels, unless garbled; else 0 and not valid.
    static void setModeC(Track& track, const ast_dataitem_mode_c_code_t& level)
    {
        const bool valid = level.present && !level.garbled;
        track.setAltitude(valid ? level.value * 25 : 0);
        track.setAltitudeValid(valid);
    }

    QSharedPointer<TrackManager> trackManager;
    Projector* projector = nullptr;

private:
    // The origin last seen and what setPolarPosition takes from it, kept while
    // the origin stays.
    QGeoCoordinate m_origin;
    bool m_originValid = false;
    double m_originLatitude = 0;
    double m_originLongitude = 0;
    double m_originAltitude = 0;
    double m_sinOriginLatitude = 0;
    double m_cosOriginLatitude = 1;
    // With a Mercator projector setPolarPosition places the track as well,
    // from the origin's reference; placeAndTrail then keeps that map point
    // while the track holds the position it was made for.
    MercatorProjector::Reference m_mercatorReference;
    // The latitude (radians above the origin's) and the northing as series in
    // the rise of the sine of latitude above the origin's, for rises under the
    // limit (negative when there are none): a sum of products where the
    // latitude would take a square root and an arc sine, and the northing a
    // division, one after the other.
    static constexpr int SeriesTerms = 14;
    // Term k of each, side by side.
    alignas(16) double m_series[SeriesTerms][2] = {};
    double m_seriesLimit = -1;
    const Projector* m_projectorSeen = nullptr;
    const MercatorProjector* m_mercator = nullptr;
    struct Placed
    {
        const Track* track = nullptr; // only compared
        double latitude = 0;
        double longitude = 0;
    };
    Placed m_placed;
    const MercatorProjector* mercator();
    // Set by the first connection to message: until then no record needs to
    // ask Qt whether anyone listens.
    std::atomic<bool> m_messageEverConnected{false};
    // The track last found under each track number: a sensor names the same
    // tracks scan after scan, and checking the track's own index slot is far
    // cheaper than the store's lookup. Plain pointers, kept only while no
    // track has left the store (its count of removals stands): a shared or
    // weak pointer would be reference counting or a further cache line per
    // report.
    //
    // With it the track that came two records after the number last time,
    // and that one's number: a sensor reports its tracks in much the same
    // order scan after scan (a radar's by azimuth), so that track's lines and
    // its entry here are fetched while the two records before it are decoded
    // (the time of one record is too short for a line from memory). Only ever
    // prefetched, never read: it may be gone.
    struct NumberEntry
    {
        Track* track = nullptr;
        const Track* ahead = nullptr;
        size_t aheadSlot = 0;
    };
    static constexpr int CachedNumbers = 4096;
    std::vector<NumberEntry> m_numbers;
    quint64 m_cachedRemovals = 0;
    // The slots of the last record and of the one before it.
    size_t m_previousSlot = size_t(-1);
    size_t m_earlierSlot = size_t(-1);
    // trackByNumber without the cache's answer: the store's lookup, then the
    // cache and the followers updated.
    [[gnu::noinline]] Track* lookUpNumber(int number);
    // The cache's track under the number, if it holds one the store still
    // holds under it; null otherwise. The followers are left as they are.
    Track* cachedByNumber(int number) const
    {
        const auto slot = size_t(uint(number));
        if (trackManager->removals() != m_cachedRemovals || slot >= m_numbers.size())
            return nullptr;
        Track* const cached = m_numbers[slot].track;
        return cached != nullptr && TrackManager::heldUnderNumber(*cached, number) ? cached
                                                                                   : nullptr;
    }
    // trackForNumberOrAddress for every report the cache does not answer.
    [[gnu::noinline]] Track* keyTrack(const ast_dataitem_track_number_t& number,
                                      const ast_dataitem_target_address_t& address,
                                      const char* noKeyText);
    // Records the track as the one two records after the earlier one and
    // prefetches the track that came after it last time.
    [[gnu::always_inline]] void follow(Track* track, size_t slot)
    {
        if (m_earlierSlot < m_numbers.size()) {
            NumberEntry& earlier = m_numbers[m_earlierSlot];
            earlier.ahead = track;
            earlier.aheadSlot = slot;
        }
        m_earlierSlot = m_previousSlot;
        m_previousSlot = slot;
        const NumberEntry& entry = m_numbers[slot];
        Track::prefetch(entry.ahead);
        __builtin_prefetch(m_numbers.data() + entry.aheadSlot);
    }
    // Either of the two; ShortRanges tries the shorter series first.
    template <bool ShortRanges>
    void placePolar(Placement& placement, const QGeoCoordinate& origin, double rangeMetres,
                    double azimuth, int azimuthSteps);
    // What setNearPolarPosition takes from its origin: the latitude and
    // longitude differences (degrees) and the northing's (projector metres)
    // as polynomials of degree 4 in the east and north offsets in metres, and
    // the range (metres) within which their sums lie within 0.1 micrometre
    // of the geodesic's and the projector's (negative for none).
    struct NearTerms
    {
        QGeoCoordinate origin;
        double limit = -1;
        double latitude = 0;
        double longitude = 0;
        double altitude = 0;
        double latitudeTerms[8] = {};
        double longitudeTerms[6] = {};
        double northing = 0;
        double northingTerms[8] = {};
    };
    NearTerms m_near;
    void prepareNear(const QGeoCoordinate& origin);
};
