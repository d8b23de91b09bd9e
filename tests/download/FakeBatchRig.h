#pragma once
// Everything a batch works on, wired to the fakes, in a temporary working folder.
#include <string>
#include <vector>

#include "BatchFakes.h"
#include "download/BatchContext.h"
#include "listing/ListingContext.h"
#include "listing/RangeBound.h"
#include "state/DownloadState.h"
#include "state/FileChannels.h"
#include "state/HostsConfig.h"
#include "state/PasswordSeal.h"
#include "state/SettingsStore.h"
#include "support/MemorySettings.h"
#include "support/TempDir.h"

namespace sg::test {

inline constexpr const char* kResetUrl = "http://reset.test/";
inline constexpr const char* kGatewayHost = "gw.test:8080";

struct FakeBatchRig {
    FakeBatchRig() {
        hosts.resetPageUrl = kResetUrl;
        state.workFolder = dir.folder();
        state.gatewayHost = kGatewayHost;
        window.texts[sg::listing::ListingBox::WorkFolder] = dir.folder();
        loop.stopAfterPumps = 100000;  // a run that never ends fails the test instead of hanging
    }

    // The range as Begin takes it from the From and To boxes.
    sg::listing::RangeBounds Range() { return sg::listing::BoundsInBoxes(window); }

    // The events from the first item on (the link extraction's pause left out).
    Trace Events() const {
        Trace all = CollapseWaits(trace);
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (all[i].rfind("status3:", 0) == 0) return Trace(all.begin() + static_cast<long>(i), all.end());
        }
        return {};
    }
    bool Traced(const std::string& event) const {
        for (const auto& e : CollapseWaits(trace)) {
            if (e == event) return true;
        }
        return false;
    }

    TempDir dir;
    Trace trace;
    sg::DownloadState state;
    sg::FileChannels files;
    TracingWindow window{trace};
    MemorySettings backend;
    sg::PasswordSeal seal{dir.path() / "key"};
    sg::SettingsStore settings{backend, seal};
    TracingLoop loop{trace};
    sg::HostsConfig hosts;
    FakeBrowser browser{trace};
    FakeFetcher fetcher{trace};
    FakePreview preview{trace};
    sg::download::BatchContext ctx{
        sg::listing::ListingContext{state, files, window, window, window, window, settings, loop, hosts}, window,
        browser, fetcher, preview};
};

inline constexpr const char* kFullResetTitle = "USGS Landsat Project - Landsat 7 Home page";
inline constexpr const char* kBrowseProductTitle = "EOS Data Gateway: Browse Product";

// Titles that take `items` fetched items straight to their browse pages.
inline void StraightTitles(FakeBatchRig& rig, int items) {
    for (int i = 0; i < items; ++i) {
        rig.browser.titles.push_back(kFullResetTitle);
        rig.browser.titles.push_back(kBrowseProductTitle);
    }
}

// A normalised listing ("temp0.txt") of EDC gateway version 3.6.2 with one
// scene per date cell; scene i links to http://edc.gw.test/q?m=VIEWBROWSE&i=<i>.
inline void WriteListing(FakeBatchRig& rig, const std::vector<std::string>& dateCells) {
    std::string text;
    for (std::size_t i = 0; i < dateCells.size(); ++i) {
        text += "<b>Sample</b>\r\n";
        text += "<td>filler</td>\r\n";
        text += "<td>" + dateCells[i] + "</td>\r\n";
        text += "<A HREF=\"http://edc.gw.test/q?m=VIEWBROWSE&amp;i=" + std::to_string(i + 1) + "\">Image</A>\r\n";
    }
    rig.dir.write("temp0.txt", text);
    rig.state.temp0Path = rig.dir.file("temp0.txt");
    rig.state.gatewayVersion = "3.6.2";
    rig.window.serverIndex = 2;  // EDC
}

// Date cell of item i (1..9) and the image name it gives: 1i0100_102233.jpg.
inline std::string DateCell(int i) { return "1" + std::to_string(i) + " Jan 2000, 10:22:33"; }
inline std::string NameOf(int i) { return "1" + std::to_string(i) + "0100_102233.jpg"; }
inline std::string PageUrl(int i) { return "http://edc.gw.test/q?m=VIEWBROWSE&i=" + std::to_string(i); }
inline std::string ImageLinkOf(int i) {
    return std::string("http://") + kGatewayHost + "/imswww-usr/browse/img" + std::to_string(i % 10) + ".jpg";
}

} // namespace sg::test
