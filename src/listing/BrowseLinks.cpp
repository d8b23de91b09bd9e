#include "listing/BrowseLinks.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "listing/GatewayPacing.h"
#include "listing/DataCentreTable.h"
#include "listing/LinkCollector.h"
#include "listing/ListingRead.h"
#include "listing/ListingContext.h"
#include "listing/ListingView.h"
#include "listing/ProgressView.h"
#include "listing/StepContext.h"
#include "listing/WorkingFiles.h"
#include "state/ChannelGuard.h"
#include "state/DownloadState.h"
#include "state/EventLoop.h"
#include "state/FileChannels.h"
#include "state/ReplaceFile.h"
#include "state/StepError.h"
#include "state/TextValues.h"

namespace sg::listing {
namespace {

// What the user is told once when links do not lead to the gateway the login belongs to.
std::string ElsewhereNotice(int count, std::size_t total, const std::string& centre, const std::string& gatewayHost) {
    const std::string links = std::to_string(count) + " of " + std::to_string(total) + " links";
    // With an empty host the other wording would have a gap where the name belongs.
    if (gatewayHost.empty()) return "No gateway host is known for " + centre + ": " + links + " used without the login";
    return links + " point to another host than the " + centre + " gateway " + gatewayHost +
           ": used without the login";
}

// The normalised listing "temp0.txt" as the intake left it.
std::string ReadNormalisedListing(ListingContext& ctx, const std::string& step) {
    DownloadState& state = ctx.state;
    if (state.temp0Path.empty()) {
        throw StepError("Splitting the listing: no listing has been read in yet (there is no temp0.txt)");
    }
    return RunStep(step, [&] {
        ChannelGuard channels(ctx.files);
        channels.OpenForReading(1, state.temp0Path);
        std::string normalised = ctx.files.ReadAll(1);
        channels.Close(1);
        return normalised;
    });
}

// Phases 1 and 2: the split listing into "temp.txt" (one tag per line, quoted
// link values of indented hrefs on lines of their own, no double quotes, empty
// cells with the break after them gone); the browse-product links without
// credentials into "dest.txt", with them into BrowseUrls.
void SplitAndCollectLinks(ListingContext& ctx, const std::string& linkFile) {
    DownloadState& state = ctx.state;
    const std::string splitStep = "Splitting " + state.temp0Path + " into " + state.tempPath;
    const std::string normalised = ReadNormalisedListing(ctx, splitStep);
    const std::optional<std::string> key = HostKeyFor(ctx.view.ServerText());
    const SplitRead read = ReadSplit(
        normalised, LinkLogin{state.gatewayHost, key.value_or(state.hostKey), state.userName, state.userPassword});
    RunStep(splitStep, [&] { ReplaceFile(state.tempPath, read.split); });

    if (key) state.hostKey = *key;
    const BrowseLinks& links = read.links;
    RunStep("Collecting the browse links of " + state.tempPath + " into " + linkFile, [&] {
        if (links.error) {
            state.browseUrls = links.links;
            throw StepError(links.error->text);
        }
        ReplaceFile(linkFile, LinkFileText(links));
        state.browseUrls = links.links;
        state.itemCount = static_cast<std::int16_t>(state.browseUrls.size());
    });
    if (links.offGateway > 0) {
        ctx.progress.SetStatusText(
            2, ElsewhereNotice(links.offGateway, state.browseUrls.size(), ctx.view.ServerText(), state.gatewayHost));
        if (ctx.readingPauses) ctx.loop.Pause(pacing::kOffGatewayNoticePauseMs);
    }
}

// Phase 3: the count, the From/To range, its caption and the progress bounds.
void SettleRange(ListingContext& ctx, const RangeBounds& range) {
    DownloadState& state = ctx.state;
    ListingView& view = ctx.view;
    ctx.progress.SetStatusText(2, "URLs Collected: " + NumberText(state.itemCount));
    if (ctx.readingPauses) ctx.loop.Pause(pacing::kUrlsCollectedPauseMs);

    RunStep("Reading the From and To boxes", [&] {
        // An empty To, or one past the listing, is its last item.
        const bool toBeyondCount = range.to.Value() > state.itemCount;
        double toValue = range.to.Value();
        if (toBeyondCount || range.to.Empty()) {
            view.ShowTo(state.itemCount);
            toValue = state.itemCount;
        }

        const double fromValue = range.from.Value();
        if (fromValue == 0) {
            view.ShowFrom(1);
            state.fromIndex = 1;
        } else {
            state.fromIndex = fromValue;
        }
        state.toIndex = toValue;
    });

    view.SetCountCaption(NumberText(state.fromIndex) + " of " + NumberText(state.toIndex));
    ctx.progress.SetProgressRange(0.0f, static_cast<float>(state.toIndex));
}

} // namespace

void CreateArray(ListingContext& ctx, const RangeBounds& range) {
    DownloadState& state = ctx.state;
    state.tempPath = WorkingFile(state.workFolder, kSplitFileName);
    const std::string linkFile = WorkingFile(state.workFolder, kLinkFileName);
    SplitAndCollectLinks(ctx, linkFile);
    SettleRange(ctx, range);
}

} // namespace sg::listing
