#pragma once

// Hand-built ASTERIX records and a session fixture for the tracker tests.

#include "hex.h"
#include "pipeline/tracker.h"
#include "pipelineclock.h"
#include "projector.h"
#include "sensorinfo.h"
#include "trackstore.h"

#include <catalex.h>

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace trackerkit {

// One record of the category under the standard profile: the FSPEC is made
// from the items' field reference numbers, the items follow in FRN order.
inline std::string record(int category, const std::vector<std::pair<int, std::string>>& items,
                          ast_uap_t uap = AST_UAP_STANDARD)
{
    std::map<int, std::string> byFrn;
    const int maxFrn = ast_uap_max_frn(uap, category);
    for (const auto& [item, octets] : items)
        for (int frn = 1; frn <= maxFrn; ++frn)
            if (ast_uap_get_dataitem(uap, category, unsigned(frn)) ==
                uint32_t(category * 1000 + item))
                byFrn[frn] = octets;
    int last = byFrn.empty() ? 1 : byFrn.rbegin()->first;
    const int fspecOctets = (last + 6) / 7;
    std::string out;
    char text[3];
    for (int o = 0; o < fspecOctets; ++o) {
        int value = o + 1 < fspecOctets ? 1 : 0;
        for (int bit = 0; bit < 7; ++bit)
            if (byFrn.count(o * 7 + bit + 1))
                value |= 0x80 >> bit;
        std::snprintf(text, sizeof text, "%02X", value);
        out += text;
    }
    for (const auto& entry : byFrn)
        out += entry.second;
    return out;
}

// A decoded block that owns its octets.
struct Block
{
    kit::Octets octets;
    ast_datablock_t decoded{};

    Block(int category, std::initializer_list<std::string_view> records)
        : octets(kit::block(category, records))
    {
        decoded = ast_datablock_decode(octets.data(), octets.size(), AST_UAP_STANDARD);
    }
    explicit Block(kit::Octets raw, ast_uap_t uap = AST_UAP_STANDARD) : octets(std::move(raw))
    {
        decoded = ast_datablock_decode(octets.data(), octets.size(), uap);
    }
    Block(const Block&) = delete;
    const ast_datablock_t* operator&() const { return &decoded; }
};

// A track store, a clock and a projector for one session.
class Session : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clock = QSharedPointer<ManualClock>::create(
            QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC));
        store = QSharedPointer<TrackManager>::create();
        store->setClock(clock);
    }

    // A sensor of the kind at 41.3 N 2.1 E.
    template <class Info>
    QSharedPointer<Info> sensor()
    {
        auto info = QSharedPointer<Info>::create();
        info->setLocation(QGeoCoordinate(41.3, 2.1));
        return info;
    }

    std::unique_ptr<Tracker> make(int type)
    {
        SensorInfoPtr info(SensorInfo::create(type));
        if (info)
            info->setLocation(QGeoCoordinate(41.3, 2.1));
        return std::unique_ptr<Tracker>(Tracker::create(info, store, &projector));
    }

    // Where the display's projector puts a position.
    QPointF projected(const QGeoCoordinate& c)
    {
        double x = 0, y = 0;
        projector.forward(x, y, c.latitude(), c.longitude());
        return QPointF(x, y);
    }

    QSharedPointer<Track> only() const
    {
        const QList<SnapshotTrack> all = store->snapshot(0);
        return all.size() == 1 ? store->trackById(all.front().id) : QSharedPointer<Track>();
    }

    QSharedPointer<ManualClock> clock;
    QSharedPointer<TrackManager> store;
    MercatorProjector projector;
};

// A tracker of one kind for a sensor at 40 N 3.5 W, fed one record of its
// category at a time; the records' track number is 5.
template <class Info, class TrackerType, int Category>
class LocatedTrackerSession : public Session
{
protected:
    void SetUp() override
    {
        Session::SetUp();
        auto info = sensor<Info>();
        info->setLocation(QGeoCoordinate(40.0, -3.5));
        tracker = std::make_unique<TrackerType>(info, store, &projector);
    }
    QSharedPointer<Track> feed(const std::vector<std::pair<int, std::string>>& items)
    {
        Block block(Category, {record(Category, items)});
        EXPECT_TRUE(block.decoded.valid);
        tracker->procAsterixBlock(&block);
        return store->trackByTrackNumber(5);
    }

    std::unique_ptr<TrackerType> tracker;
};

// Distance and forward azimuth between two positions on the sphere of
// atDistanceAndAzimuth, by PROJ's geod; false when geod is missing.
inline bool geodInverse(double lat1, double lon1, double lat2, double lon2, double* distance,
                        double* azimuth)
{
    char command[512];
    std::snprintf(command, sizeof command,
                  "echo '%.12f %.12f %.12f %.12f' | geod +a=6371007.2 +b=6371007.2 -I -f '%%.9f' "
                  "2>/dev/null",
                  lat1, lon1, lat2, lon2);
    FILE* pipe = popen(command, "r");
    if (pipe == nullptr)
        return false;
    double back = 0;
    const int n = std::fscanf(pipe, "%lf %lf %lf", azimuth, &back, distance);
    pclose(pipe);
    return n == 3;
}

// The end point of a geodesic on that sphere, by geod; false when geod is missing.
inline bool geodDirect(double lat, double lon, double azimuth, double distance, double* lat2,
                       double* lon2)
{
    char command[512];
    std::snprintf(command, sizeof command,
                  "echo '%.12f %.12f %.12f %.6f' | geod +a=6371007.2 +b=6371007.2 -f '%%.9f' "
                  "2>/dev/null",
                  lat, lon, azimuth, distance);
    FILE* pipe = popen(command, "r");
    if (pipe == nullptr)
        return false;
    const int n = std::fscanf(pipe, "%lf %lf", lat2, lon2);
    pclose(pipe);
    return n == 2;
}

} // namespace trackerkit
