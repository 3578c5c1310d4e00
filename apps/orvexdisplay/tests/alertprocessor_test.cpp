// The safety-net alert processor over hand-built CAT004 messages, and the
// recorded CAT004 sample dispatched as tshark reads it.

#include "pipeline/alertprocessor.h"
#include "trackertestkit.h"
#include "tshark_fields.h"

using namespace trackerkit;

namespace {

std::string hex4(uint value)
{
    char text[5];
    std::snprintf(text, sizeof text, "%04X", value);
    return text;
}

// One CAT004 message: type, alert id, track numbers (0 leaves the item out),
// Mode 3/A of track 1 and the alive functions octet.
std::string message(int type, int id, uint track1, uint track2 = 0, int mode3a = -1)
{
    std::vector<std::pair<int, std::string>> items = {{10, "0102"}, {0, hex4(type).substr(2)}};
    // Zero is sent as an identifier or a Mode 3/A code like any other value, so for these two a
    // negative argument leaves the item out.
    if (id >= 0)
        items.push_back({40, hex4(uint(id))});
    if (track1 != 0)
        items.push_back({30, hex4(track1)});
    if (track2 != 0)
        items.push_back({35, hex4(track2)});
    // Item 170 is compound: the leading 40 says that only the Mode 3/A subfield follows, so octal
    // 01234 is sent as 40029C.
    if (mode3a >= 0)
        items.push_back({170, "40" + hex4(uint(mode3a))});
    return record(4, items);
}

std::string alive(const char* functions)
{
    return record(4, {{10, "0102"}, {0, "01"}, {60, functions}});
}

} // namespace

// Holds three tracks numbered 12, 13 and 14 in the store and runs an AlertProcessor against them
// and a fresh AlertManager. The manager shares the test clock, so a test can compare an alert's
// first time with the moment it fed a message.
class AlertProcessorTest : public Session
{
protected:
    void SetUp() override
    {
        Session::SetUp();
        alerts = QSharedPointer<AlertManager>::create();
        alerts->setClock(clock);
        processor = std::make_unique<AlertProcessor>(store, alerts);
        for (int number : {12, 13, 14}) {
            const QSharedPointer<Track> track = store->createTrack();
            // The number is given after creation, so the store's indexes must be refreshed before
            // track() looks it up.
            track->setTrackNumber(number);
            store->updateIndexes(track);
        }
    }
    void feed(const std::string& record)
    {
        Block block(4, {record});
        // ASSERT inside a helper returns from feed alone, so after a block that fails to decode
        // the test goes on without that message.
        ASSERT_TRUE(block.decoded.valid) << record;
        processor->procAsterixBlock(&block);
    }
    QSharedPointer<Track> track(int number) { return store->trackByTrackNumber(number); }

    QSharedPointer<AlertManager> alerts;
    std::unique_ptr<AlertProcessor> processor;
};

TEST_F(AlertProcessorTest, AliveMessagesReportFunctionChangesOnly)
{
    QSignalSpy changed(processor.get(), &AlertProcessor::alertStatusChanged);
    QSignalSpy messages(processor.get(), &AlertProcessor::message);
    // The first report signals all three functions, the off ones too; the same octet again signals
    // nothing.
    feed(alive("08")); // APW on, MSAW and STCA off
    ASSERT_EQ(changed.count(), 3);
    const std::pair<int, bool> first[] = {{1, false}, {2, true}, {3, false}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(changed[i][0].value<Alert::Type>(), first[i].first);
        EXPECT_EQ(changed[i][1].toBool(), first[i].second);
    }
    feed(alive("08"));
    EXPECT_EQ(changed.count(), 3);
    EXPECT_TRUE(processor->functionStatus(Alert::Apw));

    // Reset signals only the function that was on: APW goes off and the count rises from 3 to 4,
    // while MSAW and STCA, already off, stay quiet.
    processor->reset();
    ASSERT_EQ(changed.count(), 4);
    EXPECT_EQ(changed[3][0].value<Alert::Type>(), Alert::Apw);
    EXPECT_FALSE(changed[3][1].toBool());
    EXPECT_FALSE(processor->functionStatus(Alert::Apw));

    feed(alive("80")); // MRVA on
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages[0][1].toString(), "Unsupported CAT004 status: MRVA (201)");
    feed(message(6, 1, 12));
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages[1][1].toString(), "Unsupported CAT004 message type: CLAM (006)");
}

// Each scenario is a sequence of messages; after it the alert of id 5 must be
// in the given state, linked to the given tracks, and only those tracks may
// carry it.
TEST_F(AlertProcessorTest, AlertScenarios)
{
    struct Step
    {
        std::string record;
        qint64 advanceMs;
    };
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
        // 1 is MSAW, 2 APW and 3 STCA; message types 4, 5 and 7 raise them.
        int type;
        int status;
        // 0 here and in track2 stands for no linked track.
        int track1;
        int track2;
        bool firstTimeMoved; // first time later than the first message's
    };
    // A changed track number moves the link and keeps the first time, whereas a change of type, or
    // a return after the end, counts as a new alert with a later first time. An end names no
    // tracks, so the alert keeps the links it had.
    const std::vector<Case> cases = {
        {"new MSAW links its track", {{message(4, 5, 12, 0, 01234), 0}}, 1, 1, 12, 0, false},
        {"number change relinks to the new track",
         {{message(4, 5, 12), 0}, {message(4, 5, 13), 1000}},
         1,
         1,
         13,
         0,
         false},
        {"number change to a missing track leaves no link",
         {{message(4, 5, 12), 0}, {message(4, 5, 99), 1000}},
         1,
         1,
         0,
         0,
         false},
        {"APW over a running MSAW starts afresh",
         {{message(4, 5, 12), 0}, {message(5, 5, 14), 1000}},
         2,
         1,
         14,
         0,
         true},
        {"repeated STCA keeps its first time",
         {{message(7, 5, 12, 13), 0}, {message(7, 5, 12, 13), 1000}},
         3,
         1,
         12,
         13,
         false},
        {"STCA track 2 change relinks it",
         {{message(7, 5, 12, 13), 0}, {message(7, 5, 12, 14), 1000}},
         3,
         1,
         12,
         14,
         false},
        {"EOC ends", {{message(7, 5, 12, 13), 0}, {message(17, 5, 0), 1000}}, 3, 2, 12, 13, false},
        {"STCA after EOC re-activates with a new first time",
         {{message(7, 5, 12, 13), 0}, {message(17, 5, 0), 1000}, {message(7, 5, 12, 14), 1000}},
         3,
         1,
         12,
         14,
         true},
    };
    for (const Case& c : cases) {
        // The cases reuse one identifier and the same tracks, so both the manager's alerts and the
        // links held by the tracks have to go, or the previous case's state would leak in.
        alerts->clear();
        for (int number : {12, 13, 14})
            for (const auto& a : track(number)->alerts())
                track(number)->removeAlert(a);
        QDateTime start;
        for (const Step& s : c.steps) {
            clock->advanceMs(s.advanceMs);
            if (!start.isValid())
                start = clock->utcNow();
            feed(s.record);
        }
        const QSharedPointer<Alert> alert = alerts->findAlert(5);
        ASSERT_TRUE(alert) << c.name;
        EXPECT_EQ(alert->type(), c.type) << c.name;
        EXPECT_EQ(alert->status(), c.status) << c.name;
        EXPECT_EQ(alert->track1() ? alert->track1()->trackNumber() : 0, c.track1) << c.name;
        EXPECT_EQ(alert->track2() ? alert->track2()->trackNumber() : 0, c.track2) << c.name;
        EXPECT_EQ(alert->firstTime() > start, c.firstTimeMoved) << c.name;
        // Looks at the link from the track's side too: a track that was replaced must have dropped
        // the alert. With track1 and track2 at 0, none of the three may carry it.
        for (int number : {12, 13, 14})
            EXPECT_EQ(track(number)->alerts().contains(alert),
                      number == c.track1 || number == c.track2)
                << c.name << ": track " << number;
    }
    // Depends on the order of the table: the last case leaves an STCA on track 12.
    EXPECT_EQ(track(12)->alertText(), "STCA");
}

TEST_F(AlertProcessorTest, MessagesWithoutTheirKeysChangeNothing)
{
    // The alert messages here lack the identifier, track 1 or, for STCA, track 2; the end lacks
    // its identifier and the alive message its functions.
    for (const std::string& r :
         {message(4, -1, 12), message(4, 5, 0), message(5, 5, 0), message(7, 5, 12),
          message(7, -1, 12, 13), message(17, -1, 0), record(4, {{10, "0102"}, {0, "01"}})})
        feed(r);
    EXPECT_EQ(alerts->count(), 0);
    feed(message(17, 9, 0)); // unknown identifier
    EXPECT_EQ(alerts->count(), 0);
    // Blocks of other categories are not read.
    Block other(48, {record(48, {{161, "0001"}})});
    processor->procAsterixBlock(&other);
    EXPECT_EQ(alerts->count(), 0);
}

TEST_F(AlertProcessorTest, RecordedSampleDispatchesByItsTypeAsTsharkReadsIt)
{
    const std::string path = kit::data_file("asterix/single/cat004ed1.4.bin");
    if (path.empty())
        GTEST_SKIP() << "single/cat004ed1.4.bin is not under " ORVEX_DATA_DIR;
    const std::string why = kit::tshark_missing();
    if (!why.empty())
        GTEST_SKIP() << why;
    const std::vector<kit::Octets> blocks = kit::split_blocks(kit::read_file(path));
    std::vector<kit::Fields> theirs;
    std::string error;
    ASSERT_TRUE(kit::tshark_fields(blocks, {"asterix.004_000_VALUE", "asterix.004_040_VALUE"},
                                   &theirs, &error))
        << error;
    QSignalSpy changed(processor.get(), &AlertProcessor::alertStatusChanged);
    QSignalSpy messages(processor.get(), &AlertProcessor::message);
    for (size_t i = 0; i < blocks.size(); ++i) {
        // The type tshark read, not the processor's own decoding, decides what to expect; stoi
        // takes leading zeros as decimal.
        const int type = std::stoi(theirs[i].at("asterix.004_000_VALUE"));
        const int before = int(changed.count() + messages.count());
        const int alertsBefore = alerts->count();
        const int messagesBefore = int(messages.count());
        Block block(blocks[i]);
        ASSERT_TRUE(block.decoded.valid);
        processor->procAsterixBlock(&block);
        if (type == 1) {
            // An alive message that changes nothing is silent, so this expects each one in the
            // sample to change a function or name an unsupported one.
            EXPECT_GT(changed.count() + messages.count(), before) << "block " << i;
        } else if (type == 4 || type == 5 || type == 7) {
            // One more alert means an identifier the manager did not hold yet; blocks in which
            // tshark finds no identifier are let through.
            EXPECT_TRUE(theirs[i].count("asterix.004_040_VALUE") == 0 ||
                        alerts->count() == alertsBefore + 1)
                << "block " << i;
        } else if (type != 17) {
            // Any other type must be reported exactly once through message; type 17 gets no check
            // here.
            EXPECT_EQ(messages.count(), messagesBefore + 1) << "block " << i;
        }
        std::printf("[cat004] block %zu: type %d\n", i, type);
    }
}
