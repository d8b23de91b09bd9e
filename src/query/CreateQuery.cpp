// Create query: the click of cmdQuery.
#include <cstdint>
#include <optional>

#include "state/ChannelGuard.h"
#include "query/QueryFileText.h"
#include "query/QueryHandlers.h"
#include "query/QueryName.h"
#include "state/DownloadState.h"
#include "state/FileChannels.h"
#include "state/FileExists.h"
#include "state/MainWindowPort.h"
#include "state/StepError.h"
#include "state/TextValues.h"

namespace sg::query {

namespace {

// The 16-bit year of a typed year text; nullopt (after telling the user) when
// the text has none.
std::optional<std::int16_t> YearOf(MainWindowPort& window, const std::string& text, const char* which) {
    try {
        return ToInt16(NumericValue(text));
    } catch (const StepError& e) {
        window.Message(std::string("The ") + which + " year \"" + text +
                           "\" is not a year the query can hold: " + e.what(),
                       MsgIcon::Critical);
        return std::nullopt;
    }
}

QueryFields ReadFields(MainWindowPort& w) {
    QueryFields f;
    f.name = w.Text(TextBox::QueryName);
    f.northLat = w.Text(TextBox::NLat);
    f.southLat = w.Text(TextBox::SLat);
    f.westLon = w.Text(TextBox::WLon);
    f.eastLon = w.Text(TextBox::ELon);
    f.yearStart = w.Text(TextBox::YearStart);
    f.monthStart = w.Text(TextBox::MonthStart);
    f.dayStart = w.Text(TextBox::DayStart);
    f.yearStop = w.Text(TextBox::YearStop);
    f.monthStop = w.Text(TextBox::MonthStop);
    f.dayStop = w.Text(TextBox::DayStop);
    return f;
}

} // namespace

void CreateQuery(QueryContext& ctx) {
    MainWindowPort& window = ctx.window;
    const std::string name = window.Text(TextBox::QueryName);
    if (name.empty()) {
        window.Message("Enter query name!");
        return;
    }
    const std::string& folder = ctx.state.QueryFolder;
    if (folder.empty() || folder.back() != '/') {
        window.Message("Choose destination folder");
        return;
    }
    std::optional<std::int16_t> startYear = YearOf(window, window.Text(TextBox::YearStart), "start");
    if (!startYear) return;
    std::optional<std::int16_t> stopYear = YearOf(window, window.Text(TextBox::YearStop), "stop");
    if (!stopYear) return;
    if (*stopYear < *startYear) {
        window.Message("Stop date couldn't be greater then start date");
        return;
    }
    if (!IsSafeQueryName(name)) {
        window.Message("The query name \"" + name +
                           "\" cannot be used as a file name: it must not hold \"/\" and must not be \".\" or \"..\"",
                       MsgIcon::Critical);
        return;
    }

    const std::string target = folder + name + ".query";
    if (FileExists(ctx.files, target)) {
        MsgAnswer answer = window.Message("Overwrite file?", MsgIcon::Critical, MsgButtons::YesNo, MsgAnswer::No);
        if (answer != MsgAnswer::Yes) return;
    }

    const std::vector<std::string> lines = QueryFileLines(ReadFields(window));
    try {
        ChannelGuard channel(ctx.files);
        channel.OpenForWriting(1, target);
        for (const std::string& line : lines) ctx.files.WriteLine(1, line);
        channel.Close(1);
    } catch (const StepError& e) {
        window.Message(std::string("The query file could not be written. ") + e.what(), MsgIcon::Critical);
        return;
    }
    window.SelectTab(1);
}

} // namespace sg::query
