// How a run ends when it does not end on its own: a stop asked for (Stop),
// the window going away, Cancel; asked during a wait or during the fetch of
// the first image. The gateway's batch and the STAC batch record the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "FakeBatchRig.h"
#include "StacRig.h"
#include "download/BatchDriver.h"
#include "download/RunControl.h"
#include "download/RunReport.h"
#include "download/StacBatch.h"
#include "support/RunEndedBy.h"
#include "support/TestJpeg.h"

namespace {

using sg::download::ItemOutcome;
using sg::RunEnding;

enum class When {
    InAWait,      // a wait of the first item before its image came
    InTheFetch,   // while the first image is being fetched
};

struct EndCase {
    const char* name;
    When when;
    RunEnding asked;
    bool byTheCaller;  // RunControl::stop (the Stop button); otherwise the window's loop
    // What the run gives, the same for both batches:
    bool returnsStopped;           // returns Stopped; otherwise unwinds with RunEnded of `asked`
    std::optional<ItemOutcome> first;  // the first item's entry (none: no entry)
    const char* stoppedText;       // panel 2 after a stop (nullptr: the window went)
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

const EndCase kCases[] = {
    {"StopInAWait", When::InAWait, RunEnding::Stopped, true, true, std::nullopt, "Stopped at item 1"},
    {"StopInTheFetch", When::InTheFetch, RunEnding::Stopped, true, true, ItemOutcome::Fetched,
     "Stopped after item 1"},
    {"WindowGoneInAWait", When::InAWait, RunEnding::Interrupted, false, false, std::nullopt, nullptr},
    {"WindowGoneInTheFetch", When::InTheFetch, RunEnding::Interrupted, false, false, ItemOutcome::Fetched, nullptr},
    {"CancelInAWait", When::InAWait, RunEnding::Cancelled, false, false, std::nullopt, nullptr},
    {"CancelInTheFetch", When::InTheFetch, RunEnding::Cancelled, false, false, ItemOutcome::Fetched, nullptr},
};

enum class Batch { Gateway, Stac };
void PrintTo(Batch batch, std::ostream* os) { *os << (batch == Batch::Gateway ? "gateway" : "STAC"); }

// What a run left, however it ended.
struct Ended {
    std::optional<sg::download::BatchOutcome> returned;
    std::optional<RunEnding> thrown;
    sg::download::RunLedger ledger;  // RunControl's
    sg::download::RunLedger report;  // "scenegrab-report.json"
    std::string reportError;
    bool firstImageThere = false;
    bool secondAskedFor = false;  // any request for the second item
    std::string status2;
    std::size_t messages = 0;  // message boxes shown
};

// Asks once, as the case says.
void Ask(const EndCase& c, sg::download::RunControl& control, sg::StopRequest& loopStop, bool& asked) {
    if (asked) return;
    asked = true;
    (c.byTheCaller ? control.stop : loopStop).Request(c.asked);
}

template <typename Run>
void RunAndCatch(Ended& ended, Run&& run) {
    ended.thrown = sg::test::EndingThrownBy([&] { ended.returned = run(); });
}

Ended RunGatewayBatch(const EndCase& c) {
    sg::test::FakeBatchRig rig;
    sg::download::RunControl control;
    rig.ctx.control = &control;
    sg::test::WriteListing(rig, {sg::test::DateCell(1), sg::test::DateCell(2)});
    sg::test::StraightTitles(rig, 2);
    bool asked = false;
    if (c.when == When::InAWait) {
        // The pause after "BROWSE product page received" of the first item.
        rig.loop.onPause = [&](int ms) {
            if (ms == 1500 && rig.Traced("fetch-text:" + sg::test::PageUrl(1))) Ask(c, control, rig.loop.stop, asked);
        };
    } else {
        rig.fetcher.onFetchImage = [&](const std::string& link) {
            if (link == sg::test::ImageLinkOf(1)) Ask(c, control, rig.loop.stop, asked);
        };
    }
    Ended ended;
    RunAndCatch(ended, [&] { return sg::download::RunBatch(rig.ctx, rig.Range()); });
    EXPECT_TRUE(asked) << "the stop was never asked for";
    ended.ledger = control.ledger;
    ended.report = sg::download::ReadReportFile(rig.dir.file(sg::download::kReportFileName));
    ended.reportError = control.reportError;
    ended.firstImageThere = rig.dir.exists(sg::test::NameOf(1));
    ended.secondAskedFor = rig.Traced("fetch-text:" + sg::test::PageUrl(2)) ||
                           rig.Traced("fetch-image:" + sg::test::ImageLinkOf(2));
    ended.status2 = rig.window.status[2];
    ended.messages = rig.window.messages.size();
    return ended;
}

Ended RunStacBatch(const EndCase& c) {
    sg::test::StacRig rig({sg::test::Item("a", "http://a.test/a.jpg"), sg::test::Item("b", "http://a.test/b.jpg")});
    const std::string jpeg = sg::test::MakeTestJpeg(16, 16);
    bool asked = false;
    if (c.when == When::InAWait) {
        // The archive is busy: the first item waits before it asks again.
        rig.fetcher.scripts["http://a.test/a.jpg"] = {{503, "", "", "30"}, {200, jpeg, "image/jpeg", ""}};
        rig.loop.onPause = [&](int) {
            if (rig.fetcher.requests.size() == 1) Ask(c, rig.control, rig.loop.stop, asked);
        };
    } else {
        rig.fetcher.scripts["http://a.test/a.jpg"] = {{200, jpeg, "image/jpeg", ""}};
        rig.fetcher.onSend = [&](const std::string& address) {
            if (address == "http://a.test/a.jpg") Ask(c, rig.control, rig.loop.stop, asked);
        };
    }
    rig.fetcher.scripts["http://a.test/b.jpg"] = {{200, jpeg, "image/jpeg", ""}};
    Ended ended;
    RunAndCatch(ended, [&] { return rig.Run(); });
    EXPECT_TRUE(asked) << "the stop was never asked for";
    ended.ledger = rig.control.ledger;
    ended.report = sg::download::ReadReportFile(rig.dir.file(sg::download::kReportFileName));
    ended.reportError = rig.control.reportError;
    ended.firstImageThere = rig.dir.exists("a.jpg");
    ended.secondAskedFor = std::count(rig.fetcher.requests.begin(), rig.fetcher.requests.end(),
                                      "http://a.test/b.jpg") > 0;
    ended.status2 = rig.window.status[2];
    ended.messages = rig.window.messages.size();
    return ended;
}

class RunEnds : public ::testing::TestWithParam<std::tuple<EndCase, Batch>> {};

TEST_P(RunEnds, BothBatchesRecordTheSameAndWriteTheReport) {
    const EndCase& c = std::get<0>(GetParam());
    const Ended ended = std::get<1>(GetParam()) == Batch::Gateway ? RunGatewayBatch(c) : RunStacBatch(c);

    if (c.returnsStopped) {
        EXPECT_EQ(ended.returned, sg::download::BatchOutcome::Stopped);
        EXPECT_FALSE(ended.thrown.has_value());
        EXPECT_EQ(ended.status2, c.stoppedText);
    } else {
        // The window has gone: the run unwinds, with the ending asked for.
        EXPECT_FALSE(ended.returned.has_value());
        EXPECT_EQ(ended.thrown, c.asked);
    }
    EXPECT_EQ(ended.messages, 0u);  // no end message: the range was not gone through
    EXPECT_FALSE(ended.secondAskedFor);

    // The same ledger in the control and in the report, however the run ended.
    EXPECT_EQ(ended.reportError, "");
    for (const sg::download::RunLedger* ledger : {&ended.ledger, &ended.report}) {
        EXPECT_EQ(ledger->endedBy, c.asked);
        EXPECT_EQ(ledger->from, 1);
        EXPECT_EQ(ledger->to, 2);
        if (!c.first) {
            EXPECT_TRUE(ledger->items.empty());
            continue;
        }
        ASSERT_EQ(ledger->items.size(), 1u);
        EXPECT_EQ(ledger->items[0].index, 1);
        EXPECT_EQ(ledger->items[0].outcome, *c.first);
        EXPECT_GT(ledger->items[0].bytes, 0u);
    }
    EXPECT_EQ(ended.firstImageThere, c.first == ItemOutcome::Fetched);
    EXPECT_EQ(ended.report.missingOutsideRange, std::vector<int>{});
}

INSTANTIATE_TEST_SUITE_P(Endings, RunEnds,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Values(Batch::Gateway, Batch::Stac)),
                         [](const auto& param) {
                             return std::string(std::get<0>(param.param).name) +
                                    (std::get<1>(param.param) == Batch::Gateway ? "Gateway" : "Stac");
                         });

// The ending a stop request carries: the first request counts (Cancel, then
// the window's close), and it stays for every later pump.
TEST(StopRequest, TheFirstEndingAskedForCountsAndStays) {
    sg::StopRequest stop;
    EXPECT_FALSE(stop.Requested());
    EXPECT_FALSE(sg::test::EndingThrownBy([&] { stop.ThrowIfRequested(); }).has_value());
    int wakes = 0;
    stop.SetWake([&] { ++wakes; });

    stop.Request(RunEnding::Cancelled);
    stop.Request(RunEnding::Interrupted);

    EXPECT_TRUE(stop.Requested());
    EXPECT_EQ(stop.Ending(), RunEnding::Cancelled);
    EXPECT_EQ(wakes, 2);  // each request ends a pause in progress
    for (int pump = 0; pump < 2; ++pump) {
        EXPECT_EQ(sg::test::EndingThrownBy([&] { stop.ThrowIfRequested(); }), RunEnding::Cancelled);
    }
}

} // namespace
