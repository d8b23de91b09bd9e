// The real program against gateway faults: the fault hits the first of two
// items, the run goes on with the second, the folder holds no partial or
// damaged image, and a later run with the switches cleared fetches what is
// missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

#include "BasicAuth.h"
#include "Switchboard.h"
#include "ReliabilityRig.h"

namespace sg::test::reliability {
namespace {

using sg::test::e2e::GatewayRig;
using sg::test::e2e::kPassword;
using sg::test::e2e::kUser;
using sg::test::e2e::LogLines;

// Missing: no image. Served: the gateway's image. The others: the image followed
// by what the fault appended after its end-of-image marker, kept as fetched.
enum class First { Missing, Served, ServedWithTrailingBytes, ServedWithHugePadding };

// The bytes the first item's file should hold when it is served.
std::string ServedBytes(First first, const std::string& image) {
    switch (first) {
    case First::ServedWithTrailingBytes:
        return image + demo::kTrailingBytes;
    case First::ServedWithHugePadding: {
        std::string padded = image;
        padded.resize(demo::kHugeAnswerBytes, '\0');
        return padded;
    }
    case First::Missing:
    case First::Served:
        break;
    }
    return image;
}

struct FaultCase {
    const char* name;
    const char* armed;    // armed for the first matching request only
    First first;          // what the first item ends with
};

std::ostream& operator<<(std::ostream& out, const FaultCase& c) { return out << c.armed; }

class FaultRun : public ::testing::TestWithParam<FaultCase> {};

// Checks shared by every case once a run has ended.
void ExpectCleanFolder(const fs::path& work) {
    EXPECT_EQ(DamagedImages(work), std::vector<std::string>{}) << "damaged images in " << work;
    EXPECT_EQ(PartFiles(work), std::vector<std::string>{}) << "temporary image files left in " << work;
}

TEST_P(FaultRun, FirstItemEndsCleanlyTheSecondIsFetchedAndALaterRunFillsTheGap) {
    const FaultCase& c = GetParam();
    GatewayRig rig({"--fault", c.armed});
    ASSERT_EQ(rig.Login(kUser, kPassword), 0) << rig.Output();
    const auto scenes = rig.WriteListing(2);
    ASSERT_EQ(scenes.size(), 2u);
    const std::string first = scenes[0].imageName;
    const std::string second = scenes[1].imageName;

    BackgroundBatch run(rig, {"--from", "1", "--to", "2"}, "first-run");
    const int code = run.Finish();
    // 5: the run went through its range, but the first image is missing.
    ASSERT_EQ(code, c.first == First::Missing ? 5 : 0) << run.Output();
    const LogLines log = rig.Gateway().LogLines();

    // The fault was met (its switch is used up).
    const sg::test::e2e::Reply switches = rig.Gateway().Control("");
    EXPECT_EQ(switches.body.find("fault "), std::string::npos) << "the fault was never met:\n" << switches.body;

    ExpectCleanFolder(rig.Work());
    if (c.first != First::Missing) {
        EXPECT_TRUE(SameBytes(sg::test::e2e::ReadFile(rig.WorkFile(first)),
                              ServedBytes(c.first, rig.Gateway().ImageOf(scenes[0].granule))));
    } else {
        EXPECT_FALSE(sg::test::e2e::Exists(rig.WorkFile(first))) << "an image was saved from a failed fetch";
    }
    // Tolerant: the run went on with the next item.
    EXPECT_TRUE(SameBytes(sg::test::e2e::ReadFile(rig.WorkFile(second)), rig.Gateway().ImageOf(scenes[1].granule))) << run.Output();
    EXPECT_EQ(sg::test::e2e::ReadFile(rig.WorkFile("lastfile")), " 2 \r\n");
    // The page of the big case passed through the working files; the program
    // did not hold many copies of it.
    RecordProperty("peak_rss_kb", static_cast<int>(run.PeakKb()));
    std::cout << "[fault " << c.armed << "] peak resident size of the program " << run.PeakKb() / 1024 << " MB"
              << std::endl;
    EXPECT_LT(run.PeakKb(), 1024L * 1024L) << "peak resident size of scenegrab-batch in kB";

    // The switches cleared, a second run over the same range.
    ASSERT_EQ(rig.Gateway().Control("clear=1").status, 200);
    BackgroundBatch again(rig, {"--from", "1", "--to", "2"}, "second-run");
    ASSERT_EQ(again.Finish(), 0) << again.Output();
    const LogLines after = rig.Gateway().LogLines();

    ExpectCleanFolder(rig.Work());
    EXPECT_TRUE(SameBytes(sg::test::e2e::ReadFile(rig.WorkFile(first)),
                          ServedBytes(c.first, rig.Gateway().ImageOf(scenes[0].granule))));
    EXPECT_TRUE(SameBytes(sg::test::e2e::ReadFile(rig.WorkFile(second)), rig.Gateway().ImageOf(scenes[1].granule)));
    // The complete second image was skipped, not fetched again.
    EXPECT_EQ(sg::test::e2e::CountBrowsePage(after, scenes[1].granule, "fetcher"),
              sg::test::e2e::CountBrowsePage(log, scenes[1].granule, "fetcher"));
    // A missing first image is fetched again; a complete one is skipped.
    const int firstPages = sg::test::e2e::CountBrowsePage(after, scenes[0].granule, "fetcher") -
                           sg::test::e2e::CountBrowsePage(log, scenes[0].granule, "fetcher");
    EXPECT_EQ(firstPages, c.first == First::Missing ? 1 : 0);
}

// What each fault should leave of the first item. Faults on the fetcher's
// requests ("page", "image"); the browser sees the gateway as usual.
const FaultCase kFaults[] = {
    {"PageReset", "page:reset:1", First::Missing},
    {"ImageReset", "image:reset:1", First::Missing},
    {"PageStall", "page:stall:1:5", First::Missing},
    {"ImageStall", "image:stall:1:5", First::Missing},
    {"Page500", "page:500:1", First::Missing},
    {"Image500", "image:500:1", First::Missing},
    {"Page404", "page:404:1", First::Missing},
    {"Image404", "image:404:1", First::Missing},
    {"PageTruncated", "page:truncated:1", First::Missing},   // no image line
    {"ImageTruncated", "image:truncated:1", First::Missing}, // half a JPEG with a correct length
    {"PageNotJpeg", "page:not-jpeg:1", First::Missing},      // a page without an image line
    {"ImageNotJpeg", "image:not-jpeg:1", First::Missing},    // HTML with status 200
    {"PageHuge", "page:huge:1", First::Served},              // 50 MB, the image line at its end
    {"ImageHuge", "image:huge:1", First::ServedWithHugePadding},  // the image, then zeros up to 50 MB
    {"PageRedirectScheme", "page:redirect-scheme:1", First::Missing},
    {"ImageRedirectScheme", "image:redirect-scheme:1", First::Missing},
    {"PageRedirectHost", "page:redirect-host:1", First::Served},
    {"ImageRedirectHost", "image:redirect-host:1", First::Served},
    {"ImageTrailingBytes", "image:trailing-bytes:1", First::ServedWithTrailingBytes},  // CR LF and padding after the end
    {"PageTrailingBytes", "page:trailing-bytes:1", First::Served},
};

INSTANTIATE_TEST_SUITE_P(Faults, FaultRun, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<FaultCase>& testCase) { return testCase.param.name; });

// The fetcher's own time-out: an image answer that sends its headers and then
// nothing for longer than a minute.
TEST(FaultRunTimeout, StalledImageIsGivenUpAfterTheFetchersTimeOut) {
    GatewayRig rig({"--fault", "image:stall:1:150"});
    ASSERT_EQ(rig.Login(kUser, kPassword), 0) << rig.Output();
    const auto scenes = rig.WriteListing(2);

    const auto started = std::chrono::steady_clock::now();
    BackgroundBatch run(rig, {"--from", "1", "--to", "2"}, "run");
    ASSERT_EQ(run.Finish(), 5) << run.Output();  // the first image is missing
    const auto took = std::chrono::steady_clock::now() - started;

    EXPECT_LT(took, std::chrono::seconds(140)) << "the stalled fetch was not given up before the stall ended";
    ExpectCleanFolder(rig.Work());
    EXPECT_FALSE(sg::test::e2e::Exists(rig.WorkFile(scenes[0].imageName)));
    EXPECT_TRUE(SameBytes(sg::test::e2e::ReadFile(rig.WorkFile(scenes[1].imageName)), rig.Gateway().ImageOf(scenes[1].granule)));
}

// Redirects to another host: the credentials of the address stay with the
// gateway; nothing reaches the other host with an Authorization header.
class RedirectCredentials : public ::testing::TestWithParam<const char*> {};

TEST_P(RedirectCredentials, NoAuthorizationReachesTheOtherHost) {
    GatewayRig rig({"--fault", GetParam()});
    ASSERT_EQ(rig.Login(kUser, kPassword), 0) << rig.Output();
    const auto scenes = rig.WriteListing(1);

    BackgroundBatch run(rig, {}, "run");
    ASSERT_EQ(run.Finish(), 0) << run.Output();
    const LogLines log = rig.Gateway().LogLines();

    const std::string sent = "Basic " + demo::Base64Encode(std::string(kUser) + ":" + kPassword);
    int elsewhere = 0;
    for (const auto& line : log) {
        if (sg::test::e2e::FieldOf(line, sg::test::e2e::kHost).rfind("elsewhere.localhost", 0) != 0) continue;
        ++elsewhere;
        const std::string& auth = sg::test::e2e::FieldOf(line, sg::test::e2e::kAuthorization);
        EXPECT_TRUE(auth == "-" || auth.empty()) << "credentials followed the redirect: " << auth;
        EXPECT_EQ(sg::test::e2e::FieldOf(line, sg::test::e2e::kTarget).find(kPassword), std::string::npos);
    }
    EXPECT_GE(elsewhere, 1) << "the redirect was not followed";
    // The gateway itself got the credentials from the fetcher.
    EXPECT_GE(sg::test::e2e::CountBrowsePage(log, scenes[0].granule, "fetcher", sent), 1);
    EXPECT_TRUE(SameBytes(sg::test::e2e::ReadFile(rig.WorkFile(scenes[0].imageName)), rig.Gateway().ImageOf(scenes[0].granule)));
    EXPECT_EQ(run.Output().find(kPassword), std::string::npos) << run.Output();
}

INSTANTIATE_TEST_SUITE_P(Faults, RedirectCredentials,
                         ::testing::Values("page:redirect-host:1", "image:redirect-host:1", "any-page:redirect-host:1"),
                         [](const ::testing::TestParamInfo<const char*>& testCase) {
                             std::string n = testCase.param;
                             n.erase(std::remove_if(n.begin(), n.end(), [](char ch) { return !std::isalnum(ch); }),
                                     n.end());
                             return n;
                         });

} // namespace
} // namespace sg::test::reliability
