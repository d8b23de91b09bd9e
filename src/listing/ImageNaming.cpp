#include "listing/ImageNaming.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "state/ChannelGuard.h"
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
constexpr std::string_view kGreyFtpPattern = "*item-ftp-grey.gif*";

// Where the date cell of a scene stands: the marker line, then `distance`
// lines further on.
struct DateCellRule {
    std::string_view marker;
    int distance;
};

std::optional<DateCellRule> RuleForVersion(const std::string& version) {
    if (version == "3.6.2" || version == "3.6.1" || version == "3.6") return DateCellRule{"*>Sample<*", 2};
    if (version == "3.1.1" || version == "3.2.1") return DateCellRule{"*Request Sample Image*", 4};
    return std::nullopt;
}

struct Replacement {
    std::string_view find;
    std::string_view by;
};

// Each year by its last two characters, in this order.
constexpr std::array<Replacement, 7> kYears = {{
    {"1999", "99"}, {"2000", "00"}, {"2001", "01"}, {"2002", "02"}, {"2003", "03"}, {"2004", "04"}, {"2005", "05"},
}};

// Each month, with one blank on either side, by its two-digit number, in this order.
constexpr std::array<Replacement, 12> kMonths = {{
    {" Jan ", "01"}, {" Feb ", "02"}, {" Mar ", "03"}, {" Apr ", "04"}, {" May ", "05"}, {" Jun ", "06"},
    {" Jul ", "07"}, {" Aug ", "08"}, {" Sep ", "09"}, {" Oct ", "10"}, {" Nov ", "11"}, {" Dec ", "12"},
}};

} // namespace

void MakeImageName(DownloadState& state, const std::string& dateText, std::int16_t startPosition) {
    if (startPosition < 1) {
        throw StepError("Making an image name: start position " + std::to_string(startPosition) +
                        " is before the first character");
    }
    std::string text = dateText;
    for (const Replacement& year : kYears) ReplaceAllIn(text, year.find, year.by);
    for (const Replacement& month : kMonths) ReplaceAllIn(text, month.find, month.by);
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
        state.DateCells.clear();
        std::string line;
        while (!ctx.files.AtEnd(1)) {
            line = ctx.files.ReadLine(1);
            if (!Contains(line, rule->marker) || Contains(line, kGreyFtpPattern)) continue;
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
            state.DateCells.push_back(line);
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
