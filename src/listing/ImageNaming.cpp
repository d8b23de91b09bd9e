#include "listing/ImageNaming.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "listing/DateCells.h"
#include "listing/DistinctNames.h"
#include "listing/DateImageName.h"
#include "listing/ListingContext.h"
#include "listing/StepContext.h"
#include "state/ChannelGuard.h"
#include "state/DownloadState.h"
#include "state/FileChannels.h"
#include "state/StepError.h"

namespace sg::listing {
void MakeImageName(DownloadState& state, const std::string& dateText, std::int16_t startPosition) {
    if (startPosition < 1) {
        throw StepError("Making an image name: start position " + std::to_string(startPosition) +
                        " is before the first character");
    }
    DateImageName(dateText, static_cast<std::size_t>(startPosition), state.lastImageName);
}

bool KnownGatewayVersion(const std::string& version) { return DateCellRuleFor(version).has_value(); }

std::optional<ListingError> NameImages(ListingContext& ctx) {
    DownloadState& state = ctx.state;
    state.nameCount = 0;

    const std::optional<DateCellRule> rule = DateCellRuleFor(state.gatewayVersion);
    if (!rule) return ListingError{ListingErrorKind::UnknownGatewayVersion, kUnknownVersionMessage};

    RunStep("Collecting the image names of " + state.tempPath, [&] {
        ChannelGuard channels(ctx.files);
        channels.OpenForReading(1, state.tempPath);
        state.imageNames.clear();
        state.dateCells.clear();
        ImageNameList names = CollectDateCells(ctx.files.ReadAll(1), *rule);
        state.nameCount = static_cast<std::int16_t>(names.names.size());
        if (!names.names.empty()) state.lastImageName = names.names.back();
        state.imageNames = std::move(names.names);
        state.dateCells = std::move(names.dateCells);
        if (names.error) throw StepError(names.error->text);
        state.itemCount = state.nameCount;
        channels.Close(1);
    });
    state.renamedItems = MakeNamesDistinct(state.imageNames);

    std::error_code ec;
    if (!std::filesystem::remove(state.tempPath, ec) || ec) {
        throw StepError("Deleting " + state.tempPath + " failed" + (ec ? ": " + ec.message() : ""));
    }
    return std::nullopt;
}

} // namespace sg::listing
