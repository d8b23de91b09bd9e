// The batch on a folder of STAC items, with a fake fetcher and the fake clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "download/RunControl.h"
#include "download/RunReport.h"
#include "download/StacBatch.h"
#include "StacRig.h"
#include "support/TestJpeg.h"
#include "support/TestPng.h"

using Bound = sg::listing::RangeBound;

namespace {

using sg::download::HttpAnswer;
using sg::download::ItemOutcome;

using sg::test::Item;
using sg::test::StacRig;

// Runs the STAC batch from a listing file to its end and checks what it leaves behind: ledger
// entries, saved images, the resume index in "lastfile", the report file and the texts in the
// window. Answers are scripted per address, so the scripts must be filled before the run. Some
// tests send requests one at a time through the rig's fetcher; others hand the batch a parallel
// fetcher that ends transfers in bulk. Waits are measured on the rig's fake clock. The image check
// and the range rule are also called directly.
const std::string kJpeg = sg::test::MakeTestJpeg(16, 16);

// One run covers all four outcomes, and a failure in the middle must not keep the later items from
// being tried.
TEST(StacBatch, EachItemEndsAsFetchedPresentFailedOrRefused) {
    StacRig rig({Item("one", "http://a.test/1.jpg"), Item("two", "http://a.test/2.jpg"),
                 Item("three", "http://a.test/3.jpg"), Item("four", "http://a.test/4.jpg"),
                 Item("bad id", "http://a.test/5.jpg"), Item("six", "http://a.test/6.jpg"),
                 Item("seven", "http://a.test/7.jpg")});
    // This text is no JPEG, so the test also shows that an image counts as present by its file
    // name, without a look at its bytes.
    rig.dir.write("two.jpg", "already here");
    rig.fetcher.scripts["http://a.test/1.jpg"] = {{200, kJpeg, "image/jpeg", ""}};
    rig.fetcher.scripts["http://a.test/3.jpg"] = {{404, "gone", "text/plain", ""}};
    rig.fetcher.scripts["http://a.test/4.jpg"] = {{200, "<html>login</html>", "text/html", ""}};
    // Half of the bytes still begin like a JPEG, so the answer passes the format check and falls
    // at the check for a whole image: Failed, where the HTML page of item 4 is Refused.
    rig.fetcher.scripts["http://a.test/6.jpg"] = {{200, kJpeg.substr(0, kJpeg.size() / 2), "image/jpeg", ""}};
    // Item 5 has no script, so the fetcher throws for its address. The batch must turn that into a
    // Failed entry and go on to items 6 and 7.
    rig.fetcher.scripts["http://a.test/7.jpg"] = {{403, "no", "text/plain", ""}};

    EXPECT_EQ(rig.Run(), sg::download::BatchOutcome::Completed);

    EXPECT_EQ(rig.dir.read("one.jpg"), kJpeg);
    EXPECT_EQ(rig.dir.read("two.jpg"), "already here");
    // The last name belongs to item 1, which was saved: no partial file may stay beside the
    // finished one.
    for (const char* absent : {"three.jpg", "four.jpg", "six.jpg", "seven.jpg", ".one.jpg.part"}) {
        EXPECT_FALSE(rig.dir.exists(absent)) << absent;
    }
    // The reason is looked for anywhere in the entry's text. An empty one is found in every
    // string, so rows 1 and 2 check the outcome alone.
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
    // The present item gets an entry too, so the ledger holds seven. ASSERT stops here on a short
    // ledger, since Entry() throws for an index it cannot find.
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

    // Read back from the disk, so this checks the written report and not the ledger in memory.
    const sg::download::RunLedger report = sg::download::ReadReportFile(rig.dir.file("scenegrab-report.json"));
    EXPECT_EQ(report.dataCentre, "STAC");
    EXPECT_EQ(report.gatewayVersion, "1.0.0");
    EXPECT_EQ(report.endedBy, sg::RunEnding::Completed);
    EXPECT_EQ(report.from, 1);
    EXPECT_EQ(report.to, 7);
    // Failed and refused items both count as missing, the present one does not: 7 items less 1
    // fetched and 1 present leave the 5 that the closing message names.
    EXPECT_EQ(rig.control.ledger.missingInRange, (std::vector<int>{3, 4, 5, 6, 7}));
    ASSERT_FALSE(rig.window.messages.empty());
    EXPECT_NE(rig.window.messages.back().text.find("5 images of the range 1 to 7 could not be fetched"),
              std::string::npos)
        << rig.window.messages.back().text;
}

// Item a recovers after two busy answers, b never does, and c must still be fetched once b is
// given up.
TEST(StacBatch, BusyAnswersWaitForRetryAfterOrBackOffThenGiveUp) {
    StacRig rig({Item("a", "http://a.test/a.jpg"), Item("b", "http://a.test/b.jpg"),
                 Item("c", "http://a.test/c.jpg")});
    // A number of seconds, then a Retry-After that reads as nothing, then the image.
    rig.fetcher.scripts["http://a.test/a.jpg"] = {{429, "", "", "3"}, {503, "", "", "soon"}, {200, kJpeg, "", ""}};
    // The last answer of a script repeats, so this single one serves all five requests for b.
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
    // The window records each second of a countdown down to 0, so a value starts a new wait if it
    // is the very first or follows a 0. From 3, 2, 1, 0, 10, 9 the loop keeps 3 and 10.
    for (std::size_t i = 0; i < rig.window.waitSecondsLeft.size(); ++i) {
        const bool first = i == 0 || rig.window.waitSecondsLeft[i - 1] == 0;
        if (first) waits.push_back(rig.window.waitSecondsLeft[i]);
    }
    EXPECT_EQ(waits, (std::vector<int>{3, 10, 5, 10, 20, 40}));
    // A countdown's text names the status code that caused it: a's first wait comes from its 429,
    // the last one from b's 503. At 0 seconds the text says "now" in place of a number.
    EXPECT_EQ(rig.window.waitTexts.front(), "Archive busy — asking again (HTTP 429) in 3 s");
    EXPECT_EQ(rig.window.waitTexts.back(), "Archive busy — asking again (HTTP 503) now");
    // Three requests for a, five for b and one for c.
    EXPECT_EQ(rig.fetcher.requests.size(), 3u + 5u + 1u);
    // Each request comes no sooner than the wait asked for, in paused time alone.
    const std::vector<long>& t = rig.fetcher.requestTimes;
    // Nine requests have eight gaps, as many as the table below holds; another count would read
    // past its end.
    ASSERT_EQ(t.size(), 9u);
    // Gap by gap: a waits 3 s and 10 s, the pace of 1 s leads on to b, b waits 5, 10, 20 and 40 s,
    // and the pace leads on to c.
    const long least[] = {3000, 10000, 1000, 5000, 10000, 20000, 40000, 1000};
    for (std::size_t i = 0; i + 1 < t.size(); ++i) EXPECT_GE(t[i + 1] - t[i], least[i]) << i;
    long paused = 0;
    for (int ms : rig.loop.pauses) paused += ms;
    // The sum is 90000 ms. Equality also shows that the pace is not added on top of a busy wait,
    // and that no pause follows the last request.
    EXPECT_EQ(paused, 3000 + 10000 + 1000 + 5000 + 10000 + 20000 + 40000 + 1000);
}

// Retry-After may hold a date instead of a number of seconds; the wait is then the distance from
// the present time of day to that date.
TEST(StacBatch, RetryAfterAsAnHttpDate) {
    StacRig rig({Item("a", "http://a.test/a.jpg")});
    // The fake time of day starts at 1000 s after 1970: 00:16:40 on 1 January 1970.
    rig.fetcher.scripts["http://a.test/a.jpg"] = {{429, "", "", "Thu, 01 Jan 1970 00:17:30 GMT"}, {200, kJpeg, "", ""}};
    EXPECT_EQ(rig.Run(), sg::download::BatchOutcome::Completed);
    // front() on an empty vector is undefined, so a run that never waited must end the test here.
    ASSERT_FALSE(rig.window.waitSecondsLeft.empty());
    // 00:17:30 is 1050 s after 1970, and the clock stands at 1000 s, which leaves 50.
    EXPECT_EQ(rig.window.waitSecondsLeft.front(), 50);
    EXPECT_EQ(rig.Entry(1).outcome, ItemOutcome::Fetched);
}

TEST(StacBatch, RequestsKeepThePaceApart) {
    // A whole pace, a fractional one that must not be rounded to seconds, and 0 for no pause at
    // all.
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
        // Three requests have two gaps, so a pace of 2.5 gives 5000 ms. A pause before the first
        // request or after the last would make the sum too large.
        EXPECT_EQ(pausedBefore, static_cast<long>(2 * pace * 1000));
        for (std::size_t i = 1; i < 3; ++i) {
            EXPECT_GE(rig.fetcher.requestTimes[i] - rig.fetcher.requestTimes[i - 1], static_cast<long>(pace * 1000));
        }
    }
}

// Two runs share one rig: the second finds the images and the "lastfile" that the first left
// behind.
TEST(StacBatch, RangeMissingOnlyAndTheResumeIndex) {
    StacRig rig({Item("a", "http://a.test/a.jpg"), Item("b", "http://a.test/b.jpg"),
                 Item("c", "http://a.test/c.jpg"), Item("d", "http://a.test/d.jpg")});
    for (const char* url : {"http://a.test/a.jpg", "http://a.test/b.jpg", "http://a.test/c.jpg", "http://a.test/d.jpg"}) {
        rig.fetcher.scripts[url] = {{200, kJpeg, "", ""}};
    }
    // The run should start at item 3. Item 1 then lies outside the range without an image, and
    // item 2 lies outside it with one.
    rig.dir.write("lastfile", "3\r\n");
    rig.dir.write("b.jpg", kJpeg);
    // From the resume index when From is empty.
    EXPECT_EQ(rig.Run(), sg::download::BatchOutcome::Completed);
    EXPECT_EQ(rig.fetcher.requests, (std::vector<std::string>{"http://a.test/c.jpg", "http://a.test/d.jpg"}));
    // Item 2 has its image, so item 1 alone is reported as missing before the range.
    EXPECT_EQ(rig.control.ledger.missingOutsideRange, (std::vector<int>{1}));
    EXPECT_EQ(rig.dir.read("lastfile"), "4\r\n");
    // Only the missing ones, and the resume index never goes back.
    rig.fetcher.requests.clear();
    // The flag sits in the control, which the rig passes to the next run as well. Items 2 to 4
    // have their images by now, so a is the one request left.
    rig.control.onlyMissing = true;
    rig.window.texts[sg::listing::ListingBox::From] = "1";
    EXPECT_EQ(rig.Run(), sg::download::BatchOutcome::Completed);
    EXPECT_EQ(rig.fetcher.requests, (std::vector<std::string>{"http://a.test/a.jpg"}));
    // The second run fetched item 1, below the 4 already stored, and must leave the higher index
    // in place.
    EXPECT_EQ(rig.dir.read("lastfile"), "4\r\n");

    // The last two arguments are the resume index and the number of items. With an empty From the
    // run starts at the resume index.
    EXPECT_EQ(sg::download::StacRunRange(Bound(""), Bound(""), 3, 4).from, 3);
    // A resume index of 9 lies past a listing of 4 items, so the run falls back to item 1 instead
    // of having nothing to do.
    EXPECT_EQ(sg::download::StacRunRange(Bound(""), Bound(""), 9, 4).from, 1);
    // A To beyond the listing is cut to its last item.
    EXPECT_EQ(sg::download::StacRunRange(Bound("2"), Bound("99"), 3, 4).to, 4);
    // Text that is no number throws rather than being read as an empty bound.
    EXPECT_THROW(sg::download::StacRunRange(Bound("x"), Bound(""), 0, 4), sg::StepError);
}

TEST(StacBatch, AStopEndsTheRunBetweenRequestsAndTheReportTellsIt) {
    StacRig rig({Item("a", "http://a.test/a.jpg"), Item("b", "http://a.test/b.jpg")});
    // The script would answer 503 again and again, so without the stop the run would wait 30 s and
    // ask once more.
    rig.fetcher.scripts["http://a.test/a.jpg"] = {{503, "", "", "30"}};
    // The stop arrives from inside the event loop, while the batch is waiting and not while it
    // sends.
    rig.loop.onPump = [&] {
        if (rig.loop.pumps == 3) rig.control.stop.Request(sg::RunEnding::Stopped);
    };
    EXPECT_EQ(rig.Run(), sg::download::BatchOutcome::Stopped);
    // A single request shows that the wait was broken off: neither a second try for a nor a first
    // one for b went out.
    EXPECT_EQ(rig.fetcher.requests.size(), 1u);
    const sg::download::RunLedger report = sg::download::ReadReportFile(rig.dir.file("scenegrab-report.json"));
    EXPECT_EQ(report.endedBy, sg::RunEnding::Stopped);
    EXPECT_EQ(rig.window.status[2], "Stopped at item 1");
}

// A listing that cannot be read ends the run before its first item, yet the user gets a message
// and the folder a report.
TEST(StacBatch, AFolderWithoutItemsFailsWithItsReport) {
    StacRig rig({});
    // Replaces the empty but valid listing that the rig has just written.
    rig.dir.write("stac-items.geojson", "{not json");
    EXPECT_EQ(rig.Run(), sg::download::BatchOutcome::Failed);
    ASSERT_FALSE(rig.window.messages.empty());
    EXPECT_NE(rig.window.messages.back().text.find("not valid JSON"), std::string::npos);
    EXPECT_EQ(sg::download::ReadReportFile(rig.dir.file("scenegrab-report.json")).endedBy, sg::RunEnding::Failed);
}

// The same limits as the gateway's fetch: an image beyond them is refused
// from its header, a damaged one failed, and nothing of either is saved; the
// bytes decide the format, and a PNG never lands under a ".jpg" name.
TEST(StacBatch, ImagesBeyondTheLimitsOrOfAnotherFormatAreNotSaved) {
    // The claimed size is 8000 x 7500, or 60 megapixels; the refusal quotes these numbers from the
    // header.
    const std::string large = sg::test::ClaimingJpeg(8000, 7500, false);
    StacRig rig({Item("large", "http://a.test/1.jpg"), Item("progressive", "http://a.test/2.jpg"),
                 Item("cut", "http://a.test/3.jpg"), Item("png", "http://a.test/4.jpg"),
                 Item("typeless", "http://a.test/5.jpg"), Item("fine", "http://a.test/6.jpg")});
    rig.fetcher.scripts["http://a.test/1.jpg"] = {{200, large, "image/jpeg", ""}};
    // At 36 megapixels this one is smaller than the first, but the several scans named in its
    // reason get it refused.
    rig.fetcher.scripts["http://a.test/2.jpg"] = {{200, sg::test::ClaimingJpeg(6000, 6000, true), "image/jpeg", ""}};
    // Cut short and too large at once. It must end as Refused, not Failed, which shows that the
    // size is judged before the image is checked for being whole.
    rig.fetcher.scripts["http://a.test/3.jpg"] = {{200, large.substr(0, large.size() - 10), "image/jpeg", ""}};
    rig.fetcher.scripts["http://a.test/4.jpg"] = {{200, sg::test::MakeTestPng(), "image/png", ""}};
    // Without a content type the bytes alone must give the PNG away.
    rig.fetcher.scripts["http://a.test/5.jpg"] = {{200, sg::test::MakeTestPng(), "", ""}};
    rig.fetcher.scripts["http://a.test/6.jpg"] = {{200, kJpeg, "image/jpeg", ""}};

    EXPECT_EQ(rig.Run(0), sg::download::BatchOutcome::Completed);
    // Each reason is a part of the text to find, so row 5 can leave out the address.
    struct Expected {
        int index;
        ItemOutcome outcome;
        const char* reason;
    } expected[] = {
        {1, ItemOutcome::Refused, "The image at http://a.test/1.jpg is refused: the image is 8000 x 7500 pixels"},
        {2, ItemOutcome::Refused, "6000 x 6000 pixels (36.0 megapixels) in several scans"},
        {3, ItemOutcome::Refused, "8000 x 7500 pixels"},
        {4, ItemOutcome::Refused, "The answer of http://a.test/4.jpg is a PNG image, not the JPEG its asset names (image/png)"},
        {5, ItemOutcome::Refused, "is a PNG image, not the JPEG its asset names"},
        {6, ItemOutcome::Fetched, ""},
    };
    for (const Expected& e : expected) {
        const sg::download::LedgerEntry& entry = rig.Entry(e.index);
        EXPECT_EQ(entry.outcome, e.outcome) << e.index << ": " << entry.reason;
        EXPECT_NE(entry.reason.find(e.reason), std::string::npos) << e.index << ": " << entry.reason;
    }
    // The content type is what the brackets at the end hold, so an answer without one must not
    // leave an empty pair.
    EXPECT_EQ(rig.Entry(5).reason.find("("), std::string::npos) << rig.Entry(5).reason;
    for (const char* absent : {"large.jpg", "progressive.jpg", "cut.jpg", "png.jpg", "typeless.jpg"}) {
        EXPECT_FALSE(rig.dir.exists(absent)) << absent;
    }
    EXPECT_EQ(rig.dir.read("fine.jpg"), kJpeg);
    // The cut image is among the 5 refused, and nothing is counted as failed.
    const sg::download::OutcomeCounts counts = rig.control.ledger.Counts();
    EXPECT_EQ(counts.fetched, 1);
    EXPECT_EQ(counts.refused, 5);
}

// Calls the check alone, without a run. The file name sets the expected format and the bytes must
// match it; the content type is merely quoted in the reason.
TEST(StacBatch, TheBytesOfAnImageDecideItsCheckByTheFormatItsNameAsksFor) {
    const std::string png = sg::test::MakeTestPng(20, 10);
    // The address to print in the reasons; nothing is fetched from it.
    const std::string shown = "https://x.test/a";
    struct Case {
        const char* image;
        std::string body;
        const char* type;
        std::optional<ItemOutcome> outcome;  // nullopt: a whole image to save
        // The start of the reason. Two rows stop at an open bracket because the detail after it is
        // not pinned down.
        const char* reason;
    } cases[] = {
        {"a.png", png, "image/png", std::nullopt, ""},
        {"a.png", png + "trailing", "", std::nullopt, ""},
        {"a.jpg", kJpeg, "image/jpeg", std::nullopt, ""},
        {"a.png", kJpeg, "image/jpeg", ItemOutcome::Refused,
         "The answer of https://x.test/a is a JPEG image, not the PNG its asset names (image/jpeg)"},
        {"a.png", "<html>log in</html>", "text/html", ItemOutcome::Refused,
         "The answer of https://x.test/a is not a PNG image (text/html)"},
        {"a.jpg", "", "", ItemOutcome::Refused, "The answer of https://x.test/a is not a JPEG image"},
        {"a.png", png.substr(0, png.size() - 20), "image/png", ItemOutcome::Failed,
         "The image at https://x.test/a is not a whole PNG image ("},
        {"a.png", sg::test::ClaimingPng(8000, 7500), "image/png", ItemOutcome::Refused,
         "The image at https://x.test/a is refused: the image is 8000 x 7500 pixels"},
        {"a.jpg", kJpeg.substr(0, kJpeg.size() - 10), "image/jpeg", ItemOutcome::Failed,
         "The image at https://x.test/a is not a whole JPEG image ("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.image) + " " + c.reason);
        // The status is 200 throughout: HTTP errors are the business of the batch tests, this
        // check looks at the body.
        const auto verdict = sg::download::CheckBrowseImage(c.image, HttpAnswer{200, c.body, c.type, ""}, shown);
        // Must come before the outcome is read, because dereferencing an empty optional is
        // undefined.
        ASSERT_EQ(verdict.has_value(), c.outcome.has_value());
        if (!verdict) continue;
        EXPECT_EQ(verdict->outcome, *c.outcome);
        // rfind with position 0 can match at the start alone, so this asks whether the text begins
        // with the reason.
        EXPECT_EQ(verdict->reason.rfind(c.reason, 0), 0u) << verdict->reason;
    }
}

TEST(StacBatch, A401AtTheEndOfTheRedirectsAsksForTheLoginOfItsHost) {
    StacRig rig({Item("a", "http://img.test/a.jpg"), Item("b", "http://img.test/b.jpg")});
    // The fifth field is the address where the redirects ended. The message keeps its host and
    // drops the scheme, port 443, path and query.
    rig.fetcher.scripts["http://img.test/a.jpg"] = {{401, "sign in", "text/plain", "", "https://urs.test:443/oauth?x=1"}};
    // Without a final address the host of the item's own link is named.
    rig.fetcher.scripts["http://img.test/b.jpg"] = {{401, "sign in", "text/plain", ""}};
    EXPECT_EQ(rig.Run(0), sg::download::BatchOutcome::Completed);
    EXPECT_EQ(rig.Entry(1).outcome, ItemOutcome::Failed);
    // Compared as a whole, unlike the 403 of the first test, whose reason quotes the address and
    // the status.
    EXPECT_EQ(rig.Entry(1).reason, "sign-in needed at urs.test (check ~/.netrc)");
    EXPECT_EQ(rig.Entry(2).reason, "sign-in needed at img.test (check ~/.netrc)");
}

// Transfers that end in the reverse order they started, with the fake clock:
// each Run() moves it on by the time asked for.
class FakeParallel : public sg::download::ParallelFetcher {
public:
    // Hands out tickets from 1 upwards. The batch gets a ticket back in TransferEnd and must match
    // the answer to its item by it, as the ends come in another order.
    int Start(const sg::download::HttpRequest& request) override {
        EXPECT_TRUE(request.useNetrc);
        running.push_back({next, request.address});
        starts.push_back({request.address, static_cast<long>(loop->WallMilliseconds())});
        // Taken right after the new transfer is added, so it holds the highest number that ever
        // ran together.
        most = std::max(most, running.size());
        return next++;
    }
    std::vector<sg::download::TransferEnd> Run(int milliseconds) override {
        // Moves the clock even when nothing ends, or a batch that waits for a transfer would never
        // see time pass.
        loop->pausedMs += milliseconds;
        std::vector<sg::download::TransferEnd> ends;
        // The limit is total paused time, so a last group that is too small still ends. With 9
        // transfers and 4 wanted, two groups of four end and the ninth is held until 10 s have
        // passed.
        if (running.size() < wantRunning && loop->pausedMs < 10000) return ends;  // let more start first
        while (!running.empty()) {
            const auto [ticket, address] = running.back();
            running.pop_back();
            sg::download::TransferEnd end;
            end.ticket = ticket;
            end.answered = true;
            auto& script = scripts[address];
            // An address without a script gets a whole JPEG, where the one-at-a-time fetcher
            // throws. A script with one answer keeps giving it.
            end.answer = script.empty() ? HttpAnswer{200, kJpeg, "image/jpeg", ""} : script.front();
            if (script.size() > 1) script.pop_front();
            ends.push_back(end);
        }
        return ends;
    }
    // Cancelled transfers are counted and dropped; no later Run() reports an end for them.
    void CancelAll() override {
        cancelled += static_cast<int>(running.size());
        running.clear();
    }
    // Ticket and address of the open transfers, in the order they started.
    std::vector<std::pair<int, std::string>> running;
    // Address and fake wall time in milliseconds of each start, repeats included.
    std::vector<std::pair<std::string, long>> starts;
    std::map<std::string, std::deque<HttpAnswer>> scripts;
    std::size_t most = 0;
    // Run() holds back the ends until this many transfers are open.
    std::size_t wantRunning = 1;
    int next = 1;
    int cancelled = 0;
    // Must be set before the batch runs: Start() and Run() both use it without a check.
    sg::test::FakeEventLoop* loop = nullptr;
};

// Ten items, one already present, in four transfers at a time that end last-started first.
TEST(StacBatch, JobsRunSideBySideAndItemsStillEndInOrder) {
    std::vector<std::string> items;
    for (int i = 1; i <= 10; ++i) items.push_back(Item("s" + std::to_string(i), "http://a.test/" + std::to_string(i) + ".jpg"));
    StacRig rig(items);
    rig.dir.write("s3.jpg", kJpeg);
    FakeParallel parallel;
    parallel.loop = &rig.loop;
    // Equal to the jobs below, so a batch that opened fewer than four would be held back and show
    // up in the highest count.
    parallel.wantRunning = 4;
    parallel.scripts["http://a.test/5.jpg"] = {{404, "gone", "text/plain", ""}};
    parallel.scripts["http://a.test/6.jpg"] = {{200, sg::test::MakeTestPng(), "image/png", ""}};
    // Built by hand because the rig's Run() sets no parallel fetcher. The one window fills four
    // roles, and the final 0.0 is the pace.
    sg::download::StacBatchContext ctx{rig.window, rig.window, rig.window, rig.window, rig.loop, rig.fetcher,
                                       rig.preview, &rig.control, "", 0.0};
    ctx.parallel = &parallel;
    ctx.jobs = 4;
    EXPECT_EQ(sg::download::RunStacBatch(ctx, sg::listing::BoundsInBoxes(rig.window)), sg::download::BatchOutcome::Completed);
    EXPECT_TRUE(rig.fetcher.requests.empty());  // nothing one at a time
    EXPECT_EQ(parallel.most, 4u);
    EXPECT_EQ(parallel.starts.size(), 9u);  // the present image is not asked for
    // The ledger goes by index, whatever order the answers came in.
    ASSERT_EQ(rig.control.ledger.items.size(), 10u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(rig.control.ledger.items[static_cast<std::size_t>(i)].index, i + 1);
    EXPECT_EQ(rig.Entry(3).outcome, ItemOutcome::Present);
    EXPECT_EQ(rig.Entry(5).reason, "http://a.test/5.jpg answered HTTP 404");
    EXPECT_EQ(rig.Entry(6).outcome, ItemOutcome::Refused);
    EXPECT_EQ(rig.Entry(10).outcome, ItemOutcome::Fetched);
    EXPECT_EQ(rig.dir.read("s10.jpg"), kJpeg);
    // The failed items 5 and 6 do not hold the index back: it goes to the last item whose image is
    // there.
    EXPECT_EQ(rig.dir.read("lastfile"), "10\r\n");
}

// Twelve items with 8 jobs on one host; the busy item is asked again after the pause and still
// ends as fetched.
TEST(StacBatch, ABusyAnswerPausesItsHostAndHalvesItsTransfers) {
    std::vector<std::string> items;
    for (int i = 1; i <= 12; ++i) items.push_back(Item("s" + std::to_string(i), "http://a.test/" + std::to_string(i) + ".jpg"));
    StacRig rig(items);
    FakeParallel parallel;
    parallel.loop = &rig.loop;
    // Every Run() ends all that is open, so the 503 comes back together with the answers of the
    // transfers beside it.
    parallel.wantRunning = 1;
    parallel.scripts["http://a.test/2.jpg"] = {{503, "", "", "7"}, {200, kJpeg, "image/jpeg", ""}};
    sg::download::StacBatchContext ctx{rig.window, rig.window, rig.window, rig.window, rig.loop, rig.fetcher,
                                       rig.preview, &rig.control, "", 0.0};
    ctx.parallel = &parallel;
    ctx.jobs = 8;
    EXPECT_EQ(sg::download::RunStacBatch(ctx, sg::listing::BoundsInBoxes(rig.window)), sg::download::BatchOutcome::Completed);
    EXPECT_EQ(rig.control.ledger.Counts().fetched, 12);
    // The 503 came at the first Run: nothing started for 7 s after it, and
    // then at most 4 at once to the host.
    std::size_t busyAt = 0;
    while (parallel.starts[busyAt].first != "http://a.test/2.jpg") ++busyAt;
    // Run() moves the clock before it answers, so the answer is taken as at least 1 ms later than
    // the start.
    const long answeredAt = parallel.starts[busyAt].second + 1;
    long firstAfter = -1;
    for (const auto& [address, at] : parallel.starts) {
        // Transfers that started in the same millisecond as the busy one were under way already;
        // the first later start is the end of the pause.
        if (at > parallel.starts[busyAt].second) {
            firstAfter = at;
            break;
        }
    }
    // The 200 ms are leeway for the steps in which the clock moves. With the busy start at S, the
    // next start must come at S + 6801 or later.
    EXPECT_GE(firstAfter - answeredAt, 7000 - 200);
    EXPECT_EQ(rig.window.waitTexts.front(), "Archive busy — asking again (HTTP 503) in 7 s");
    // The pause counts down as one at a time shows it, and ends at 0.
    EXPECT_EQ(rig.window.waitSecondsLeft, (std::vector<int>{7, 6, 5, 4, 3, 2, 1, 0}));
    std::size_t together = 0;
    // Each comparison adds 0 or 1, so this counts the starts made at once when the pause ended:
    // half of the 8 jobs.
    for (const auto& [address, at] : parallel.starts) together += at == firstAfter;
    EXPECT_EQ(together, 4u);
}

TEST(StacBatch, AStopEndsEveryTransferAtOnce) {
    std::vector<std::string> items;
    for (int i = 1; i <= 6; ++i) items.push_back(Item("s" + std::to_string(i), "http://a.test/" + std::to_string(i) + ".jpg"));
    StacRig rig(items);
    FakeParallel parallel;
    parallel.loop = &rig.loop;
    parallel.wantRunning = 100;  // nothing ends
    // The stop comes at the fifth pump, before the 10 s after which the fake would end the
    // transfers anyway.
    rig.loop.onPump = [&] {
        if (rig.loop.pumps == 5) rig.control.stop.Request(sg::RunEnding::Stopped);
    };
    sg::download::StacBatchContext ctx{rig.window, rig.window, rig.window, rig.window, rig.loop, rig.fetcher,
                                       rig.preview, &rig.control, "", 0.0};
    ctx.parallel = &parallel;
    ctx.jobs = 3;
    EXPECT_EQ(sg::download::RunStacBatch(ctx, sg::listing::BoundsInBoxes(rig.window)), sg::download::BatchOutcome::Stopped);
    // Three of the six items were open; the other three were never started.
    EXPECT_EQ(parallel.cancelled, 3);
    EXPECT_TRUE(parallel.running.empty());
}

// A range that holds no item is no finished run: it says why, and asks nothing.
TEST(StacBatch, AnEmptyRangeSaysNothingToFetch) {
    // Three ways to an empty range: From above To, From past the end, and a To of 0, which is kept
    // as it is and not taken for an empty box.
    struct Case {
        const char* from;
        const char* to;
        const char* says;
    } cases[] = {
        {"3", "2", "Nothing to fetch: From 3 lies above To 2.\n"},
        {"99", "", "Nothing to fetch: the resume index or the range starts at 99, past the listing's end (3 items).\n"},
        {"", "0", "Nothing to fetch: From 1 lies above To 0.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        StacRig rig({Item("a", "http://a.test/a.jpg"), Item("b", "http://a.test/b.jpg"),
                     Item("c", "http://a.test/c.jpg")});
        // One of three images is there, hence the 2 missing images in the message.
        rig.dir.write("b.jpg", kJpeg);
        rig.window.texts[sg::listing::ListingBox::From] = c.from;
        rig.window.texts[sg::listing::ListingBox::To] = c.to;
        // The outcome is still Completed; the warning and its text are what tell this run from a
        // finished one.
        EXPECT_EQ(rig.Run(), sg::download::BatchOutcome::Completed);
        EXPECT_TRUE(rig.fetcher.requests.empty());
        EXPECT_TRUE(rig.control.ledger.ImagesMissing());
        ASSERT_FALSE(rig.window.messages.empty());
        EXPECT_EQ(rig.window.messages.back().text,
                  std::string(c.says) + "2 images of the listing are missing (see the Run report).");
        EXPECT_EQ(rig.window.messages.back().icon, sg::MsgIcon::Warning);
        // No item was handled, so there is no index to store.
        EXPECT_FALSE(rig.dir.exists("lastfile"));
    }
}

// "lastfile" is a hint: rewritten at most once a second while the run goes,
// and at its end, stopped or not.
TEST(StacBatch, TheResumeIndexIsWrittenAtMostOnceASecondAndAtTheEnd) {
    for (const double pace : {0.0, 1.0}) {
        SCOPED_TRACE(pace);
        std::vector<std::string> items;
        for (const char* id : {"a", "b", "c", "d", "e"}) {
            items.push_back(Item(id, std::string("http://a.test/") + id + ".jpg"));
        }
        StacRig rig(items);
        for (const char* id : {"a", "b", "c", "d", "e"}) {
            rig.fetcher.scripts[std::string("http://a.test/") + id + ".jpg"] = {{200, kJpeg, "", ""}};
        }
        std::vector<std::string> seen;  // "lastfile" as each request goes out
        // Runs before the answer is given, so it sees what the items before this one left in the
        // file; "-" stands for no file yet.
        rig.fetcher.onSend = [&](const std::string&) {
            seen.push_back(rig.dir.exists("lastfile") ? rig.dir.read("lastfile") : "-");
        };
        EXPECT_EQ(rig.Run(pace), sg::download::BatchOutcome::Completed);
        if (pace == 0.0) {
            // No time passes between the items: only the first and the end write it.
            EXPECT_EQ(seen, (std::vector<std::string>{"-", "1\r\n", "1\r\n", "1\r\n", "1\r\n"}));
        } else {
            // The pause of 1 s between requests is long enough for a write after each item, so
            // every request sees the index of the item before it.
            EXPECT_EQ(seen, (std::vector<std::string>{"-", "1\r\n", "2\r\n", "3\r\n", "4\r\n"}));
        }
        // With pace 0 the file still said 1 at the last request, so the 5 can come only from the
        // write at the end.
        EXPECT_EQ(rig.dir.read("lastfile"), "5\r\n");
    }
    // A stop after the third request: the item finished before it is told.
    StacRig rig({Item("a", "http://a.test/a.jpg"), Item("b", "http://a.test/b.jpg"),
                 Item("c", "http://a.test/c.jpg")});
    for (const char* url : {"http://a.test/a.jpg", "http://a.test/b.jpg"}) rig.fetcher.scripts[url] = {{200, kJpeg, "", ""}};
    rig.fetcher.scripts["http://a.test/c.jpg"] = {{503, "", "", "30"}};
    // The stop is asked for inside the third request, whose 503 still comes back; the run must end
    // instead of waiting 30 s.
    rig.fetcher.onSend = [&](const std::string& address) {
        if (address == "http://a.test/c.jpg") rig.control.stop.Request(sg::RunEnding::Stopped);
    };
    EXPECT_EQ(rig.Run(0), sg::download::BatchOutcome::Stopped);
    // Pace 0 leaves no second between a and b, so the 2 shows that a stopped run makes its closing
    // write too.
    EXPECT_EQ(rig.dir.read("lastfile"), "2\r\n");
}

} // namespace

namespace {

// What the reader found worth telling reaches panel 2 before the run, and an
// asset whose relative href cannot be resolved is refused with the reason,
// never asked for.
TEST(StacBatch, ReaderNoticesAreToldAndAnUnresolvableHrefIsRefusedWithItsReason) {
    // The bare 42 is no item and takes no index. The last one has no acquisition time, which is
    // worth a notice but does not keep its image from being fetched.
    StacRig rig({Item("a", "http://a.test/a.jpg"), Item("rel", "../browse/r2.jpg"), "42",
                 R"({"type":"Feature","id":"notime","properties":{},"assets":{"thumbnail":{"href":"http://a.test/n.jpg","type":"image/jpeg"}}})"});
    rig.fetcher.scripts["http://a.test/a.jpg"] = {{200, kJpeg, "image/jpeg", ""}};
    rig.fetcher.scripts["http://a.test/n.jpg"] = {{200, kJpeg, "image/jpeg", ""}};
    EXPECT_EQ(rig.Run(0), sg::download::BatchOutcome::Completed);

    EXPECT_EQ(rig.fetcher.requests, (std::vector<std::string>{"http://a.test/a.jpg", "http://a.test/n.jpg"}));
    const auto& rel = rig.Entry(2);
    EXPECT_EQ(rel.outcome, ItemOutcome::Refused);
    // The reason has to quote the link as the listing gives it, so that the user can find it
    // there.
    EXPECT_NE(rel.reason.find("no usable link"), std::string::npos) << rel.reason;
    EXPECT_NE(rel.reason.find("../browse/r2.jpg"), std::string::npos) << rel.reason;
    // The whole history of the panel, because later progress texts replace the notices.
    const auto& told = rig.window.statusHistory[2];
    // True if any one of the texts contains the part, wherever it stands.
    const auto has = [&told](const char* part) {
        return std::any_of(told.begin(), told.end(), [part](const std::string& t) { return t.find(part) != std::string::npos; });
    };
    EXPECT_TRUE(has("skipped")) << ::testing::PrintToString(told);
    EXPECT_TRUE(has("notime")) << ::testing::PrintToString(told);
}

} // namespace
