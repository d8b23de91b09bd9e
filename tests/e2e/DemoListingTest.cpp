// Listings of the demo gateway read by the real program: every centre and
// both version families give the scenes' links and image names in order.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "ChildProcess.h"
#include "DemoGateway.h"
#include "support/TempDir.h"

namespace sg::test::e2e {
namespace {

// Works in two passes over 7 centres, 2 versions and 2 kinds of line end, 28 cases in all. The
// first pass writes each listing and starts a reader on it; the second waits for the readers and
// compares their output with the manifests.
TEST(DemoListing, EveryCentreAndVersionFamilyReadsBackAsWritten) {
    sg::test::TempDir temp;
    const int port = 4711;  // only written into the listings; nothing listens
    std::filesystem::create_directories(temp.path() / "config" / "Scenegrab");
    {
        // The inner block closes the stream, so the text is on disk before the file is copied for
        // each reader. Only four of the seven centres get an entry here.
        std::ofstream hosts(temp.path() / "config" / "Scenegrab" / "hosts.ini");
        hosts << "[Gateways]\nASF=imswelcome.localhost:4711\nDLR=ims.dlr.localhost:4711\n"
                 "EDC=edcimswww.localhost:4711\nGSFC=delenn.localhost:4711\n";
    }
    const std::pair<const char*, const char*> centres[] = {
        {"ASF", "imswelcome.localhost"}, {"DLR", "ims.dlr.localhost"}, {"EDC", "edcimswww.localhost"},
        {"EOSDIS", "www.nasaweb.localhost"}, {"GSFC", "delenn.localhost"}, {"LARC", "redhook.larc.localhost"},
        {"NSIDC", "nsidc.localhost"}};
    // Each read pauses as the program does; the readers run side by side.
    struct Case {
        std::string centre, host, version;
        bool lf;
        std::filesystem::path work;
        // Held by pointer because a ChildProcess can be neither copied nor moved, while a Case has
        // to move into the vector.
        std::unique_ptr<ChildProcess> list;
    };
    // Declared after temp and so destroyed before it: if an assertion leaves the test early,
    // readers still running are ended first.
    std::vector<Case> cases;
    for (const auto& [centre, host] : centres) {
        for (const char* version : {"3.6.2", "3.1.1"}) {
            for (bool lf : {false, true}) {
                Case c{centre, host, version, lf,
                       temp.path() / (std::string(centre) + version + (lf ? "lf" : "")), nullptr};
                std::filesystem::create_directories(c.work);
                ChildOptions write;
                write.args = {ProgramPath("demo-gateway"), "--write-listing",
                              (c.work / "EOS Data Gateway Listing.htm").string(), "--manifest",
                              (c.work / "manifest").string(), "--centre", centre, "--version", version,
                              "--scenes", "9", "--port", std::to_string(port)};
                if (lf) write.args.push_back("--lf");
                // The writer has to finish before the reader starts, which needs the complete
                // listing.
                ASSERT_EQ(RunToEnd(write, std::chrono::seconds(30)), 0);

                ChildOptions list;
                list.args = {ProgramPath("scenegrab-batch"), "--list", c.work.string()};
                // Each reader keeps its own settings (the folder choice is stored).
                const auto config = c.work / "config";
                std::filesystem::create_directories(config / "Scenegrab");
                std::filesystem::copy_file(temp.path() / "config" / "Scenegrab" / "hosts.ini",
                                           config / "Scenegrab" / "hosts.ini");
                list.env = {{"XDG_CONFIG_HOME", config.string()}};
                list.stdoutFile = (c.work / "list.out").string();
                list.stderrFile = (c.work / "list.err").string();
                c.list = std::make_unique<ChildProcess>(list);
                cases.push_back(std::move(c));
            }
        }
    }
    for (Case& c : cases) {
        SCOPED_TRACE(c.centre + " " + c.version + (c.lf ? " LF" : " CRLF"));
        // All readers are already running, so these waits overlap instead of adding up. A time-out
        // gives nullopt, which differs from 0 and fails as well.
        ASSERT_EQ(c.list->Wait(std::chrono::seconds(120)), std::optional<int>(0))
            << sg::test::TempDir::ReadFile(c.work / "list.err");
        const std::string out = sg::test::TempDir::ReadFile(c.work / "list.out");
        // The line end in the searched text rules out a longer value that merely begins with the
        // expected one.
        EXPECT_NE(out.find("data centre: " + c.centre + "\n"), std::string::npos) << out;
        EXPECT_NE(out.find("gateway version: " + c.version + "\n"), std::string::npos) << out;

        std::istringstream manifest(sg::test::TempDir::ReadFile(c.work / "manifest"));
        std::string row;
        int rows = 0;
        while (std::getline(manifest, row)) {
            std::istringstream f(row);
            std::string index, granule, acquired, name;
            // A manifest row holds index, granule, acquisition and image name; the third is read
            // only to get to the fourth.
            std::getline(f, index, '\t');
            std::getline(f, granule, '\t');
            std::getline(f, acquired, '\t');
            std::getline(f, name, '\t');
            // DLR is the one centre whose links are expected with https.
            const std::string scheme = c.centre == "DLR" ? "https://" : "http://";
            const std::string expected = index + "\t" + name + "\t" + scheme + c.host + ":4711" +
                                         "/cgi-bin/edg?m=VIEWBROWSE&granule=" + granule + "&sid=" + c.centre + "\n";
            EXPECT_NE(out.find(expected), std::string::npos) << expected << out;
            ++rows;
        }
        // The count matches "--scenes" above. Without it an empty manifest would pass, since the
        // loop would compare nothing.
        EXPECT_EQ(rows, 9);
    }
}

} // namespace
} // namespace sg::test::e2e
