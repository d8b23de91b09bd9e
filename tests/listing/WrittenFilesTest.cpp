// The working files the listing steps write, byte for byte, against the files
// kept under tests/fixtures/listings/written/<case>/: "temp0.txt" after the
// intake, "temp.txt" and "dest.txt" after CreateArray, and the values the
// steps leave (links, names, status texts) in "values.txt". With
// SG_WRITE_WRITTEN_FILES=1 in the environment the test writes the kept files
// afresh from what the steps give (and fails, so that it is never left on).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "ListingRig.h"
#include "listing/BrowseLinks.h"
#include "listing/ImageNaming.h"
#include "support/RunEndedBy.h"

namespace {

using sg::test::ListingRig;
using sg::test::TempDir;

struct WrittenCase {
    const char* name;     // the folder of the kept files
    const char* fixture;  // the saved listing
    const char* centre = nullptr;  // with a stored login for this centre
    const char* user = "";
    const char* password = "";
};

void PrintTo(const WrittenCase& c, std::ostream* os) { *os << c.name; }

std::filesystem::path KeptFolder(const WrittenCase& c) {
    return std::filesystem::path(SG_FIXTURES_DIR) / "listings" / "written" / c.name;
}

bool Rewriting() {
    const char* value = std::getenv("SG_WRITE_WRITTEN_FILES");
    return value && std::string(value) == "1";
}

// What the steps leave besides the files, one value a line.
std::string Values(ListingRig& rig, const std::optional<int>& endCode) {
    std::string text;
    text += "centre: " + rig.window.ServerText() + "\n";
    text += "gateway host: " + rig.state.gatewayHost + "\n";
    text += "host key: " + rig.state.hostKey + "\n";
    text += "version: " + rig.state.gatewayVersion + "\n";
    text += "caption: " + rig.window.gatewayVerCaption + "\n";
    text += "line buffer: " + rig.state.lineBuffer + "\n";
    for (const std::string& status : rig.window.statusHistory.at(2)) text += "status: " + status + "\n";
    for (const std::string& message : rig.window.messageTexts()) text += "message: " + message + "\n";
    text += "pauses: " + std::to_string(rig.loop.pauses.size()) + "\n";
    text += "range: " + rig.window.countCaption + "\n";
    text += "items: " + std::to_string(rig.state.itemCount) + "\n";
    for (const std::string& link : rig.state.browseUrls) text += "link: " + link + "\n";
    for (const std::string& name : rig.state.imageNames) text += "name: " + name + "\n";
    for (const std::string& cell : rig.state.dateCells) text += "date cell: " + cell + "\n";
    for (const int item : rig.state.renamedItems) text += "renamed: " + std::to_string(item) + "\n";
    if (endCode) text += "program ends: " + std::to_string(*endCode) + "\n";
    if (endCode) text += "end program: " + std::to_string(*endCode) + "\n";
    text += std::string("temp.txt after naming: ") + (rig.work.exists("temp.txt") ? "kept" : "deleted") + "\n";
    return text;
}

class WrittenFiles : public ::testing::TestWithParam<WrittenCase> {};

TEST_P(WrittenFiles, AreTheKeptFilesByteForByte) {
    const WrittenCase& c = GetParam();
    ListingRig rig;
    rig.UseFixture(c.fixture);
    if (c.centre) rig.StoreCredentials(c.centre, c.user, c.password);
    ASSERT_TRUE(rig.Intake());
    const std::string temp0 = rig.work.read("temp0.txt");
    sg::listing::CreateArray(rig.ctx, rig.Range());
    const std::string temp = rig.work.read("temp.txt");
    const std::string dest = rig.work.read("dest.txt");
    // What every caller does with an unknown gateway version: its message, then
    // the program's end with the version's exit code.
    std::optional<int> endCode;
    if (const std::optional<sg::listing::ListingError> refused = sg::listing::NameImages(rig.ctx)) {
        static_cast<sg::Dialogs&>(rig.window).Message(refused->text, sg::MsgIcon::None, sg::MsgButtons::Ok);
        endCode = sg::listing::kUnknownVersionExitCode;
    }
    const std::string values = Values(rig, endCode);

    const std::filesystem::path kept = KeptFolder(c);
    const std::pair<const char*, const std::string*> files[] = {
        {"temp0.txt", &temp0}, {"temp.txt", &temp}, {"dest.txt", &dest}, {"values.txt", &values}};
    if (Rewriting()) {
        std::filesystem::create_directories(kept);
        for (const auto& [name, bytes] : files) std::ofstream(kept / name, std::ios::binary) << *bytes;
        FAIL() << "kept files written afresh under " << kept;
    }
    for (const auto& [name, bytes] : files) {
        ASSERT_TRUE(std::filesystem::exists(kept / name)) << kept / name;
        EXPECT_EQ(*bytes, TempDir::ReadFile(kept / name)) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Listings, WrittenFiles,
    ::testing::Values(WrittenCase{"edc", "edc-3.6.2-crlf.htm"},
                      WrittenCase{"edc-login", "edc-3.6.2-crlf.htm", "EDC", "joe", "pa55"},
                      WrittenCase{"dlr-login", "dlr-3.1.1-lf.htm", "DLR", "anna", "p@ss:w"},
                      WrittenCase{"asf", "asf-3.2.1-crlf.htm"},
                      WrittenCase{"gsfc-unknown-version", "gsfc-3.6.0-crlf.htm", "GSFC", "g", "h"},
                      WrittenCase{"nsidc-mixed-ends", "nsidc-3.6.1-mixed.htm", "NSIDC", "nick", "pw"}),
    [](const ::testing::TestParamInfo<WrittenCase>& param) {
        std::string name = param.param.name;
        for (char& ch : name) {
            if (ch == '-') ch = '_';
        }
        return name;
    });

} // namespace
