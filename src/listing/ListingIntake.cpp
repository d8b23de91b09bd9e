#include "listing/ListingIntake.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "listing/DataCentreTable.h"
#include "listing/ListingContext.h"
#include "listing/ListingFacts.h"
#include "listing/ListingRead.h"
#include "listing/ListingView.h"
#include "listing/StepContext.h"
#include "listing/WorkingFiles.h"
#include "state/ChannelGuard.h"
#include "state/Dialogs.h"
#include "state/DownloadState.h"
#include "state/FileChannels.h"
#include "state/FileExists.h"
#include "state/FolderPath.h"
#include "state/HostsConfig.h"
#include "state/LineBlocks.h"
#include "state/ReplaceFile.h"
#include "state/SettingsStore.h"
#include "state/StepError.h"
#include "state/TextValues.h"

namespace sg::listing {
namespace {

constexpr const char* kChooserTitle = "Choose working folder";
constexpr const char* kNoListingMessage = "No EOS Listing file in this directory";
constexpr const char* kNoCredentialsMessage =
    "Set your Username and password first, or skip if you use GUEST account";
// The phrase is the one VersionLineScan searches for. Change both together, or the line buffer is
// treated by another test than the scan.
constexpr const char* kVersionLinePattern = "*Created by EOS Data Gateway version*";

// The label "EOS Gateway Ver: " (up to its colon and the space after it)
// followed by " " and `version`: the version once, in place of any shown
// before (of an earlier line or an earlier folder).
std::string VersionCaption(std::string caption, const std::string& version) {
    // In "EOS Gateway Ver: 1.2" the colon is at 15, so 17 characters stay and the old version
    // goes. The min keeps resize from lengthening a caption that ends at its colon. A caption
    // without a colon is kept whole.
    const std::size_t colon = caption.find(':');
    if (colon != std::string::npos) caption.resize(std::min(caption.size(), colon + 2));
    return caption + " " + version;
}

// The resume index of "lastfile" into the From box.
void TakeResumeIndex(ListingContext& ctx) {
    const std::string lastFile = WorkingFile(ctx.state.workFolder, kResumeFileName);
    if (!FileExists(ctx.files, lastFile)) return;
    RunStep("Reading the resume index from " + lastFile, [&] {
        ChannelGuard channels(ctx.files);
        channels.OpenForReading(1, lastFile);
        const std::int16_t index = ctx.files.ReadNumber(1);
        ctx.view.SetText(ListingBox::From, NumberText(index));
        channels.Close(1);
    });
}

// The saved listing, whole.
std::string ReadSavedListing(ListingContext& ctx, const std::string& listing) {
    return RunStep("Reading the first line of " + listing, [&] {
        ChannelGuard channels(ctx.files);
        channels.OpenForReading(1, listing);
        std::string bytes = ctx.files.ReadAll(1);
        // An empty listing has no first line: line reading fails at its end.
        if (bytes.empty()) ctx.files.ReadLine(1);
        channels.Close(1);
        return bytes;
    });
}

// Data centre from the listing's first line: server list, gateway host.
void DetectCentre(ListingContext& ctx, std::string_view listing) {
    const int position = ListingCentre(listing, ctx.hosts).value_or(kUndeterminedPosition);
    if (std::optional<std::string> host = DetectedGatewayHost(position, ctx.hosts)) ctx.state.gatewayHost = std::move(*host);
    ctx.view.SelectServer(position);
}

// Writes "temp0.txt" with CR LF line ends and takes the gateway version from it.
void NormaliseListing(ListingContext& ctx, std::string_view listing) {
    DownloadState& state = ctx.state;
    state.temp0Path = WorkingFile(state.workFolder, kNormalisedFileName);
    const NormalisedRead read = ReadNormalised(listing);
    RunStep("Writing " + state.temp0Path + " from the listing", [&] { ReplaceFile(state.temp0Path, read.normalised); });

    for (const std::string& version : read.versions) {
        state.gatewayVersion = version;
        ctx.view.SetGatewayVerCaption(VersionCaption(ctx.view.GatewayVerCaption(), state.gatewayVersion));
    }
    // The line buffer ends as the last line of "temp0.txt", treated when it is a version line.
    if (!read.normalised.empty()) {
        state.lineBuffer.assign(LastLine(read.normalised));
        if (Contains(state.lineBuffer, kVersionLinePattern)) state.lineBuffer = VersionOfLine(state.lineBuffer);
    }
}

void LoadCredentials(ListingContext& ctx) {
    const std::string centre = ctx.view.ServerText();
    ctx.state.userName = ctx.settings.ReadSetting(kSectionUser, kUserNamePrefix + centre);
    ctx.state.userPassword = ctx.settings.ReadSetting(kSectionUser, kUserPasswordPrefix + centre);
    if (ctx.state.userName.empty() && ctx.state.userPassword.empty()) {
        ctx.dialogs.Message(kNoCredentialsMessage, MsgIcon::None, MsgButtons::Ok);
    }
}

} // namespace

bool BrowseForWorkFolder(ListingContext& ctx) {
    const std::optional<std::string> chosen = ctx.dialogs.ChooseFolder(kChooserTitle, ctx.state.workFolder);
    if (!chosen) return false;
    try {
        return IntakeFolder(ctx, *chosen);
    } catch (const StepError& e) {
        ctx.dialogs.Message(std::string("The working folder could not be read in.\n") + e.what(),
                            MsgIcon::Critical, MsgButtons::Ok);
    }
    return false;
}

bool IntakeFolder(ListingContext& ctx, const std::string& chosenFolder) {
    DownloadState& state = ctx.state;
    state.workFolder = WithSeparator(chosenFolder);
    ctx.view.SetText(ListingBox::WorkFolder, state.workFolder);
    ctx.settings.WriteSetting(kSectionDirectories, kKeyWorkfolder, state.workFolder);

    const std::string listing = WorkingFile(state.workFolder, kListingFileName);
    if (!FileExists(ctx.files, listing)) {
        ctx.dialogs.Message(kNoListingMessage, MsgIcon::None, MsgButtons::Ok);
        return false;
    }

    TakeResumeIndex(ctx);
    const std::string bytes = ReadSavedListing(ctx, listing);
    DetectCentre(ctx, bytes);
    LoadCredentials(ctx);

    state.listingPath = listing;
    NormaliseListing(ctx, bytes);
    return true;
}

} // namespace sg::listing
