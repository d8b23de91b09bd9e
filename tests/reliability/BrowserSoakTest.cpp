// A long session of the embedded browser: the reset page and a browse-product
// page in turn, many hundred times, as fast as the pages come, while the
// resident memory of this process and of the engine's processes is watched.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <iostream>

#include "ReliabilityRig.h"
#include "webengine/WebEngineBrowser.h"

namespace sg::test::reliability {
namespace {

constexpr const char* kResetTitle = "USGS Landsat Project - Landsat 7 Home page";
constexpr const char* kBrowseTitle = "EOS Data Gateway: Browse Product";
constexpr int kBrowseNavigations = 500;

// Resident memory of this process and all its descendants, in kB.
long FamilyRssKb() {
    long kb = StatusKb(::getpid(), "VmRSS");
    for (pid_t p : Descendants(::getpid())) kb += StatusKb(p, "VmRSS");
    return kb;
}

// Navigates and pumps events until the browser shows `title`; false after 30 s.
bool Visit(sg::webengine::WebEngineBrowser& browser, const std::string& address, const std::string& title) {
    browser.Navigate(address);
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 30000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (browser.Title() == title) return true;
    }
    return false;
}

TEST(BrowserSoak, ResidentMemoryStaysBoundedOverManyBrowsePages) {
    sg::test::e2e::GatewayRig rig;  // the gateway, and granules to browse
    const auto scenes = rig.WriteListing(4);
    ASSERT_EQ(scenes.size(), 4u);
    const std::string reset = "http://" + rig.Gateway().HostPort("landsat7.localhost") + "/";
    std::vector<std::string> pages;
    for (const auto& s : scenes) {
        pages.push_back("http://" + std::string(sg::test::e2e::kUser) + ":" + sg::test::e2e::kPassword + "@" +
                        rig.Gateway().HostPort("edcimswww.localhost") + "/cgi-bin/edg?m=VIEWBROWSE&granule=" +
                        s.granule + "&sid=EDC");
    }

    sg::webengine::WebEngineBrowser browser;
    long startKb = 0;
    long halfKb = 0;
    long peakKb = 0;
    constexpr int kWarmUp = 10;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < kBrowseNavigations; ++i) {
        ASSERT_TRUE(Visit(browser, reset, kResetTitle)) << "reset page, round " << i << ": "
                                                        << browser.Title().value_or("(no document)");
        ASSERT_TRUE(Visit(browser, pages[i % pages.size()], kBrowseTitle))
            << "browse page, round " << i << ": " << browser.Title().value_or("(no document)");
        if (i + 1 == kWarmUp) startKb = FamilyRssKb();
        if (i + 1 == kBrowseNavigations / 2) halfKb = FamilyRssKb();
        if ((i + 1) % 50 == 0) {
            const long now = FamilyRssKb();
            peakKb = std::max(peakKb, now);
            std::cout << "[soak] " << (i + 1) << " browse pages, " << clock.elapsed() / 1000 << " s, resident "
                      << now / 1024 << " MB" << std::endl;
        }
    }
    const long endKb = FamilyRssKb();
    const int browserRequests = sg::test::e2e::CountBrowsePage(rig.Gateway().LogLines(), scenes[0].granule, "browser");
    std::cout << "[soak] resident memory after " << kWarmUp << " rounds " << startKb / 1024 << " MB, after "
              << kBrowseNavigations / 2 << " " << halfKb / 1024 << " MB, after " << kBrowseNavigations << " "
              << endKb / 1024 << " MB (peak sampled " << peakKb / 1024 << " MB)" << std::endl;
    RecordProperty("rss_start_kb", static_cast<int>(startKb));
    RecordProperty("rss_half_kb", static_cast<int>(halfKb));
    RecordProperty("rss_end_kb", static_cast<int>(endKb));

    ASSERT_GT(startKb, 0);
    // The pages really came from the gateway each time (no cache answered).
    EXPECT_GE(browserRequests, kBrowseNavigations / static_cast<int>(pages.size()));
    // Bounded: no more than 300 MB over the whole soak, 150 MB over its second half.
    EXPECT_LT(endKb, startKb + 300 * 1024);
    EXPECT_LT(endKb, halfKb + 150 * 1024);
}

} // namespace
} // namespace sg::test::reliability
