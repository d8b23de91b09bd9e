#include "listing/ImageNaming.h"

#include <array>
#include <filesystem>
#include <string>
#include <system_error>

#include "listing/ChannelGuard.h"
#include "listing/ListingContext.h"
#include "listing/StepContext.h"
#include "state/DownloadState.h"
#include "state/FileChannels.h"
#include "state/MainWindowPort.h"
#include "state/StepError.h"
#include "state/TextValues.h"

namespace sg {
namespace {

constexpr int kMaxItems = 32767;
constexpr int kUnknownVersionExitCode = 4;

// Where the date cell of a scene stands: the marker line, then `distance`
// lines further on.
struct DateCellRule {
    const char* marker;
    int distance;
};

std::optional<DateCellRule> RuleForVersion(const std::string& version) {
    if (version == "3.6.2" || version == "3.6.1" || version == "3.6") return DateCellRule{"*>Sample<*", 2};
    if (version == "3.1.1" || version == "3.2.1") return DateCellRule{"*Request Sample Image*", 4};
    return std::nullopt;
}

constexpr std::array<const char*, 7> kYears = {"1999", "2000", "2001", "2002", "2003", "2004", "2005"};
constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

} // namespace

void MakeImageName(DownloadState& state, const std::string& dateText, std::int16_t startPosition) {
    if (startPosition < 1) {
        throw StepError("Making an image name: start position " + std::to_string(startPosition) +
                        " is before the first character");
    }
    std::string text = dateText;
    for (const char* year : kYears) ReplaceAllIn(text, year, std::string_view(year).substr(2));
    for (std::size_t i = 0; i < kMonths.size(); ++i) {
        const std::string number = (i + 1 < 10 ? "0" : "") + std::to_string(i + 1);
        ReplaceAllIn(text, std::string(" ") + kMonths[i] + " ", number);
    }
    ReplaceAllIn(text, ":", "");
    ReplaceAllIn(text, ", ", "_");
    const std::size_t start = static_cast<std::size_t>(startPosition) - 1;
    state.LastImageName = (start < text.size() ? text.substr(start, 13) : std::string()) + ".jpg";
}

void CollectImageNames(ListingContext& ctx) {
    DownloadState& state = ctx.state;
    state.NameCount = 0;

    const std::optional<DateCellRule> rule = RuleForVersion(state.GatewayVersion);
    if (!rule) {
        ctx.window.Message("Unknown gateway version", MsgIcon::None, MsgButtons::Ok);
        ctx.window.EndProgram(kUnknownVersionExitCode);
        throw ProgramEnded{kUnknownVersionExitCode};
    }

    RunStep("Collecting the image names of " + state.TempPath, [&] {
        ChannelGuard channels(ctx.files);
        channels.OpenForReading(1, state.TempPath);
        state.ImageNames.clear();
        std::string line;
        while (!ctx.files.AtEnd(1)) {
            line = ctx.files.ReadLine(1);
            if (!Contains(line, rule->marker) || Contains(line, "*item-ftp-grey.gif*")) continue;
            for (int step = 1; step <= rule->distance; ++step) {
                if (ctx.files.AtEnd(1)) {
                    throw StepError("the file ends " + std::to_string(step - 1) +
                                    " line(s) after a date-cell marker, before the date cell");
                }
                line = ctx.files.ReadLine(1);
            }
            ReplaceAllIn(line, "<td>", "");
            ReplaceAllIn(line, "</td>", "");
            if (state.NameCount >= kMaxItems) throw StepError("the listing holds more than 32767 image names");
            MakeImageName(state, line, 1);
            ++state.NameCount;
            state.ImageNames.push_back(state.LastImageName);
        }
        state.ItemCount = state.NameCount;
        channels.Close(1);
    });

    std::error_code ec;
    if (!std::filesystem::remove(state.TempPath, ec) || ec) {
        throw StepError("Deleting " + state.TempPath + " failed" + (ec ? ": " + ec.message() : ""));
    }
}

} // namespace sg
