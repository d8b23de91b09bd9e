/*
 * Runs one browse-image download against fakes and compares what it leaves behind with a
 * prediction worked out from the same input bytes. RunBrowsePage decodes the option byte, wires
 * the fakes into a BatchContext, and builds the expected files, link and outcome before it calls
 * DownloadBrowseImage. The fakes record addresses, pictures, status texts and pauses, which are
 * read back once the call has ended. Temporary folders, settings and hosts live in a rig shared by
 * all inputs, so the working folder has to be emptied before the next download starts.
 */
#pragma once
// Arbitrary bytes as the browse-product page that the URL fetcher returns for
// one item; the image fetch then converts the page, finds the image line,
// downloads the image and records the item. Every outcome is checked against
// a model of the page rules, and the working folder against the files the
// fetch may leave.
//
// Input: byte 0 chooses the set-up, the rest is the page.
//   bit 0     the image download fails
//   bit 1     host key "ims" (https links) instead of "edc"
//   bit 2     the preview box is ticked
//   bits 3-4  From / To boxes: "" / "", "12" / "9", "9" / "10", "" / "10"
//   bits 5-7  all set: the page itself cannot be fetched
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "download/BatchContext.h"
#include "download/BrowseImageFetch.h"
#include "download/Browser.h"
#include "download/PreviewWindowPort.h"
#include "download/UrlFetcher.h"
#include "harness_common.h"
#include "listing/ListingContext.h"
#include "sample_jpeg.h"
#include "state/DownloadState.h"
#include "state/FileChannels.h"
#include "state/HostsConfig.h"
#include "state/PasswordSeal.h"
#include "state/SettingsStore.h"
#include "state/StepError.h"
#include "support/FakeEventLoop.h"
#include "support/FakeBatchWindow.h"
#include "support/MemorySettings.h"
#include "support/TempDir.h"

namespace sg::fuzz {
namespace page_model {

inline constexpr const char* kPageUrl = "http://edcimswww.localhost/x?VIEWBROWSE";
inline constexpr const char* kImageName = "150100_102233.jpg";
// Ends in a digit, so a link with nothing after the host does not end in "g"; the check of the
// illegal character notice relies on that.
inline constexpr const char* kGatewayHost = "edcimswww.localhost:8080";

// Both fetches note the address before they may throw, so a failed attempt still counts in the
// checks of how often and from where something was fetched.
class PageFetcher : public sg::download::UrlFetcher {
public:
    std::string FetchText(const std::string& address) override {
        textAddresses.push_back(address);
        if (textFails) throw sg::StepError("the page could not be fetched");
        return page;
    }
    std::string FetchImage(const std::string& address) override {
        imageAddresses.push_back(address);
        if (imageFails) throw sg::StepError("the image could not be fetched");
        return SampleJpeg();
    }
    void CancelTransfer() override {}

    std::string page;
    bool textFails = false;
    bool imageFails = false;
    std::vector<std::string> textAddresses, imageAddresses;
};

// The image fetch never drives the embedded browser.
class UnusedBrowser : public sg::download::Browser {
public:
    // Broken never returns, which is why the overrides with a result need no return statement.
    bool Busy() override { Broken("the image fetch used the browser"); }
    void Stop() override { Broken("the image fetch used the browser"); }
    void Navigate(const std::string&) override { Broken("the image fetch used the browser"); }
    std::optional<std::string> Title() override { Broken("the image fetch used the browser"); }
    void SetCaption(const std::string&) override { Broken("the image fetch used the browser"); }
};

// A missing picture raises StepError, an ordinary failure of the item that the model predicts,
// while wrong picture bytes break an invariant.
class CheckingPreview : public sg::download::PreviewWindowPort {
public:
    void ShowPreview() override { ++shown; }
    void SetPreviewPicture(const std::string& path) override {
        pictures.push_back(path);
        if (!std::filesystem::exists(path)) throw sg::StepError("no picture file");
        Check(sg::test::TempDir::ReadFile(path) == SampleJpeg(), "the preview got a damaged image");
    }
    int shown = 0;
    std::vector<std::string> pictures;
};

// Members are built in the order declared: keys must precede seal, and settings and seal must
// precede store, because the later initialisers use them. The key file has a folder of its own, so
// clearing or listing the working folder never touches it.
struct Rig {
    sg::test::TempDir work{ScratchParent()};
    sg::test::TempDir keys{ScratchParent()};
    sg::test::MemorySettings settings;
    sg::PasswordSeal seal{keys.path() / "Scenegrab.key"};
    sg::SettingsStore store{settings, seal};
    sg::HostsConfig hosts = sg::HostsConfig::Defaults();
};

// Built on the first call and kept until the process ends, which spares each input the set-up of
// folders and key.
inline Rig& TheRig() {
    static Rig rig;
    return rig;
}

} // namespace page_model

// Returns 0 for every input that keeps the invariants, whether the item completed or failed; a
// broken one ends in Broken instead. Empty input means options 0 and an empty page.
inline int RunBrowsePage(const std::uint8_t* data, std::size_t size) {
    using namespace page_model;
    using sg::listing::ListingBox;
    Rig& rig = TheRig();
    const unsigned options = size > 0 ? data[0] : 0;

    PageFetcher fetcher;
    fetcher.page = size > 0 ? Bytes(data + 1, size - 1) : std::string();
    fetcher.imageFails = (options & 1u) != 0;
    fetcher.textFails = (options & 0xE0u) == 0xE0u;
    const std::string hostKey = (options & 2u) ? "ims" : "edc";
    // The pairs tell a comparison by number from one by text: as text "12" sorts before "9", and
    // "9" after "10". From is expected to drop from "12" to "9" in the first case and to stay "9"
    // in the second.
    static const char* boxes[4][2] = {{"", ""}, {"12", "9"}, {"9", "10"}, {"", "10"}};
    const char* const* box = boxes[(options >> 3) & 3u];

    // Files left by the previous input would otherwise upset the checks on which files exist.
    ClearFolder(rig.work.path());
    sg::DownloadState state;
    state.workFolder = rig.work.folder();
    state.currentIndex = 1;
    state.itemCount = 1;
    state.browseUrls = {kPageUrl};
    state.imageNames = {kImageName};
    state.gatewayHost = kGatewayHost;
    state.hostKey = hostKey;
    sg::FileChannels files;
    sg::test::FakeBatchWindow window;
    window.previewTicked = (options & 4u) != 0;
    window.texts[ListingBox::From] = box[0];
    window.texts[ListingBox::To] = box[1];
    sg::test::FakeEventLoop loop;
    UnusedBrowser browser;
    CheckingPreview preview;
    // The one fake window fills four places of the inner listing context and one of the batch
    // context, so whatever is done through them can be read back from a single object.
    sg::download::BatchContext ctx{{state, files, window, window, window, window, rig.store, loop, rig.hosts},
                         window, browser, fetcher, preview};

    // The model: "first.txt", "first2.txt", the image line and its link.
    const std::string first = "\"" + fetcher.page + "\"\r\n";
    std::string first2;
    bool longLine = false;
    // Turning LF into CR creates new line ends for the second split. A page a, LF, b is a single
    // line in first.txt, but first2.txt then splits into two lines, "a and b", with the quotes at
    // the outer ends.
    for (const std::string& line : SplitLines(first)) {
        longLine = longLine || line.size() >= 32766;
        first2 += Replaced(line, "\n", "\r") + "\r\n";
    }
    std::optional<std::string> imageLine;
    // Only the first matching line counts, even if it holds no ".jpg" and a later one does.
    for (const std::string& line : SplitLines(first2)) {
        if (Has(line, "imswww-usr")) {
            imageLine = line;
            break;
        }
    }
    std::optional<std::string> link;  // nullopt: no image line, or the link step fails
    bool farJpg = false;
    if (imageLine) {
        const std::size_t found = imageLine->find(".jpg");
        farJpg = found != std::string::npos && found + 1 > 32767;
        // The slice starts at index 11 and stops right after ".jpg": found at 20, the length is 13
        // and covers 11 to 23, the "g". Found at 7, the length is 0 and the link is the bare host;
        // found below 7, the unsigned subtraction would wrap, so there is no link.
        if (found != std::string::npos && found + 1 >= 8) {
            const std::size_t length = found + 1 - 8;
            link = std::string(hostKey == "ims" ? "https://" : "http://") + kGatewayHost +
                   (imageLine->size() > 11 ? imageLine->substr(11, length) : std::string());
        }
    }
    const bool imageSaved = !fetcher.textFails && link && !fetcher.imageFails;
    const bool linkFails = imageLine && !link;
    // A page without an image line still completes, just without an image. With the preview ticked
    // it fails, since the preview then finds no picture file.
    const bool completes = !fetcher.textFails && !linkFails && !(link && fetcher.imageFails) &&
                           !(window.previewTicked && !imageSaved);
    const bool tolerant = longLine || farJpg;  // 16-bit limits: failing there is allowed too

    bool completed = false;
    // Only StepError counts as a failed item. Any other exception, InvariantBroken from a fake
    // included, is not caught here.
    try {
        sg::download::DownloadBrowseImage(ctx);
        completed = true;
    } catch (const sg::StepError&) {
    }

    Check(!files.IsOpen(1) && !files.IsOpen(2), "a channel stayed open");
    // Holds for every outcome, so it comes before the early returns below.
    Check(OnlyThese(rig.work.path(), {"first.txt", "first2.txt", "lastfile", kImageName}),
          "the working folder holds a file of no step");
    Check(fetcher.textAddresses.size() == 1 && fetcher.textAddresses[0] == kPageUrl,
          "the page was not fetched once from its link");
    Check(!state.skipCurrent, "SkipCurrent is set after the call");
    if (rig.work.exists(kImageName)) {
        Check(rig.work.read(kImageName) == SampleJpeg(), "the image file differs from the bytes fetched");
    }
    if (fetcher.textFails) {
        // The fetch has to fail before first.txt is written.
        Check(!completed && FileNames(rig.work.path()).empty(), "a page that was not fetched left files");
        return 0;
    }
    Check(rig.work.read("first.txt") == first, "first.txt is not the page in quotes");
    // Excuses only a failure: an over-long input that does complete must still match the whole
    // model.
    if (tolerant && !completed) return 0;
    Check(completed == completes, completes ? "the item failed" : "the item completed");
    Check(rig.work.read("first2.txt") == first2, "first2.txt is not first.txt with LF turned into CR");
    Check(rig.work.exists(kImageName) == imageSaved, imageSaved ? "no image saved" : "an image was saved");
    if (link) {
        // Also applies when the image fetch throws, as the address was recorded first.
        Check(fetcher.imageAddresses.size() == 1 && fetcher.imageAddresses[0] == *link,
              "the image was not fetched once from the expected link");
        bool illegal = false;
        for (const std::string& s : window.statusHistory[2]) illegal = illegal || s == "Illegal character";
        // Given the slice above, this expects the notice only when ".jpg" stands at index 7 and
        // the link ends with the host's port.
        Check(illegal == (link->back() != 'g'), "the illegal character notice is wrong");
    } else {
        Check(fetcher.imageAddresses.empty(), "an image was fetched without a link");
    }
    // A failed item must not leave lastfile behind, even when it got as far as first2.txt.
    Check(rig.work.exists("lastfile") == completed, "lastfile does not follow the item's end");
    if (completed) {
        Check(rig.work.read("lastfile") == " 1 \r\n", "lastfile does not hold the index");
        Check(window.status[2] == "File received", "the last status is not File received");
        Check(window.countCaption == "0 of 0", "the fetch set the count, which is the driver's");
        Check(window.progressValue == 1, "wrong progress value");
        // The std::string makes this compare the characters; two char pointers would be compared
        // by address.
        const std::string from = box[0] == std::string("12") ? "9" : box[0];
        Check(window.texts[ListingBox::From] == from, "wrong From box after the item");
        std::vector<int> pauses = {1500, 1500};
        // The third pause is expected only where an image line led to a download.
        if (imageLine) pauses.push_back(1000);
        Check(loop.pauses == pauses, "wrong pauses");
        Check(preview.shown == (window.previewTicked ? 1 : 0), "the preview was not shown as asked");
    }
    return 0;
}

} // namespace sg::fuzz
