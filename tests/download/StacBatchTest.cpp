// The batch on a folder of STAC items, with a fake fetcher and the fake clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "download/RunControl.h"
#include "download/RunReport.h"
#include "download/StacBatch.h"
#include "StacRig.h"
#include "support/TestJpeg.h"

namespace {

using sg::download::HttpAnswer;
using sg::download::ItemOutcome;

using sg::test::Item;
using sg::test::StacRig;

const std::string kJpeg = sg::test::MakeTestJpeg(16, 16);

TEST(StacBatch, EachItemEndsAsFetchedPresentFailedOrRefused) {
    StacRig rig({Item("one", "http://a.test/1.jpg"), Item("two", "http://a.test/2.jpg"),
                 Item("three", "http://a.test/3.jpg"), Item("four", "http://a.test/4.jpg"),
                 Item("bad id", "http://a.test/5.jpg"), Item("six", "http://a.test/6.jpg"),
                 Item("seven", "http://a.test/7.jpg")});
    rig.dir.write("two.jpg", "already here");
    rig.fetcher.scripts["http://a.test/1.jpg"] = {{200, kJpeg, "image/jpeg", ""}};
    rig.fetcher.scripts["http://a.test/3.jpg"] = {{404, "gone", "text/plain", ""}};
    rig.fetcher.scripts["http://a.test/4.jpg"] = {{200, "<html>login</html>", "text/html", ""}};
    rig.fetcher.scripts["http://a.test/6.jpg"] = {{200, kJpeg.substr(0, kJpeg.size() / 2), "image/jpeg", ""}};
    rig.fetcher.scripts["http://a.test/7.jpg"] = {{403, "no", "text/plain", ""}};

    EXPECT_EQ(rig.Run(), sg::download::BatchOutcome::Completed);

    EXPECT_EQ(rig.dir.read("one.jpg"), kJpeg);
    EXPECT_EQ(rig.dir.read("two.jpg"), "already here");
    for (const char* absent : {"three.jpg", "four.jpg", "six.jpg", "seven.jpg", ".one.jpg.part"}) {
        EXPECT_FALSE(rig.dir.exists(absent)) << absent;
    }
    struct Expected {
        int index;
        ItemOutcome outcome;
        const char* reason;
    } expected[] = {
        {1, ItemOutcome::Fetched, ""},
        {2, ItemOutcome::Present, ""},
        {3, ItemOutcome::Failed, "http://a.test/3.jpg answered HTTP 404"},
        {4, ItemOutcome::Refused, "The answer of http://a.test/4.jpg is not a JPEG image (text/html)"},
        // An id that is no file name names its image plainly ("bad_id.jpg") and is asked for.
        {5, ItemOutcome::Failed, "Couldn't connect"},
        {6, ItemOutcome::Failed, "not a whole JPEG image"},
        {7, ItemOutcome::Failed, "http://a.test/7.jpg answered HTTP 403"},
    };
    ASSERT_EQ(rig.control.ledger.items.size(), std::size(expected));
    for (const Expected& e : expected) {
        const sg::download::LedgerEntry& entry = rig.Entry(e.index);
        EXPECT_EQ(entry.outcome, e.outcome) << e.index;
        EXPECT_NE(entry.reason.find(e.reason), std::string::npos) << e.index << ": " << entry.reason;
    }
    EXPECT_EQ(rig.Entry(1).bytes, kJpeg.size());
    EXPECT_EQ(rig.Entry(5).image, "bad_id.jpg");
    // The present image asks nothing of the archive.
    EXPECT_EQ(rig.fetcher.requests, (std::vector<std::string>{"http://a.test/1.jpg", "http://a.test/3.jpg",
                                                               "http://a.test/4.jpg", "http://a.test/5.jpg",
                                                               "http://a.test/6.jpg", "http://a.test/7.jpg"}));
    // The resume index moved with the last item whose image is there.
    EXPECT_EQ(rig.dir.read("lastfile"), "2\r\n");

    const sg::download::RunLedger report = sg::download::ReadReportFile(rig.dir.file("scenegrab-report.json"));
    EXPECT_EQ(report.dataCentre, "STAC");
    EXPECT_EQ(report.gatewayVersion, "1.0.0");
    EXPECT_EQ(report.endedBy, sg::RunEnding::Completed);
    EXPECT_EQ(report.from, 1);
    EXPECT_EQ(report.to, 7);
    EXPECT_EQ(rig.control.ledger.missingInRange, (std::vector<int>{3, 4, 5, 6, 7}));
    ASSERT_FALSE(rig.window.messages.empty());
    EXPECT_NE(rig.window.messages.back().text.find("5 images of the range 1 to 7 could not be fetched"),
              std::string::npos)
        << rig.window.messages.back().text;
}

TEST(StacBatch, BusyAnswersWaitForRetryAfterOrBackOffThenGiveUp) {
    StacRig rig({Item("a", "http://a.test/a.jpg"), Item("b", "http://a.test/b.jpg"),
                 Item("c", "http://a.test/c.jpg")});
    // A number of seconds, then a Retry-After that reads as nothing, then the image.
    rig.fetcher.scripts["http://a.test/a.jpg"] = {{429, "", "", "3"}, {503, "", "", "soon"}, {200, kJpeg, "", ""}};
    rig.fetcher.scripts["http://a.test/b.jpg"] = {{503, "", "", ""}};  // always busy
    rig.fetcher.scripts["http://a.test/c.jpg"] = {{200, kJpeg, "", ""}};

    EXPECT_EQ(rig.Run(), sg::download::BatchOutcome::Completed);
    EXPECT_EQ(rig.Entry(1).outcome, ItemOutcome::Fetched);
    EXPECT_EQ(rig.Entry(2).outcome, ItemOutcome::Failed);
    EXPECT_NE(rig.Entry(2).reason.find("answered HTTP 503 5 times"), std::string::npos) << rig.Entry(2).reason;
    EXPECT_EQ(rig.Entry(3).outcome, ItemOutcome::Fetched);

    // a: 3 s (Retry-After), 10 s (its second busy answer, unusable Retry-After);
    // b: 5, 10, 20, 40 s, and the fifth answer ends it.
    std::vector<int> waits;
    for (std::size_t i = 0; i < rig.window.waitSecondsLeft.size(); ++i) {
        const bool first = i == 0 || rig.window.waitSecondsLeft[i - 1] == 0;
        if (first) waits.push_back(rig.window.waitSecondsLeft[i]);
    }
    EXPECT_EQ(waits, (std::vector<int>{3, 10, 5, 10, 20, 40}));
    EXPECT_EQ(rig.window.waitTexts.front(), "Archive busy — asking again (HTTP 429) in 3 s");
    EXPECT_EQ(rig.window.waitTexts.back(), "Archive busy — asking again (HTTP 503) now");
    EXPECT_EQ(rig.fetcher.requests.size(), 3u + 5u + 1u);
    // Each request comes no sooner than the wait asked for, in paused time alone.
    const std::vector<long>& t = rig.fetcher.requestTimes;
    ASSERT_EQ(t.size(), 9u);
    const long least[] = {3000, 10000, 1000, 5000, 10000, 20000, 40000, 1000};
    for (std::size_t i = 0; i + 1 < t.size(); ++i) EXPECT_GE(t[i + 1] - t[i], least[i]) << i;
    long paused = 0;
    for (int ms : rig.loop.pauses) paused += ms;
    EXPECT_EQ(paused, 3000 + 10000 + 1000 + 5000 + 10000 + 20000 + 40000 + 1000);
}

TEST(StacBatch, RetryAfterAsAnHttpDate) {
    StacRig rig({Item("a", "http://a.test/a.jpg")});
    // The fake time of day starts at 1000 s after 1970: 00:16:40 on 1 January 1970.
    rig.fetcher.scripts["http://a.test/a.jpg"] = {{429, "", "", "Thu, 01 Jan 1970 00:17:30 GMT"}, {200, kJpeg, "", ""}};
    EXPECT_EQ(rig.Run(), sg::download::BatchOutcome::Completed);
    ASSERT_FALSE(rig.window.waitSecondsLeft.empty());
    EXPECT_EQ(rig.window.waitSecondsLeft.front(), 50);
    EXPECT_EQ(rig.Entry(1).outcome, ItemOutcome::Fetched);
}

TEST(StacBatch, RequestsKeepThePaceApart) {
    for (const double pace : {1.0, 2.5, 0.0}) {
        SCOPED_TRACE(pace);
        StacRig rig({Item("a", "http://a.test/a.jpg"), Item("b", "http://a.test/b.jpg"),
                     Item("c", "http://a.test/c.jpg")});
        for (const char* url : {"http://a.test/a.jpg", "http://a.test/b.jpg", "http://a.test/c.jpg"}) {
            rig.fetcher.scripts[url] = {{200, kJpeg, "", ""}};
        }
        EXPECT_EQ(rig.Run(pace), sg::download::BatchOutcome::Completed);
        ASSERT_EQ(rig.fetcher.requestTimes.size(), 3u);
        long pausedBefore = 0;
        for (int ms : rig.loop.pauses) pausedBefore += ms;
        EXPECT_EQ(pausedBefore, static_cast<long>(2 * pace * 1000));
        for (std::size_t i = 1; i < 3; ++i) {
            EXPECT_GE(rig.fetcher.requestTimes[i] - rig.fetcher.requestTimes[i - 1], static_cast<long>(pace * 1000));
        }
    }
}

TEST(StacBatch, RangeMissingOnlyAndTheResumeIndex) {
    StacRig rig({Item("a", "http://a.test/a.jpg"), Item("b", "http://a.test/b.jpg"),
                 Item("c", "http://a.test/c.jpg"), Item("d", "http://a.test/d.jpg")});
    for (const char* url : {"http://a.test/a.jpg", "http://a.test/b.jpg", "http://a.test/c.jpg", "http://a.test/d.jpg"}) {
        rig.fetcher.scripts[url] = {{200, kJpeg, "", ""}};
    }
    rig.dir.write("lastfile", "3\r\n");
    rig.dir.write("b.jpg", kJpeg);
    // From the resume index when From is empty.
    EXPECT_EQ(rig.Run(), sg::download::BatchOutcome::Completed);
    EXPECT_EQ(rig.fetcher.requests, (std::vector<std::string>{"http://a.test/c.jpg", "http://a.test/d.jpg"}));
    EXPECT_EQ(rig.control.ledger.missingOutsideRange, (std::vector<int>{1}));
    EXPECT_EQ(rig.dir.read("lastfile"), "4\r\n");
    // Only the missing ones, and the resume index never goes back.
    rig.fetcher.requests.clear();
    rig.control.onlyMissing = true;
    rig.window.texts[sg::listing::ListingBox::From] = "1";
    EXPECT_EQ(rig.Run(), sg::download::BatchOutcome::Completed);
    EXPECT_EQ(rig.fetcher.requests, (std::vector<std::string>{"http://a.test/a.jpg"}));
    EXPECT_EQ(rig.dir.read("lastfile"), "4\r\n");

    EXPECT_EQ(sg::download::StacRunRange("", "", 3, 4).from, 3);
    EXPECT_EQ(sg::download::StacRunRange("", "", 9, 4).from, 1);
    EXPECT_EQ(sg::download::StacRunRange("2", "99", 3, 4).to, 4);
    EXPECT_THROW(sg::download::StacRunRange("x", "", 0, 4), sg::StepError);
}

TEST(StacBatch, AStopEndsTheRunBetweenRequestsAndTheReportTellsIt) {
    StacRig rig({Item("a", "http://a.test/a.jpg"), Item("b", "http://a.test/b.jpg")});
    rig.fetcher.scripts["http://a.test/a.jpg"] = {{503, "", "", "30"}};
    rig.loop.onPump = [&] {
        if (rig.loop.pumps == 3) rig.control.stop.Request(sg::RunEnding::Stopped);
    };
    EXPECT_EQ(rig.Run(), sg::download::BatchOutcome::Stopped);
    EXPECT_EQ(rig.fetcher.requests.size(), 1u);
    const sg::download::RunLedger report = sg::download::ReadReportFile(rig.dir.file("scenegrab-report.json"));
    EXPECT_EQ(report.endedBy, sg::RunEnding::Stopped);
    EXPECT_EQ(rig.window.status[2], "Stopped at item 1");
}

TEST(StacBatch, AFolderWithoutItemsFailsWithItsReport) {
    StacRig rig({});
    rig.dir.write("stac-items.geojson", "{not json");
    EXPECT_EQ(rig.Run(), sg::download::BatchOutcome::Failed);
    ASSERT_FALSE(rig.window.messages.empty());
    EXPECT_NE(rig.window.messages.back().text.find("not valid JSON"), std::string::npos);
    EXPECT_EQ(sg::download::ReadReportFile(rig.dir.file("scenegrab-report.json")).endedBy, sg::RunEnding::Failed);
}

} // namespace
