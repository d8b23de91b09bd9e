#include "listing/BrowseLinks.h"

#include <string>
#include <string_view>
#include <utility>

#include "download/GatewayPacing.h"
#include "listing/DataCentreTable.h"
#include "listing/LinkCollector.h"
#include "listing/ListingContext.h"
#include "listing/ListingView.h"
#include "listing/ProgressView.h"
#include "listing/StepContext.h"
#include "listing/TagSplitter.h"
#include "state/ChannelGuard.h"
#include "state/DownloadState.h"
#include "state/EventLoop.h"
#include "state/FileChannels.h"
#include "state/StepError.h"
#include "state/TextValues.h"

namespace sg::listing {
namespace {

// What the user is told once when links do not lead to the gateway the login belongs to.
std::string ElsewhereNotice(int count, std::size_t total, const std::string& centre, const std::string& gatewayHost) {
    const std::string links = std::to_string(count) + " of " + std::to_string(total) + " links";
    if (gatewayHost.empty()) return "No gateway host is known for " + centre + ": " + links + " used without the login";
    return links + " point to another host than the " + centre + " gateway " + gatewayHost +
           ": used without the login";
}

// Phase 1: one tag per line, quoted link values of indented hrefs on lines of
// their own, no double quotes, empty cells (with the break after them) gone.
void SplitListing(ListingContext& ctx) {
    DownloadState& state = ctx.state;
    if (state.Temp0Path.empty()) {
        throw StepError("Splitting the listing: no listing has been read in yet (there is no temp0.txt)");
    }
    RunStep("Splitting " + state.Temp0Path + " into " + state.TempPath, [&] {
        ChannelGuard channels(ctx.files);
        channels.OpenForReading(1, state.Temp0Path);
        channels.OpenForWriting(2, state.TempPath);
        std::string out;
        while (!ctx.files.AtEnd(1)) {
            const std::string_view lines = ctx.files.ReadLines(1);
            if (out.size() < SplitCapacity(lines.size())) out.resize(SplitCapacity(lines.size()));
            const char* const end = SplitLines(lines, out.data());
            ctx.files.WriteBytes(2, std::string_view(out.data(), static_cast<std::size_t>(end - out.data())));
        }
        channels.Close(1);
        channels.Close(2);
    });
}

// Phase 2: the browse-product links, without credentials into "dest.txt",
// with them into BrowseUrls.
void CollectLinks(ListingContext& ctx, const std::string& linkFile) {
    DownloadState& state = ctx.state;
    if (std::optional<std::string> key = HostKeyFor(ctx.view.ServerText())) state.HostKey = *key;
    LinkCollector collector(LinkLogin{state.GatewayHost, state.HostKey, state.UserName, state.UserPassword});
    int elsewhere = 0;  // links that do not lead to the data centre's own gateway

    RunStep("Collecting the browse links of " + state.TempPath + " into " + linkFile, [&] {
        ChannelGuard channels(ctx.files);
        channels.OpenForReading(1, state.TempPath);
        channels.OpenForWriting(2, linkFile);
        state.BrowseUrls.clear();
        std::string linkLines;  // the next lines of the link file
        while (!ctx.files.AtEnd(1)) {
            linkLines.clear();
            const bool taken = collector.Feed(ctx.files.ReadLines(1), &linkLines);
            ctx.files.WriteBytes(2, linkLines);
            if (!taken) break;
        }
        BrowseLinks links = collector.Take();
        elsewhere = links.offGateway;
        state.BrowseUrls = std::move(links.links);
        if (links.error) throw StepError(links.error->text);
        state.ItemCount = static_cast<std::int16_t>(state.BrowseUrls.size());
        channels.Close(1);
        channels.Close(2);
    });
    if (elsewhere > 0) {
        ctx.progress.SetStatusText(
            2, ElsewhereNotice(elsewhere, state.BrowseUrls.size(), ctx.view.ServerText(), state.GatewayHost));
        if (ctx.readingPauses) ctx.loop.Pause(download::pacing::kOffGatewayNoticePauseMs);
    }
}

// Phase 3: the count, the From/To range, its caption and the progress bounds.
void SettleRange(ListingContext& ctx) {
    DownloadState& state = ctx.state;
    ListingView& view = ctx.view;
    ctx.progress.SetStatusText(2, "URLs Collected: " + NumberText(state.ItemCount));
    if (ctx.readingPauses) ctx.loop.Pause(download::pacing::kUrlsCollectedPauseMs);

    RunStep("Reading the From and To boxes", [&] {
        const std::string toText = view.Text(ListingBox::To);
        const bool toBeyondCount = NumericValue(toText) > state.ItemCount;
        if (toBeyondCount || toText.empty()) view.SetText(ListingBox::To, NumberText(state.ItemCount));

        const double fromValue = NumericValue(view.Text(ListingBox::From));
        if (fromValue == 0) {
            view.SetText(ListingBox::From, "1");
            state.FromIndex = 1;
        } else {
            state.FromIndex = fromValue;
        }
        state.ToIndex = NumericValue(view.Text(ListingBox::To));
    });

    view.SetCountCaption(NumberText(state.FromIndex) + " of " + NumberText(state.ToIndex));
    ctx.progress.SetProgressRange(0.0f, static_cast<float>(state.ToIndex));
}

} // namespace

void CreateArray(ListingContext& ctx) {
    DownloadState& state = ctx.state;
    state.TempPath = state.WorkFolder + "temp.txt";
    const std::string linkFile = state.WorkFolder + "dest.txt";
    SplitListing(ctx);
    CollectLinks(ctx, linkFile);
    SettleRange(ctx);
}

} // namespace sg::listing
