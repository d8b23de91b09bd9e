#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "FakeBatchRig.h"
#include "download/BrowseImageFetch.h"
#include "state/StepError.h"

namespace {

using sg::test::FakeBatchRig;
using sg::test::NameOf;
using sg::test::Trace;

// The link found in the fetcher's own page for item 1. Its host is the rig's gateway host, not the
// host of the page address.
const std::string kLink1 = "http://gw.test:8080/imswww-usr/browse/img1.jpg";

// Built the same way for the state and for the fake fetcher, whose pages and failures are looked
// up by this exact text.
std::string PageAddress(int i) { return "http://u:p@edc.gw.test/page" + std::to_string(i); }

class BrowseImageFetch : public ::testing::Test {
protected:
    // Tests that do not call Items themselves work on item 1 of 1.
    void SetUp() override { Items(1, 1); }

    // `count` items; item `index` is the current one.
    void Items(int index, int count) {
        rig.state.browseUrls.clear();
        rig.state.imageNames.clear();
        for (int i = 1; i <= count; ++i) {
            rig.state.browseUrls.push_back(PageAddress(i));
            rig.state.imageNames.push_back(NameOf(i));
        }
        rig.state.currentIndex = static_cast<std::int16_t>(index);
        rig.state.itemCount = static_cast<std::int16_t>(count);
        rig.state.hostKey = "edc";
    }
    void Page(const std::string& text) { rig.fetcher.pages[PageAddress(rig.state.currentIndex)] = text; }
    Trace Events() const { return sg::test::CollapseWaits(rig.trace); }
    std::vector<std::string> ImageFetches() const {
        std::vector<std::string> out;
        for (const auto& e : rig.trace) {
            if (e.rfind("fetch-image:", 0) == 0) out.push_back(e.substr(12));
        }
        return out;
    }
    std::set<std::string> FolderFiles() const {
        std::set<std::string> out;
        for (const auto& entry : std::filesystem::directory_iterator(rig.dir.path())) {
            out.insert(entry.path().filename().string());
        }
        return out;
    }
    bool ChannelsFree() const { return !rig.files.IsOpen(1) && !rig.files.IsOpen(2); }

    // GoogleTest builds a new fixture for each test, so trace, folder and state start fresh.
    // Within a test that loops over cases they carry over from round to round.
    FakeBatchRig rig;
};

TEST_F(BrowseImageFetch, FetchedItemRunsItsStepsAndPausesInOrder) {
    sg::download::DownloadBrowseImage(rig.ctx);

    const Trace expected = {
        "status2:Downloading BROWSE product page...",
        "fetch-text:" + PageAddress(1),
        "status2:BROWSE product page received",
        "pause 1500",
        "status2:BROWSE product page converted",
        "pause 1500",
        "status2:Begin file downloading ...\\" + NameOf(1),
        "pause 1000",
        "fetch-image:" + kLink1,
        "wait 1",
        "status2:File received",
    };
    EXPECT_EQ(Events(), expected);
    EXPECT_EQ(rig.dir.read(NameOf(1)), sg::test::FakeFetcher::DefaultImage(kLink1));
    EXPECT_EQ(rig.dir.read("lastfile"), " 1 \r\n");
    EXPECT_EQ(rig.window.progressValue, 1);
    EXPECT_EQ(rig.window.countCaption, "0 of 0");  // the count of images is the driver's
    EXPECT_FALSE(rig.state.skipCurrent);
    EXPECT_TRUE(ChannelsFree());
}

// Both files hold the page between double quotes. In first2.txt each LF has become a CR, which the
// line reader takes as a line end, so the quotes end up on the first and last lines.
TEST_F(BrowseImageFetch, LfOnlyPageBecomesOneQuotedLineThenThreeLines) {
    Page("a\nb\nc");
    sg::download::DownloadBrowseImage(rig.ctx);

    EXPECT_EQ(rig.dir.read("first.txt"), "\"a\nb\nc\"\r\n");
    EXPECT_EQ(rig.dir.read("first2.txt"), "\"a\rb\rc\"\r\n");
    // A separate FileChannels, so channel 1 here does not touch the rig's channel 1.
    sg::FileChannels reader;
    reader.OpenForReading(1, rig.dir.file("first2.txt"));
    std::vector<std::string> lines;
    while (!reader.AtEnd(1)) lines.push_back(reader.ReadLine(1));
    EXPECT_EQ(lines, (std::vector<std::string>{"\"a", "b", "c\""}));

    // No line holds imswww-usr: no image, yet the item is reported and recorded.
    EXPECT_TRUE(ImageFetches().empty());
    EXPECT_FALSE(rig.dir.exists(NameOf(1)));
    EXPECT_EQ(rig.window.status[2], "File received");
    EXPECT_EQ(rig.dir.read("lastfile"), " 1 \r\n");
}

// With p the position of ".jpg" counted from 1, the line part is p - 8 characters starting at the
// 12th. Eleven x's put the slash at 12 and ".jpg" at 27, so 19 characters are taken:
// "/imswww-usr/b/x.jpg", without the quote behind it.
TEST_F(BrowseImageFetch, LinkIsSchemeGatewayHostAndLinePartFromTwelfthCharacterToJpg) {
    // The leading "<html>" line takes the opening quote of the written page, so the image line
    // keeps its own positions.
    Page("<html>\r\nxxxxxxxxxxx/imswww-usr/b/x.jpg\"\r\n");
    sg::download::DownloadBrowseImage(rig.ctx);
    EXPECT_EQ(ImageFetches(), (std::vector<std::string>{"http://gw.test:8080/imswww-usr/b/x.jpg"}));
    for (const auto& s : rig.window.statusHistory[2]) EXPECT_NE(s, "Illegal character");
}

TEST_F(BrowseImageFetch, QuoteOfTheQuotedWritingCountsOnThePagesFirstLine) {
    // Ten x's: with the opening double quote the image part again starts at the 12th character.
    Page("xxxxxxxxxx/imswww-usr/b/x.jpg\r\n");
    sg::download::DownloadBrowseImage(rig.ctx);
    EXPECT_EQ(ImageFetches(), (std::vector<std::string>{"http://gw.test:8080/imswww-usr/b/x.jpg"}));
}

TEST_F(BrowseImageFetch, SchemeIsHttpsOnlyForHostKeyImsExactly) {
    const struct {
        const char* hostKey;
        const char* link;
    } cases[] = {
        {"ims", "https://gw.test:8080/imswww-usr/b/x.jpg"},
        {"IMS", "http://gw.test:8080/imswww-usr/b/x.jpg"},
        {"imss", "http://gw.test:8080/imswww-usr/b/x.jpg"},
        {"edc", "http://gw.test:8080/imswww-usr/b/x.jpg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hostKey);
        rig.trace.clear();
        rig.state.hostKey = c.hostKey;
        Page("<html>\r\nxxxxxxxxxxx/imswww-usr/b/x.jpg\"");
        sg::download::DownloadBrowseImage(rig.ctx);
        EXPECT_EQ(ImageFetches(), (std::vector<std::string>{c.link}));
    }
}

TEST_F(BrowseImageFetch, OnlyTheFirstImageLineIsUsed) {
    Page("before the image\r\nxxxxxxxxxxx/imswww-usr/one.jpg\r\nxxxxxxxxxxx/imswww-usr/two.jpg\r\n");
    sg::download::DownloadBrowseImage(rig.ctx);
    EXPECT_EQ(ImageFetches(), (std::vector<std::string>{"http://gw.test:8080/imswww-usr/one.jpg"}));
}

TEST_F(BrowseImageFetch, LinkNotEndingInGGetsANoticeAndIsFetchedAnyway) {
    // ".jpg" at position 8: the line part is empty and the link ends with the port.
    Page("<html>\r\n1234567.jpg imswww-usr\r\n");
    sg::download::DownloadBrowseImage(rig.ctx);
    const auto& history = rig.window.statusHistory[2];
    // Three page messages come first, so the notice is the fifth text. The check is fatal because
    // history[4] is read below.
    ASSERT_GE(history.size(), 5u);
    EXPECT_EQ(history[3], "Begin file downloading ...\\" + NameOf(1));
    EXPECT_EQ(history[4], "Illegal character");
    EXPECT_EQ(ImageFetches(), (std::vector<std::string>{"http://gw.test:8080"}));
    EXPECT_TRUE(rig.dir.exists(NameOf(1)));
}

// In each case p - 8 cannot give a length: ".jpg" is not found, or stands before position 8.
// "123456.jpg" has p = 7 and gives -1, one short of the empty but accepted part at p = 8.
TEST_F(BrowseImageFetch, ImageLineWithoutUsableJpgFailsTheLinkStep) {
    const char* lines[] = {
        "imswww-usr but no image here",  // no ".jpg"
        "x.JPG imswww-usr",              // case-sensitive
        "123456.jpg imswww-usr",         // p = 7: p - 8 is negative
        ".jpg imswww-usr",               // p = 1
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        rig.trace.clear();
        Page("<html>\r\n" + std::string(line) + "\r\n");
        EXPECT_THROW(sg::download::DownloadBrowseImage(rig.ctx), sg::StepError);
        EXPECT_TRUE(ImageFetches().empty());
        EXPECT_FALSE(rig.dir.exists("lastfile"));
        EXPECT_EQ(rig.window.countCaption, "0 of 0");
        EXPECT_TRUE(ChannelsFree());
        // The link is worked out before the download is announced, so a failing line never shows
        // that text.
        for (const auto& e : rig.trace) EXPECT_EQ(e.find("Begin file downloading"), std::string::npos);
    }
}

TEST_F(BrowseImageFetch, FromBoxFollowsToBoxWhenGreater) {
    const struct {
        const char* from;
        const char* to;
        const char* fromAfter;
    } cases[] = {
        {"12", "9", "9"},
        {"9", "10", "9"},
        {"", "10", ""},
        {"2.5", "2", "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " / " + c.to);
        rig.window.texts[sg::listing::ListingBox::From] = c.from;
        rig.window.texts[sg::listing::ListingBox::To] = c.to;
        sg::download::DownloadBrowseImage(rig.ctx);
        EXPECT_EQ(rig.window.texts[sg::listing::ListingBox::From], c.fromAfter);
        EXPECT_EQ(rig.window.texts[sg::listing::ListingBox::To], c.to);
    }
}

TEST_F(BrowseImageFetch, ResumeIndexAndProgressNameTheItem) {
    Items(7, 12);
    sg::download::DownloadBrowseImage(rig.ctx);
    EXPECT_EQ(rig.dir.read("lastfile"), " 7 \r\n");
    EXPECT_EQ(rig.window.countCaption, "0 of 0");  // the count of images is the driver's
    // Progress is the item's index, not the count of items.
    EXPECT_EQ(rig.window.progressValue, 7);
    EXPECT_EQ(ImageFetches(), (std::vector<std::string>{"http://gw.test:8080/imswww-usr/browse/img7.jpg"}));
    EXPECT_TRUE(rig.dir.exists(NameOf(7)));
}

TEST_F(BrowseImageFetch, ImageIsSavedByteExactAndNoPartialFileStays) {
    // The length must be given: the bytes include NULs, and a plain C string would stop after
    // four. The CR, LF and 0x1A bytes would show a write in text mode.
    const std::string bytes("\xFF\xD8\xFF\xE0\0\r\n\x1A\n\r\0\xFF\xD9", 13);
    rig.fetcher.images[kLink1] = bytes;
    rig.dir.write(NameOf(1), "");  // an empty image left by an earlier run is replaced
    sg::download::DownloadBrowseImage(rig.ctx);
    EXPECT_EQ(rig.dir.read(NameOf(1)), bytes);
    EXPECT_EQ(FolderFiles(), (std::set<std::string>{"first.txt", "first2.txt", "lastfile", NameOf(1)}));
}

// The page is fetched before any file is opened for writing, so the folder holds just the
// "lastfile" put there by the test.
TEST_F(BrowseImageFetch, FailedPageFetchWritesNothing) {
    rig.dir.write("lastfile", " 3 \r\n");
    rig.fetcher.textFailures.insert(PageAddress(1));
    EXPECT_THROW(sg::download::DownloadBrowseImage(rig.ctx), sg::StepError);
    EXPECT_EQ(FolderFiles(), (std::set<std::string>{"lastfile"}));
    EXPECT_EQ(rig.dir.read("lastfile"), " 3 \r\n");
    EXPECT_EQ(rig.window.countCaption, "0 of 0");
    EXPECT_EQ(rig.window.progressValue, 0);
    EXPECT_TRUE(ChannelsFree());
}

TEST_F(BrowseImageFetch, FailedImageFetchLeavesNoImageAndNoResumeChange) {
    rig.dir.write("lastfile", " 3 \r\n");
    rig.fetcher.imageFailures.insert(kLink1);
    EXPECT_THROW(sg::download::DownloadBrowseImage(rig.ctx), sg::StepError);
    // The two text files were written before the image was asked for, so they stay.
    EXPECT_EQ(FolderFiles(), (std::set<std::string>{"first.txt", "first2.txt", "lastfile"}));
    EXPECT_EQ(rig.dir.read("lastfile"), " 3 \r\n");
    EXPECT_TRUE(ChannelsFree());
}

TEST_F(BrowseImageFetch, ResumeIndexThatCannotBeWrittenKeepsTheOneBefore) {
    rig.dir.write("lastfile", " 3 \r\n");
    // The replacement cannot be created (a folder stands in its way): the
    // resume index must not be emptied on the way.
    std::filesystem::create_directory(rig.dir.path() / ".lastfile.part");
    EXPECT_THROW(sg::download::DownloadBrowseImage(rig.ctx), sg::StepError);
    EXPECT_EQ(rig.dir.read("lastfile"), " 3 \r\n");
    // The image is saved before the resume index, so it remains although the item fails.
    EXPECT_TRUE(rig.dir.exists(NameOf(1)));
    EXPECT_TRUE(ChannelsFree());
}

TEST_F(BrowseImageFetch, PreviewShowsTheSavedImage) {
    rig.window.previewTicked = true;
    sg::download::DownloadBrowseImage(rig.ctx);
    const Trace events = Events();
    const auto image = std::find(events.begin(), events.end(), "fetch-image:" + kLink1);
    ASSERT_NE(image, events.end());
    // Two events after the fetch are read below, so they must exist. The preview follows the fetch
    // directly, ahead of the wait.
    ASSERT_GE(events.end() - image, 3);
    EXPECT_EQ(image[1], "preview-show");
    EXPECT_EQ(image[2], "preview-picture:" + rig.dir.folder() + NameOf(1));
    EXPECT_EQ(rig.dir.read("lastfile"), " 1 \r\n");
}

// A preview failure counts as a failure of the item: the image is already saved, but "lastfile"
// still names item 3.
TEST_F(BrowseImageFetch, FailingPreviewEndsTheItemBeforeProgressAndResumeIndex) {
    rig.window.previewTicked = true;
    rig.preview.failAlways = true;
    rig.dir.write("lastfile", " 3 \r\n");
    EXPECT_THROW(sg::download::DownloadBrowseImage(rig.ctx), sg::StepError);
    EXPECT_TRUE(rig.dir.exists(NameOf(1)));
    EXPECT_EQ(rig.dir.read("lastfile"), " 3 \r\n");
    EXPECT_EQ(rig.window.progressValue, 0);
    EXPECT_EQ(rig.window.countCaption, "0 of 0");
    EXPECT_NE(rig.window.status[2], "File received");
    EXPECT_TRUE(ChannelsFree());
}

TEST_F(BrowseImageFetch, ChannelsAreFreeAfterAFailureSoTheNextItemWorks) {
    Items(1, 2);
    Page("<html>\r\nxxxxxxxxxxx/imswww-usr/no-image-here\r\n");
    EXPECT_THROW(sg::download::DownloadBrowseImage(rig.ctx), sg::StepError);
    EXPECT_TRUE(ChannelsFree());

    rig.state.currentIndex = 2;
    sg::download::DownloadBrowseImage(rig.ctx);
    EXPECT_TRUE(rig.dir.exists(NameOf(2)));
    EXPECT_EQ(rig.dir.read("lastfile"), " 2 \r\n");
}

TEST_F(BrowseImageFetch, MegabytePageOnOneLineIsHandled) {
    std::string page;
    page.reserve(1 << 20);
    while (page.size() < (1u << 20)) page += std::string(99, 'a') + "\n";
    page += "xxxxxxxxxxx/imswww-usr/big.jpg\n</html>";
    Page(page);
    sg::download::DownloadBrowseImage(rig.ctx);

    // The four extra bytes are the two quotes and the closing CR LF. Replacing LF by CR keeps the
    // length, so first2.txt has the same size.
    EXPECT_EQ(rig.dir.read("first.txt").size(), page.size() + 4);
    const std::string lines = rig.dir.read("first2.txt");
    EXPECT_EQ(lines.size(), page.size() + 4);
    EXPECT_EQ(lines.find('\n'), lines.size() - 1);  // only the line writing's own LF
    EXPECT_EQ(ImageFetches(), (std::vector<std::string>{"http://gw.test:8080/imswww-usr/big.jpg"}));
    EXPECT_TRUE(rig.dir.exists(NameOf(1)));
}

TEST_F(BrowseImageFetch, PresentItemIsOnlyReported) {
    rig.dir.write(NameOf(1), "old image");
    rig.state.skipCurrent = true;
    sg::download::DownloadBrowseImage(rig.ctx);
    const Trace expected = {
        "status2:File already loaded...skipping",
        "pause 500",
        "wait 1",
        "status2:File received",
    };
    EXPECT_EQ(Events(), expected);
    EXPECT_FALSE(rig.state.skipCurrent);
    EXPECT_EQ(rig.dir.read(NameOf(1)), "old image");
    EXPECT_EQ(rig.dir.read("lastfile"), " 1 \r\n");
    EXPECT_EQ(rig.window.countCaption, "0 of 0");  // the count of images is the driver's
}

TEST_F(BrowseImageFetch, PresentItemShowsItsImageInThePreview) {
    rig.dir.write(NameOf(1), "old image");
    rig.state.skipCurrent = true;
    rig.window.previewTicked = true;
    sg::download::DownloadBrowseImage(rig.ctx);
    EXPECT_TRUE(rig.Traced("preview-picture:" + rig.dir.folder() + NameOf(1)));
}

TEST_F(BrowseImageFetch, ImageNameLeadingOutOfTheFolderIsRefused) {
    rig.state.imageNames[0] = "../escaped.jpg";
    EXPECT_THROW(sg::download::DownloadBrowseImage(rig.ctx), sg::StepError);
    EXPECT_FALSE(std::filesystem::exists(rig.dir.path().parent_path() / "escaped.jpg"));
    EXPECT_FALSE(rig.dir.exists("lastfile"));
}

} // namespace
