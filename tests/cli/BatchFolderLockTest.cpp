// One run per working folder, as programs: a second batch or --list on a
// folder that a batch is writing is refused at once and touches nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "CliRig.h"
#ifdef SG_HAVE_DEMO_GATEWAY
#include "DemoGatewayProcess.h"
#include "support/TextHas.h"
#endif

namespace {

using sg::test::CliRig;

using sg::test::Has;

#ifdef SG_HAVE_DEMO_GATEWAY

TEST(BatchFolderLock, ASecondRunOnTheFolderIsRefusedAndTheFirstFinishesUntouched) {
    sg::test::DemoGatewayProcess gateway;
    ASSERT_NE(gateway.port(), 0) << "the demo gateway did not start";
    CliRig rig;
    const std::string port = std::to_string(gateway.port());
    rig.WriteHosts("[Gateways]\nEDC=edcimswww.localhost:" + port + "\n[Pages]\nResetPageUrl=http://landsat7.localhost:" +
                   port + "/\n");
    ASSERT_TRUE(gateway.WriteListing(rig.work.file(sg::test::kListingName), 2));
    ASSERT_EQ(rig.Run({"--login", "EDC", "demo"}, "demo\n").exitCode, 0);
    const std::string folder = rig.work.path().string();

    sg::test::ProgramResult first;
    std::thread firstRun([&] { first = rig.Run({"--engine", "fetcher", folder}); });
    // The first run holds the folder once its id stands in the lock file.
    long holder = 0;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (holder == 0 && std::chrono::steady_clock::now() < giveUp) {
        holder = std::atol(rig.work.read(".scenegrab.lock").c_str());
        if (holder == 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_NE(holder, 0) << "the first run never took the folder";
    const std::string named = "(process " + std::to_string(holder) + ")";

    // A second batch (ranges that do not even overlap) and a --list: refused at once.
    const auto second = rig.Run({"--engine", "fetcher", "--from", "2", "--to", "2", folder});
    const auto list = rig.List();
    // The exports only read the folder: they go on beside the run.
    const auto csv = rig.Run({"--export-csv", rig.config.file("scenes.csv"), folder});
    const bool firstStillRunning = std::atol(rig.work.read(".scenegrab.lock").c_str()) == holder;
    firstRun.join();

    for (const auto* refused : {&second, &list}) {
        EXPECT_EQ(refused->exitCode, 1) << refused->err;
        EXPECT_TRUE(Has(refused->err, "is in use by another run")) << refused->err;
        EXPECT_TRUE(Has(refused->err, named)) << refused->err;
        EXPECT_FALSE(Has(refused->err, "URLs Collected")) << "went on to the listing: " << refused->err;
        EXPECT_EQ(refused->out, "");
    }
    EXPECT_EQ(csv.exitCode, 0) << csv.err;
    EXPECT_TRUE(firstStillRunning) << "the first run ended before the others were tried";

    // The first run went through as if alone.
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.out, "summary: fetched 2, present 0, failed 0, refused 0, missing outside the range 0\n");
    EXPECT_EQ(rig.work.read("lastfile"), " 2 \r\n");
    EXPECT_FALSE(rig.work.exists("first.txt"));
    const auto after = rig.List();
    ASSERT_EQ(after.exitCode, 0) << after.err;  // the lock went with the first run
    EXPECT_EQ(after.OutLines().at(5), "missing: ");
}

#endif

// A folder at the lock's name would let every run go on unlocked: a batch and
// --list refuse the folder, naming the lock file, before they write anything.
TEST(BatchFolderLock, AFolderAtTheLockFileRefusesEveryRun) {
    CliRig rig;
    rig.UseFixture("edc-3.6.2-crlf.htm");
    std::filesystem::create_directory(rig.work.path() / ".scenegrab.lock");
    const std::string folder = rig.work.path().string();
    const auto batch = rig.Run({"--engine", "fetcher", folder});
    const auto list = rig.List();
    for (const auto* refused : {&batch, &list}) {
        EXPECT_EQ(refused->exitCode, 1) << refused->err;
        EXPECT_TRUE(Has(refused->err, rig.work.file(".scenegrab.lock"))) << refused->err;
        EXPECT_FALSE(Has(refused->err, "URLs Collected")) << "went on to the listing: " << refused->err;
        EXPECT_EQ(refused->out, "");
    }
    EXPECT_FALSE(rig.work.exists("temp0.txt"));
    EXPECT_FALSE(rig.work.exists("scenegrab-report.json"));
}

} // namespace
