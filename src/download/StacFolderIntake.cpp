/*
 * Takes a chosen folder in as the working folder, by the kind of listing found in it. The chooser
 * leads to TakeInAnyFolder, which hands a purely STAC folder to IntakeStacFolder and any other to
 * the gateway's IntakeFolder. All of them work on the one ListingContext, whose state, settings
 * and view they change in place. The result tells the caller which kind was taken in, or None
 * after a cancel or a failure.
 */
#include "download/StacFolderIntake.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "download/StacBatch.h"
#include "listing/ListingContext.h"
#include "listing/ListingIntake.h"
#include "listing/ListingView.h"
#include "listing/ProgressView.h"
#include "review/SceneCatalogue.h"
#include "review/SceneSource.h"
#include "state/Dialogs.h"
#include "state/DownloadState.h"
#include "state/FolderPath.h"
#include "state/SettingsStore.h"
#include "state/StepError.h"

namespace sg::download {
namespace {

constexpr const char* kChooserTitle = "Choose working folder";
constexpr const char* kNotReadIn = "The working folder could not be read in.\n";
// What the version label holds before any gateway version is appended.
constexpr const char* kGatewayVersionCaption = "EOS Gateway Ver: ";

} // namespace

ChosenListing BrowseForAnyWorkFolder(listing::ListingContext& ctx) {
    const std::optional<std::string> chosen = ctx.dialogs.ChooseFolder(kChooserTitle, ctx.state.workFolder);
    // A cancelled chooser ends here, before state, settings or view is touched.
    if (!chosen) return ChosenListing::None;
    return TakeInAnyFolder(ctx, *chosen);
}

ChosenListing TakeInAnyFolder(listing::ListingContext& ctx, const std::string& folder) {
    const review::FolderListing kind = review::DetectFolderListing(folder);
    if (kind == review::FolderListing::Stac) {
        return IntakeStacFolder(ctx, folder) ? ChosenListing::Stac : ChosenListing::None;
    }
    // The gateway versions are appended to the label; a STAC folder's version goes first.
    if (ctx.view.GatewayVerCaption().rfind(kStacVersionCaption, 0) == 0) {
        ctx.view.SetGatewayVerCaption(kGatewayVersionCaption);
    }
    try {
        if (!IntakeFolder(ctx, folder)) return ChosenListing::None;
    } catch (const StepError& e) {
        ctx.dialogs.Message(std::string(kNotReadIn) + e.what(), MsgIcon::Critical, MsgButtons::Ok);
        return ChosenListing::None;
    }
    // Set only once the intake has succeeded, so a folder that was not taken in gets no notice.
    if (kind == review::FolderListing::Both) ctx.progress.SetStatusText(2, review::BothListingsNotice(folder));
    return ChosenListing::Gateway;
}

bool IntakeStacFolder(listing::ListingContext& ctx, const std::string& folder) {
    DownloadState& state = ctx.state;
    state.workFolder = WithSeparator(folder);
    ctx.view.SetText(listing::ListingBox::WorkFolder, state.workFolder);
    // State, box and setting are written before the items are read, so the folder stays the
    // working folder even when the reading fails and false is returned.
    ctx.settings.WriteSetting(kSectionDirectories, kKeyWorkfolder, state.workFolder);

    review::SceneCatalogue catalogue;
    try {
        catalogue = review::LoadStacCatalogue(state.workFolder);
    } catch (const StepError& e) {
        ctx.dialogs.Message(std::string(kNotReadIn) + e.what(), MsgIcon::Critical, MsgButtons::Ok);
        return false;
    }
    // 0 means no usable "lastfile"; the From box then keeps its text.
    const int resume = StacResumeIndex(state.workFolder);
    if (resume > 0) ctx.view.SetText(listing::ListingBox::From, std::to_string(resume));
    ctx.view.SelectServer(kStacServerIndex);
    state.gatewayVersion = catalogue.gatewayVersion;
    ctx.view.SetGatewayVerCaption(kStacVersionCaption + catalogue.gatewayVersion);
    // Capped before the narrowing cast, which could otherwise turn a large count negative: 40000
    // rows give 32767 here, while the status text below still says 40000.
    state.itemCount = static_cast<std::int16_t>(std::min<std::size_t>(catalogue.rows.size(), INT16_MAX));
    // What the reading skipped or could not read follows the count.
    std::string status = "STAC items: " + std::to_string(catalogue.rows.size());
    for (const std::string& notice : catalogue.notices) status += " — " + notice;
    ctx.progress.SetStatusText(2, status);
    return true;
}

} // namespace sg::download
