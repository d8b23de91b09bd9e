// The ledger a run keeps and the report it leaves in the working folder:
// one entry per item with its outcome, the counts, and a report at every way
// a run can end.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <cstdlib>
#include <ctime>
#include <string>

#include "FakeBatchRig.h"
#include "download/BatchDriver.h"
#include "download/RunControl.h"
#include "download/RunLedger.h"
#include "download/RunReport.h"
#include "state/StepError.h"
#include "support/RunEndedBy.h"

namespace {

using nlohmann::json;
using sg::test::FakeBatchRig;
using sg::test::DateCell;
using sg::test::NameOf;
using sg::test::PageUrl;
using sg::test::StraightTitles;

const std::string FULL = "USGS Landsat Project - Landsat 7 Home page";
const std::string SIGN_IN = "EOS Data Gateway: EOS Data Gateway Sign-in";
const std::string kAllLoaded = "Все загружено, блин";

// A rig whose run reports into `control`.
struct LedgerRig : FakeBatchRig {
    LedgerRig() { ctx.control = &control; }
    json Report() const { return json::parse(dir.read(sg::download::kReportFileName)); }
    sg::download::RunControl control;
};

TEST(RunLedger, EachOutcomeIsRecordedWithItsReasonAndTheCounts) {
    LedgerRig rig;
    // 1 fetched, 2 present, 3 page fetch fails, 4 page without image line, 5 unsafe name.
    sg::test::WriteListing(rig, {DateCell(1), DateCell(2), DateCell(3), DateCell(4), "../x"});
    rig.dir.write(NameOf(2), "already here");
    StraightTitles(rig, 3);
    rig.fetcher.textFailures.insert(PageUrl(3));
    rig.fetcher.pages[PageUrl(4)] = "<html>\r\nno image here\r\n</html>\r\n";

    EXPECT_EQ(sg::download::RunBatch(rig.ctx, rig.Range()), sg::download::BatchOutcome::Completed);

    const json report = rig.Report();
    ASSERT_EQ(report["items"].size(), 5u);
    struct Expected {
        int index;
        const char* outcome;
        const char* reasonPart;  // empty: no reason
    };
    const Expected expected[] = {
        {1, "fetched", ""},
        {2, "present", ""},
        {3, "failed", "page fetch failed"},
        {4, "failed", "no image link"},
        {5, "refused", "Refused unsafe image name for item 5"},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const json& item = report["items"][i];
        SCOPED_TRACE(item.dump());
        EXPECT_EQ(item["index"], expected[i].index);
        EXPECT_EQ(item["outcome"], expected[i].outcome);
        const std::string reason = item["reason"];
        if (*expected[i].reasonPart == '\0') {
            EXPECT_EQ(reason, "");
        } else {
            EXPECT_NE(reason.find(expected[i].reasonPart), std::string::npos);
        }
        EXPECT_EQ(item["link"], "http://edc.gw.test/q?m=VIEWBROWSE&i=" + std::to_string(expected[i].index));
        EXPECT_GE(item["seconds"].get<double>(), 0.0);
    }
    EXPECT_EQ(report["items"][0]["image"], NameOf(1));
    EXPECT_EQ(report["items"][0]["bytes"], rig.dir.read(NameOf(1)).size());
    EXPECT_EQ(report["items"][1]["bytes"], 0);
    EXPECT_EQ(report["counts"], (json{{"fetched", 1}, {"present", 1}, {"failed", 2}, {"refused", 1}}));
    EXPECT_EQ(report["range"], (json{{"from", 1}, {"to", 5}}));
    EXPECT_EQ(report["ended_by"], "completed");
    EXPECT_EQ(report["data_centre"], "EDC");
    EXPECT_EQ(report["gateway_version"], "3.6.2");
    EXPECT_EQ(rig.control.ledger.missingInRange, (std::vector<int>{3, 4, 5}));

    // The end message tells the three missing images with their reasons.
    const std::string message = rig.window.messages.back().text;
    EXPECT_EQ(message.rfind("3 images of the range 1 to 5 could not be fetched:", 0), 0u) << message;
    EXPECT_NE(message.find("\nItem 3, " + NameOf(3) + ": "), std::string::npos) << message;
    EXPECT_NE(message.find("page fetch failed"), std::string::npos) << message;
    EXPECT_EQ(rig.window.messages.back().icon, sg::MsgIcon::Warning);
}

TEST(RunLedger, RunWithEveryImagePresentKeepsTheKnownMessage) {
    LedgerRig rig;
    sg::test::WriteListing(rig, {DateCell(1), DateCell(2)});
    rig.dir.write(NameOf(1), "here");
    StraightTitles(rig, 1);

    EXPECT_EQ(sg::download::RunBatch(rig.ctx, rig.Range()), sg::download::BatchOutcome::Completed);
    EXPECT_EQ(rig.window.messages.back().text, kAllLoaded);
    EXPECT_EQ(rig.window.messages.back().icon, sg::MsgIcon::None);
    EXPECT_TRUE(rig.control.ledger.missingInRange.empty());
}

TEST(RunLedger, MissingImagesOutsideTheRangeAreListedInOrder) {
    LedgerRig rig;
    sg::test::WriteListing(rig, {DateCell(1), DateCell(2), DateCell(3), DateCell(4), DateCell(5)});
    rig.dir.write(NameOf(2), "here");
    rig.dir.write(NameOf(4), "");  // empty counts as missing
    rig.window.texts[sg::listing::ListingBox::From] = "3";
    rig.window.texts[sg::listing::ListingBox::To] = "3";
    StraightTitles(rig, 1);

    EXPECT_EQ(sg::download::RunBatch(rig.ctx, rig.Range()), sg::download::BatchOutcome::Completed);
    EXPECT_EQ(rig.Report()["missing_outside_range"], (json{1, 4, 5}));
    EXPECT_EQ(rig.Report()["range"], (json{{"from", 3}, {"to", 3}}));
}

struct EndingCase {
    const char* name;
    void (*arrange)(LedgerRig&);
    sg::download::BatchOutcome outcome;  // when the run returns
    bool throwsStopped;        // the run ends by RunEnded (the window went) instead
    const char* endedBy;
    int closingMessages;  // messages after the window was told that the run ended
};
void PrintTo(const EndingCase& c, std::ostream* os) { *os << c.name; }

const EndingCase kEndings[] = {
    {"Completed", [](LedgerRig& r) { StraightTitles(r, 2); }, sg::download::BatchOutcome::Completed, false, "completed", 1},
    {"SignIn",
     [](LedgerRig& r) {
         r.browser.titles = {FULL, SIGN_IN};
     },
     sg::download::BatchOutcome::SignInRequired, false, "sign-in", 1},
    {"StrictFailure", [](LedgerRig& r) { r.browser.navigateFailures.insert(1); }, sg::download::BatchOutcome::Failed, false,
     "failed", 1},
    {"Stopped",
     [](LedgerRig& r) {
         StraightTitles(r, 2);
         r.loop.onPump = [&r] { r.control.stop.Request(sg::RunEnding::Stopped); };
     },
     sg::download::BatchOutcome::Stopped, false, "stopped", 0},
    {"Interrupted", [](LedgerRig& r) { r.loop.stopAfterPumps = 1; }, sg::download::BatchOutcome::Completed, true,
     "interrupted", 0},
    {"Cancelled",
     [](LedgerRig& r) {
         // Cancel during the first pump, then the window closes.
         r.loop.onPump = [&r] { r.loop.stop.Request(sg::RunEnding::Cancelled); };
         r.loop.stopAfterPumps = 1;
     },
     sg::download::BatchOutcome::Completed, true, "cancelled", 0},
};

class RunEndings : public ::testing::TestWithParam<EndingCase> {};

TEST_P(RunEndings, EveryEndingWritesTheReport) {
    const EndingCase& c = GetParam();
    LedgerRig rig;
    sg::test::WriteListing(rig, {DateCell(1), DateCell(2)});
    rig.dir.write(sg::download::kReportFileName, "an older report");
    c.arrange(rig);
    std::string reportWhenEnded;
    rig.window.onBatchEnded = [&] { reportWhenEnded = rig.dir.read(sg::download::kReportFileName); };

    if (c.throwsStopped) {
        const std::optional<sg::RunEnding> ending = sg::test::EndingThrownBy([&] { sg::download::RunBatch(rig.ctx, rig.Range()); });
        ASSERT_TRUE(ending);
        EXPECT_EQ(sg::download::EndingWord(*ending), std::string(c.endedBy));
    } else {
        EXPECT_EQ(sg::download::RunBatch(rig.ctx, rig.Range()), c.outcome);
    }

    const json report = rig.Report();
    EXPECT_EQ(report["ended_by"], c.endedBy);
    EXPECT_EQ(report["range"], (json{{"from", 1}, {"to", 2}}));
    for (const char* key : {"data_centre", "gateway_version", "started", "ended", "items", "counts",
                            "missing_outside_range"}) {
        EXPECT_TRUE(report.contains(key)) << key;
    }
    EXPECT_FALSE(rig.dir.exists(std::string(".") + sg::download::kReportFileName + ".part"));
    EXPECT_EQ(rig.control.reportError, "");

    if (c.throwsStopped) {
        // The window has gone: nothing more is shown in it.
        EXPECT_TRUE(rig.window.batchEndedAtMessage.empty());
        return;
    }
    // The window shows the run as over, with its report written, before the
    // closing message (so that Begin no longer reads Stop under the message box).
    ASSERT_EQ(rig.window.batchEndedAtMessage.size(), 1u);
    EXPECT_EQ(rig.window.messages.size() - rig.window.batchEndedAtMessage[0], std::size_t(c.closingMessages));
    EXPECT_EQ(reportWhenEnded, rig.dir.read(sg::download::kReportFileName));
}

INSTANTIATE_TEST_SUITE_P(Endings, RunEndings, ::testing::ValuesIn(kEndings),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(RunLedger, UnknownGatewayVersionWritesTheReportOfThisRun) {
    LedgerRig rig;
    sg::test::WriteListing(rig, {DateCell(1), DateCell(2)});
    rig.state.gatewayVersion = "3.6.0";
    rig.dir.write(sg::download::kReportFileName, "the report of an earlier run");
    EXPECT_EQ(sg::download::RunBatch(rig.ctx, rig.Range()), sg::download::BatchOutcome::UnknownGatewayVersion);
    // Nothing after the message writes the report: it is the one the message found.
    const std::string reportWhenEnded = rig.dir.read(sg::download::kReportFileName);
    ASSERT_EQ(rig.window.messageTexts(), std::vector<std::string>{"Unknown gateway version"});
    // The program's end is its caller's.
    EXPECT_FALSE(rig.window.ended);
    const json report = json::parse(reportWhenEnded);
    EXPECT_EQ(report["ended_by"], "failed");
    EXPECT_EQ(report["gateway_version"], "3.6.0");
    EXPECT_EQ(report["range"], (json{{"from", 1}, {"to", 2}}));
    EXPECT_EQ(report["items"], json::array());
    EXPECT_FALSE(rig.Traced("busy"));
}

TEST(RunLedger, StopEndsTheRunWithoutAnotherRequestToTheGateway) {
    LedgerRig rig;
    sg::test::WriteListing(rig, {DateCell(1), DateCell(2)});
    StraightTitles(rig, 2);
    // Stop while the first item waits after its image was saved.
    rig.loop.onPump = [&rig] {
        if (rig.dir.exists(NameOf(1))) rig.control.stop.Request(sg::RunEnding::Stopped);
    };

    EXPECT_EQ(sg::download::RunBatch(rig.ctx, rig.Range()), sg::download::BatchOutcome::Stopped);

    EXPECT_FALSE(rig.Traced("nav:" + PageUrl(2)));
    EXPECT_FALSE(rig.Traced("fetch-text:" + PageUrl(2)));
    const json report = rig.Report();
    ASSERT_EQ(report["items"].size(), 1u);  // the saved image still counts
    EXPECT_EQ(report["items"][0]["outcome"], "fetched");
    EXPECT_EQ(report["missing_outside_range"], json::array());
    EXPECT_TRUE(rig.window.messages.empty());
    EXPECT_FALSE(rig.dir.exists("first.txt"));
}

TEST(RunLedger, SignInItemIsRecordedAsFailedWithTheGatewaysRequest) {
    LedgerRig rig;
    sg::test::WriteListing(rig, {DateCell(1), DateCell(2)});
    rig.browser.titles = {FULL, SIGN_IN};

    EXPECT_EQ(sg::download::RunBatch(rig.ctx, rig.Range()), sg::download::BatchOutcome::SignInRequired);
    const json report = rig.Report();
    ASSERT_EQ(report["items"].size(), 1u);
    EXPECT_EQ(report["items"][0]["outcome"], "failed");
    EXPECT_EQ(report["items"][0]["reason"], "You need to sign-in to account first!");
}

TEST(RunLedger, ReportHoldsNeitherUserNameNorPassword) {
    LedgerRig rig;
    sg::test::WriteListing(rig, {DateCell(1), DateCell(2)});
    rig.state.userName = "alice";
    rig.state.userPassword = "s3cr3t-pw";
    rig.state.gatewayHost = "edc.gw.test";  // the host of the listing's links: the login goes into them
    const std::string signedUrl = "http://alice:s3cr3t-pw@edc.gw.test/q?m=VIEWBROWSE&i=2";
    StraightTitles(rig, 2);
    rig.fetcher.textFailures.insert(signedUrl);

    EXPECT_EQ(sg::download::RunBatch(rig.ctx, rig.Range()), sg::download::BatchOutcome::Completed);
    ASSERT_EQ(rig.state.browseUrls.at(1), signedUrl);  // the run did use the credentials

    const std::string text = rig.dir.read(sg::download::kReportFileName);
    EXPECT_EQ(text.find("alice"), std::string::npos) << text;
    EXPECT_EQ(text.find("s3cr3t-pw"), std::string::npos) << text;
    const json report = json::parse(text);
    // The links are the lines of "dest.txt".
    EXPECT_EQ(rig.dir.read("dest.txt"),
              "http://edc.gw.test/q?m=VIEWBROWSE&i=1\r\nhttp://edc.gw.test/q?m=VIEWBROWSE&i=2\r\n");
    EXPECT_EQ(report["items"][1]["link"], PageUrl(2));
    EXPECT_EQ(report["items"][1]["outcome"], "failed");
}

TEST(RunLedger, OnlyMissingRunsOverTheMissingItemsAndKeepsTheResumeIndexAhead) {
    LedgerRig rig;
    sg::test::WriteListing(rig, {DateCell(1), DateCell(2), DateCell(3), DateCell(4)});
    rig.dir.write(NameOf(1), "here");
    rig.dir.write(NameOf(3), "here");
    rig.dir.write("lastfile", " 3 \r\n");
    rig.window.texts[sg::listing::ListingBox::From] = "1";
    rig.control.onlyMissing = true;
    StraightTitles(rig, 2);

    EXPECT_EQ(sg::download::RunBatch(rig.ctx, rig.Range()), sg::download::BatchOutcome::Completed);

    EXPECT_FALSE(rig.Traced("status3:1"));
    EXPECT_FALSE(rig.Traced("status3:3"));
    EXPECT_TRUE(rig.Traced("fetch-text:" + PageUrl(2)));
    EXPECT_TRUE(rig.Traced("fetch-text:" + PageUrl(4)));
    EXPECT_TRUE(rig.dir.exists(NameOf(2)));
    EXPECT_TRUE(rig.dir.exists(NameOf(4)));
    EXPECT_EQ(rig.dir.read("lastfile"), " 4 \r\n");  // item 2 left it at 3, item 4 moved it on
    const json report = rig.Report();
    ASSERT_EQ(report["items"].size(), 2u);
    EXPECT_EQ(report["items"][0]["index"], 2);
    EXPECT_EQ(report["items"][1]["index"], 4);
    EXPECT_EQ(rig.window.messages.back().text, kAllLoaded);
}

TEST(RunLedger, OnlyMissingNeverMovesTheResumeIndexBackwards) {
    LedgerRig rig;
    sg::test::WriteListing(rig, {DateCell(1), DateCell(2)});
    rig.dir.write(NameOf(2), "here");
    rig.dir.write("lastfile", " 2 \r\n");
    rig.window.texts[sg::listing::ListingBox::From] = "1";
    rig.control.onlyMissing = true;
    StraightTitles(rig, 1);

    EXPECT_EQ(sg::download::RunBatch(rig.ctx, rig.Range()), sg::download::BatchOutcome::Completed);
    EXPECT_TRUE(rig.dir.exists(NameOf(1)));
    EXPECT_EQ(rig.dir.read("lastfile"), " 2 \r\n");
}

TEST(RunLedger, ReportCopyIsWrittenToo) {
    LedgerRig rig;
    sg::test::WriteListing(rig, {DateCell(1)});
    rig.dir.write(NameOf(1), "here");
    rig.control.reportCopyPath = rig.dir.file("copy.json");

    EXPECT_EQ(sg::download::RunBatch(rig.ctx, rig.Range()), sg::download::BatchOutcome::Completed);
    EXPECT_EQ(rig.dir.read("copy.json"), rig.dir.read(sg::download::kReportFileName));
}

TEST(RunLedger, UnwritableReportIsToldToTheCaller) {
    LedgerRig rig;
    sg::test::WriteListing(rig, {DateCell(1)});
    rig.dir.write(NameOf(1), "here");
    rig.control.reportCopyPath = rig.dir.file("no-such-folder/copy.json");

    EXPECT_EQ(sg::download::RunBatch(rig.ctx, rig.Range()), sg::download::BatchOutcome::Completed);
    EXPECT_NE(rig.control.reportError.find("copy.json"), std::string::npos) << rig.control.reportError;
}

TEST(RunReport, ReadsBackWhatItWrote) {
    sg::download::RunLedger ledger;
    ledger.dataCentre = "EDC";
    ledger.gatewayVersion = "3.6.2";
    ledger.started = "2026-12-22T09:00:00+01:00";
    ledger.ended = "2026-12-22T09:01:00+01:00";
    ledger.from = 2;
    ledger.to = 3;
    ledger.endedBy = sg::RunEnding::Stopped;
    ledger.items = {{2, "a.jpg", "http://h/2", sg::download::ItemOutcome::Fetched, "", 1234, 6.5},
                    {3, "b.jpg", "http://h/3", sg::download::ItemOutcome::Refused, "why", 0, 0}};
    ledger.missingOutsideRange = {1, 4};

    const sg::download::RunLedger back = sg::download::ParseReportJson(sg::download::ReportJson(ledger));
    EXPECT_EQ(back.dataCentre, "EDC");
    EXPECT_EQ(back.started, ledger.started);
    EXPECT_EQ(back.from, 2);
    EXPECT_EQ(back.to, 3);
    EXPECT_EQ(back.endedBy, sg::RunEnding::Stopped);
    ASSERT_EQ(back.items.size(), 2u);
    EXPECT_EQ(back.items[0].bytes, 1234u);
    EXPECT_DOUBLE_EQ(back.items[0].seconds, 6.5);
    EXPECT_EQ(back.items[1].outcome, sg::download::ItemOutcome::Refused);
    EXPECT_EQ(back.items[1].reason, "why");
    EXPECT_EQ(back.missingOutsideRange, (std::vector<int>{1, 4}));
    EXPECT_EQ(back.Counts().fetched, 1);
    EXPECT_EQ(back.Counts().refused, 1);
}

TEST(RunReport, KeysStandInTheirDocumentedOrder) {
    sg::download::RunLedger ledger;
    ledger.items = {{1, "a.jpg", "http://h/1", sg::download::ItemOutcome::Failed, "why", 0, 1.5}};
    const nlohmann::ordered_json report = nlohmann::ordered_json::parse(sg::download::ReportJson(ledger));
    const auto keys = [](const nlohmann::ordered_json& object) {
        std::vector<std::string> names;
        for (const auto& [key, value] : object.items()) names.push_back(key);
        return names;
    };
    EXPECT_EQ(keys(report), (std::vector<std::string>{"data_centre", "gateway_version", "started", "ended", "range",
                                                      "ended_by", "items", "counts", "missing_outside_range"}));
    EXPECT_EQ(keys(report["range"]), (std::vector<std::string>{"from", "to"}));
    EXPECT_EQ(keys(report["items"][0]),
              (std::vector<std::string>{"index", "image", "link", "outcome", "reason", "bytes", "seconds"}));
    EXPECT_EQ(keys(report["counts"]), (std::vector<std::string>{"fetched", "present", "failed", "refused"}));
}

TEST(RunReport, TextThatIsNoReportIsAFailure) {
    for (const char* text : {"", "not json", "[]", "{\"range\":{\"from\":1,\"to\":2}}",
                             "{\"range\":{\"from\":1,\"to\":2},\"ended_by\":\"exploded\",\"items\":[]}"}) {
        EXPECT_THROW(sg::download::ParseReportJson(text), sg::StepError) << text;
    }
}

// The report's times: local time with the offset in ISO 8601's extended form.
TEST(RunReport, TimesCarryTheOffsetWithAColon) {
    const char* const saved = std::getenv("TZ");
    const std::string before = saved ? saved : "";
    const struct {
        const char* zone;
        const char* text;
    } kCases[] = {
        {"UTC0", "2026-12-22T08:00:00+00:00"},
        {"<+0530>-5:30", "2026-12-22T13:30:00+05:30"},
        {"<-03>3", "2026-12-22T05:00:00-03:00"},
    };
    for (const auto& c : kCases) {
        ::setenv("TZ", c.zone, 1);
        ::tzset();
        EXPECT_EQ(sg::download::LocalTimeText(1797926400), c.text) << c.zone;  // 2026-12-22 08:00:00 UTC
    }
    if (saved) {
        ::setenv("TZ", before.c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();
}

} // namespace
