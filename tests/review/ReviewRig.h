#pragma once
// A working folder holding a saved listing, for the catalogue tests.
#include <filesystem>
#include <string>

#include "support/SyntheticScene.h"
#include "support/TempDir.h"

namespace sg::test {

// The EDC 3.6.2 listing of the fixtures: scenes 150100_102233.jpg,
// 50100_102257.jpg and 301001_102805.jpg.
inline constexpr const char* kEdcLink = "http://edcimswww.cr.usgs.gov/pub/imswelcome/plain.cgi?m=VIEWBROWSE&item=";

struct ReviewRig {
    explicit ReviewRig(const std::string& fixture = "edc-3.6.2-crlf.htm") {
        if (!fixture.empty()) {
            std::filesystem::copy_file(std::string(SG_FIXTURES_DIR) + "/listings/" + fixture,
                                       work.path() / "EOS Data Gateway Listing.htm");
        }
    }
    // A small all-cloud JPEG of `width` x `height`; returns its bytes.
    std::string WriteCloudImage(const std::string& name, int width, int height) const {
        const std::string jpeg = EncodeJpeg(MakeSyntheticScene(width, height, 1.0, 1));
        work.write(name, jpeg);
        return jpeg;
    }
    TempDir work;
};

} // namespace sg::test
