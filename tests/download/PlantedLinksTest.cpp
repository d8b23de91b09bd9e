// A symbolic link planted at a working file's name, pointing outside the
// working folder: the run replaces the link and never writes the file it leads
// to; a dangling link creates nothing outside.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "FakeBatchRig.h"
#include "download/BatchDriver.h"
#include "download/RunReport.h"

namespace {

namespace fs = std::filesystem;

struct PlantedCase {
    std::string name;  // the working file
    bool dangling;     // the link leads to nothing yet
    bool kept;         // the file stays after the run (the page files and "temp.txt" go)
};

void PrintTo(const PlantedCase& c, std::ostream* os) { *os << c.name << (c.dangling ? " (dangling)" : ""); }

class PlantedLink : public ::testing::TestWithParam<PlantedCase> {};

TEST_P(PlantedLink, IsReplacedAndItsTargetLeftAlone) {
    const PlantedCase& c = GetParam();
    sg::test::FakeBatchRig rig;
    sg::test::WriteListing(rig, {sg::test::DateCell(1)});
    sg::test::StraightTitles(rig, 1);
    sg::test::TempDir outside;
    const fs::path target = outside.path() / "authorized_keys";
    if (!c.dangling) outside.write("authorized_keys", "ssh-ed25519 AAAA precious\n");
    fs::create_symlink(target, rig.dir.path() / c.name);

    EXPECT_EQ(sg::download::RunBatch(rig.ctx, rig.Range()), sg::download::BatchOutcome::Completed);

    if (c.dangling) {
        EXPECT_FALSE(fs::exists(fs::symlink_status(target))) << "created through the link";
    } else {
        EXPECT_EQ(outside.read("authorized_keys"), "ssh-ed25519 AAAA precious\n");
    }
    const fs::file_status status = fs::symlink_status(rig.dir.path() / c.name);
    EXPECT_FALSE(fs::is_symlink(status));
    EXPECT_EQ(fs::is_regular_file(status), c.kept);
    // The run itself went as without the link.
    EXPECT_EQ(rig.dir.read(sg::test::NameOf(1)), sg::test::FakeFetcher::DefaultImage(sg::test::ImageLinkOf(1)));
    EXPECT_EQ(rig.dir.read("lastfile"), " 1 \r\n");
}

std::vector<PlantedCase> Cases() {
    std::vector<PlantedCase> cases;
    for (const bool dangling : {false, true}) {
        for (const auto& [name, kept] : std::initializer_list<std::pair<std::string, bool>>{
                 {"temp.txt", false},
                 {"dest.txt", true},
                 {"first.txt", false},
                 {"first2.txt", false},
                 {"lastfile", true},
                 {sg::download::kReportFileName, true},
                 {"." + sg::test::NameOf(1) + ".part", false},  // the image's temporary name
             }) {
            cases.push_back({name, dangling, kept});
        }
    }
    // An image name whose link leads somewhere: the image counts as present
    // (its file is only read), so only a dangling one is fetched.
    cases.push_back({sg::test::NameOf(1), true, true});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(WorkingFiles, PlantedLink, ::testing::ValuesIn(Cases()), [](const auto& testCase) {
    std::string name = testCase.param.name + (testCase.param.dangling ? "_dangling" : "_to_a_file");
    for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return name;
});

} // namespace
