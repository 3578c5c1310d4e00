// Bad input never harms a tracker: records without their optional items, the
// codec's fuzz corpus and randomly damaged real blocks, through every tracker
// and the alert processor.

#include "pipeline/alertprocessor.h"
#include "pipeline/mlattracker.h"
#include "pipeline/sdpstracker.h"
#include "trackertestkit.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <random>

using namespace trackerkit;

// Sends sparse, fuzzed and damaged ASTERIX blocks through trackers of types 1 to 5 and an
// AlertProcessor. feedAll decodes the octets once and passes the same block to each tracker in
// turn, then to the processor. The first test demands that no track or alert appears; the second
// sets no expectation on tracks or alerts, so getting through all blocks without a crash is the
// result.
class TrackersBadInput : public Session
{
protected:
    void SetUp() override
    {
        Session::SetUp();
        alerts = QSharedPointer<AlertManager>::create();
        alerts->setClock(clock);
        processor = std::make_unique<AlertProcessor>(store, alerts);
        for (int type = 1; type <= 5; ++type)
            trackers.push_back(make(type));
        // Index is type minus one, so trackers[2] is type 3. The static_cast is unchecked:
        // changing the order in the loop above would make these two calls undefined behaviour.
        static_cast<MlatTracker*>(trackers[2].get())->setIgnoreWgs84Coordinates(false);
        static_cast<SdpsTracker*>(trackers[3].get())->setCorrectLongitudeWrap(true);
    }
    void feedAll(const uint8_t* octets, size_t size)
    {
        const ast_datablock_t block = ast_datablock_smart_decode(octets, size);
        for (const auto& tracker : trackers)
            tracker->procAsterixBlock(&block);
        processor->procAsterixBlock(&block);
        // Counts buffers fed, whatever the decoder made of them.
        ++blocks;
    }

    std::vector<std::unique_ptr<Tracker>> trackers;
    QSharedPointer<AlertManager> alerts;
    std::unique_ptr<AlertProcessor> processor;
    int blocks = 0;
};

TEST_F(TrackersBadInput, RecordsWithOnlyTheirSourceIdentifier)
{
    for (int category : {1, 2, 4, 10, 20, 21, 34, 48, 62}) {
        const kit::Octets octets = kit::block(category, {record(category, {{10, "0102"}})});
        feedAll(octets.data(), octets.size());
    }
    // A source identifier alone says nothing about a target, so there is nothing to build a track
    // or an alert from.
    EXPECT_EQ(store->count(), 0);
    EXPECT_EQ(alerts->count(), 0);
}

TEST_F(TrackersBadInput, FuzzCorpusAndDamagedRealBlocks)
{
    const QString corpus = QStringLiteral(ORVEX_TEST_SOURCE_DIR "/../../fuzz/catalex");
    QDirIterator files(corpus, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        if (!path.contains(QLatin1String("corpus")))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || file.size() > 70000)
            continue;
        const QByteArray data = file.readAll();
        feedAll(reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size()));
    }
    // A missing folder simply yields no files; this limit keeps the test from passing without its
    // corpus.
    EXPECT_GT(blocks, 50) << "fuzz corpus under " << corpus.toStdString();

    // Real blocks with a few octets changed: records that still split are fed.
    std::mt19937 random(21);
    // The fixed seed makes the damage the same in each run, so a failure can be repeated.
    for (const char* file : {"asterix/cat048_bcn.ast", "asterix/cat010_smr.ast",
                             "asterix/mixed_001_002_008_019_020_034_048.ast",
                             "asterix/cat021_from_modes_capture.ast"}) {
        const std::string path = kit::data_file(file);
        if (path.empty())
            continue;
        const std::vector<kit::Octets> all = kit::split_blocks(kit::read_file(path));
        // Takes blocks 0, 97, 194 and so on, a sample spread over the whole recording.
        for (size_t i = 0; i < all.size(); i += 97) {
            kit::Octets octets = all[i];
            // The first three octets, category and length, stay intact so that the damage falls on
            // the records. In a block of 50 octets the index runs from 3 to 49; the size check
            // also prevents a modulo by zero.
            for (int n = 0; n < 3 && octets.size() > 3; ++n)
                octets[3 + random() % (octets.size() - 3)] = uint8_t(random());
            feedAll(octets.data(), octets.size());
        }
    }
    std::printf("[bad input] %d blocks, %d tracks, %d alerts\n", blocks, store->count(),
                alerts->count());
}
