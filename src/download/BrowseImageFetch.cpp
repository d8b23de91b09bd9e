#include "download/BrowseImageFetch.h"

#include <cstdint>
#include <optional>
#include <string>

#include "download/BatchContext.h"
#include "download/BatchTexts.h"
#include "download/PreviewWindowPort.h"
#include "download/RunControl.h"
#include "download/RunView.h"
#include "download/UrlFetcher.h"
#include "download/WaitSeconds.h"
#include "listing/DataCentreTable.h"
#include "listing/GatewayPacing.h"
#include "listing/ListingView.h"
#include "listing/PlainFileName.h"
#include "listing/ProgressView.h"
#include "state/ChannelGuard.h"
#include "state/DownloadState.h"
#include "state/EventLoop.h"
#include "state/FileChannels.h"
#include "state/RunEnding.h"
#include "state/StepError.h"
#include "state/TextValues.h"

namespace sg::download {
namespace {

using namespace texts;
namespace pacing = listing::pacing;

// Whatever way the call ends, both channels are free afterwards, so one bad
// item never makes the later items of a run fail.
class ChannelsReleased {
public:
    explicit ChannelsReleased(FileChannels& files) : files_(files) {}
    ~ChannelsReleased() { files_.CloseAll(); }
    ChannelsReleased(const ChannelsReleased&) = delete;
    ChannelsReleased& operator=(const ChannelsReleased&) = delete;

private:
    FileChannels& files_;
};

// Fetches the page text into "first.txt", then writes it line by line into
// "first2.txt" with every LF turned into CR, so that line reading of
// "first2.txt" gives the page's own lines whatever line ends it used.
void FetchAndConvertPage(BatchContext& ctx) {
    DownloadState& state = ctx.listing.state;
    FileChannels& files = ctx.listing.files;
    EventLoop& loop = ctx.listing.loop;
    const std::string pageFile = state.workFolder + kPageFile;
    const std::string linesFile = state.workFolder + kLinesFile;

    ctx.listing.progress.SetStatusText(2, kDownloadingPage);
    const std::string page =
        ctx.fetcher.FetchText(ListEntry(state.browseUrls, state.currentIndex, "browse link"));

    files.Close(1);
    files.OpenForWriting(1, pageFile);
    files.WriteQuoted(1, page);
    files.Close(1);
    ctx.listing.progress.SetStatusText(2, kPageReceived);
    loop.Pause(pacing::kPageReceivedPauseMs);

    files.OpenForReading(1, pageFile);
    files.OpenForWriting(2, linesFile);
    while (!files.AtEnd(1)) {
        std::string line = files.ReadLine(1);
        ReplaceAllIn(line, "\n", "\r");
        files.WriteLine(2, line);
    }
    files.Close(1);
    files.Close(2);
    ctx.listing.progress.SetStatusText(2, kPageConverted);
    loop.Pause(pacing::kPageConvertedPauseMs);
}

// The image link: the scheme, the gateway host and the part of the image line
// from its 12th character up to and including the first ".jpg".
std::string ImageLink(const DownloadState& state, const std::string& imageLine) {
    const std::size_t found = imageLine.find(".jpg");
    if (found == std::string::npos) {
        throw StepError("The image line of the browse product page holds no \".jpg\"");
    }
    const long long p = static_cast<long long>(found) + 1;  // 1-based position
    const long long length = p - 12 + 4;
    if (length < 0) {
        throw StepError("The \".jpg\" of the image line begins before the line's 8th character");
    }
    std::string part;
    if (imageLine.size() > 11) part = imageLine.substr(11, static_cast<std::size_t>(length));
    return std::string(listing::LinkScheme(state.hostKey)) + state.gatewayHost + part;
}

// Writes a file of the working folder whole: the channel writes it under a
// temporary name and moves it into place at its close, so a full disk or a
// kill in the middle leaves the file as it was, and a link at the name is
// replaced, not followed. `write` puts the content on `channel`.
template <typename Write>
void ReplaceWhole(FileChannels& files, int channel, const std::string& folder, const std::string& name,
                  const char* failure, Write write) {
    const std::string finalPath = folder + name;
    try {
        ChannelGuard channels(files);  // dropped unless it was written whole
        channels.OpenForWriting(channel, finalPath);
        write();
        channels.Close(channel);
    } catch (const StepError& e) {
        throw StepError(std::string(failure) + " \"" + finalPath + "\": " + e.what());
    }
}

// An image file only ever appears whole.
void SaveImage(FileChannels& files, const std::string& folder, const std::string& name,
               const std::string& bytes) {
    if (!listing::IsPlainFileName(name)) {
        throw StepError("Refused the unsafe image name \"" + name + "\"");
    }
    ReplaceWhole(files, 2, folder, name, "Cannot save the image", [&] { files.WriteBytes(2, bytes); });
}

// Finds the first line of "first2.txt" that holds imswww-usr and downloads the
// image it links to; without such a line nothing is saved.
void FindAndDownloadImage(BatchContext& ctx) {
    DownloadState& state = ctx.listing.state;
    FileChannels& files = ctx.listing.files;

    files.OpenForReading(1, state.workFolder + kLinesFile);
    while (!files.AtEnd(1)) {
        const std::string line = files.ReadLine(1);
        if (!Contains(line, kImageLineMarker)) continue;

        const std::string link = ImageLink(state, line);
        const std::string& name = ListEntry(state.imageNames, state.currentIndex, "image name");
        ctx.listing.progress.SetStatusText(2, std::string(kBeginFileDownloading) + name);
        ctx.listing.loop.Pause(pacing::kBeginDownloadPauseMs);
        if (link.empty() || link.back() != 'g') ctx.listing.progress.SetStatusText(2, kIllegalCharacter);

        const std::string bytes = ctx.fetcher.FetchImage(link);
        SaveImage(files, state.workFolder, name, bytes);
        break;
    }
    files.Close(1);
}

// The index in "lastfile"; 0 when there is none or it cannot be read.
int ResumeIndex(FileChannels& files, const std::string& path) {
    try {
        ChannelGuard channels(files);
        channels.OpenForReading(1, path);
        const int index = files.ReadNumber(1);
        channels.Close(1);
        return index;
    } catch (const std::exception&) {
        return 0;
    }
}

// The resume index is replaced whole, never left empty.
void WriteResumeIndex(FileChannels& files, const std::string& folder, std::int16_t index) {
    ReplaceWhole(files, 1, folder, kResumeFile, "Cannot write the resume index",
                 [&] { files.WriteNumber(1, index); });
}

// Preview, progress, the wait, the From/To adjustment and the resume index;
// the same for a fetched and for a present item. The count is the driver's.
void FinishItem(BatchContext& ctx) {
    DownloadState& state = ctx.listing.state;
    FileChannels& files = ctx.listing.files;

    if (ctx.runView.PreviewTicked()) {
        const std::string& name = ListEntry(state.imageNames, state.currentIndex, "image name");
        ctx.preview.ShowPreview();
        ctx.preview.SetPreviewPicture(state.workFolder + name);
    }
    ctx.listing.progress.SetProgressValue(state.currentIndex);
    // A Stop during this wait cuts the wait short, but the item is done: its
    // image is in the folder, so the resume index still moves past it. None of
    // the steps after the wait asks anything of the gateway.
    std::optional<RunEnded> stopped;
    try {
        WaitSeconds(ctx.listing.loop, pacing::kItemClosingWaitSeconds);
    } catch (const RunEnded& end) {
        if (end.ending != RunEnding::Stopped) throw;  // the window went: nothing more runs
        stopped = end;
    }
    ctx.listing.progress.SetStatusText(2, kFileReceived);

    ctx.listing.view.KeepFromAtMostTo();

    files.Close(1);
    files.Close(2);
    // A run over the missing images never moves the resume index backwards.
    const bool onlyMissing = ctx.control != nullptr && ctx.control->onlyMissing;
    if (!onlyMissing || ResumeIndex(files, state.workFolder + kResumeFile) < state.currentIndex) {
        WriteResumeIndex(files, state.workFolder, state.currentIndex);
    }
    if (stopped) {
        stopped->itemFinished = true;
        throw *stopped;
    }
}

} // namespace

void DownloadBrowseImage(BatchContext& ctx) {
    DownloadState& state = ctx.listing.state;
    ChannelsReleased released(ctx.listing.files);

    if (state.skipCurrent) {
        state.skipCurrent = false;
        ctx.listing.progress.SetStatusText(2, kAlreadyLoaded);
        ctx.listing.loop.Pause(pacing::kAlreadyLoadedPauseMs);
    } else {
        FetchAndConvertPage(ctx);
        FindAndDownloadImage(ctx);
    }
    FinishItem(ctx);
}

} // namespace sg::download
