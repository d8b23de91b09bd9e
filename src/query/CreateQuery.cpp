// Create query: the click of cmdQuery.
#include <cstdint>
#include <optional>

#include "state/ChannelGuard.h"
#include "query/QueryForm.h"
#include "query/QueryFileText.h"
#include "query/QueryHandlers.h"
#include "query/QueryName.h"
#include "state/DownloadState.h"
#include "state/FileChannels.h"
#include "state/Dialogs.h"
#include "state/FileExists.h"
#include "state/StepError.h"
#include "state/TextValues.h"

namespace sg::query {

namespace {

// The 16-bit year of a typed year text; nullopt (after telling the user) when
// the text has none.
std::optional<std::int16_t> YearOf(Dialogs& dialogs, const std::string& text, const char* which) {
    try {
        // A StepError from either conversion becomes a message here, so the caller only has to
        // return.
        return ToInt16(NumericValue(text));
    } catch (const StepError& e) {
        dialogs.Message(std::string("The ") + which + " year \"" + text +
                            "\" is not a year the query can hold: " + e.what(),
                        MsgIcon::Critical);
        return std::nullopt;
    }
}

// Copies the boxes as typed, without checking or reformatting them.
QueryFields ReadFields(QueryForm& w) {
    QueryFields f;
    f.name = w.Text(QueryBox::QueryName);
    f.northLat = w.Text(QueryBox::NLat);
    f.southLat = w.Text(QueryBox::SLat);
    f.westLon = w.Text(QueryBox::WLon);
    f.eastLon = w.Text(QueryBox::ELon);
    f.yearStart = w.Text(QueryBox::YearStart);
    f.monthStart = w.Text(QueryBox::MonthStart);
    f.dayStart = w.Text(QueryBox::DayStart);
    f.yearStop = w.Text(QueryBox::YearStop);
    f.monthStop = w.Text(QueryBox::MonthStop);
    f.dayStop = w.Text(QueryBox::DayStop);
    return f;
}

} // namespace

void CreateQuery(QueryContext& ctx) {
    QueryForm& form = ctx.form;
    Dialogs& dialogs = ctx.dialogs;
    const std::string name = form.Text(QueryBox::QueryName);
    if (name.empty()) {
        dialogs.Message("Enter query name!");
        return;
    }
    const std::string& folder = ctx.state.queryFolder;
    if (folder.empty() || folder.back() != '/') {
        dialogs.Message("Choose destination folder");
        return;
    }
    std::optional<std::int16_t> startYear = YearOf(dialogs, form.Text(QueryBox::YearStart), "start");
    if (!startYear) return;
    std::optional<std::int16_t> stopYear = YearOf(dialogs, form.Text(QueryBox::YearStop), "stop");
    if (!stopYear) return;
    if (*stopYear < *startYear) {
        dialogs.Message("Stop date couldn't be greater then start date");
        return;
    }
    if (!IsSafeQueryName(name)) {
        dialogs.Message("The query name \"" + name +
                            "\" cannot be used as a file name: it must not hold \"/\" and must not be \".\" or \"..\"",
                        MsgIcon::Critical);
        return;
    }

    const std::string target = folder + name + ".query";
    if (FileExists(ctx.files, target)) {
        MsgAnswer answer = dialogs.Message("Overwrite file?", MsgIcon::Critical, MsgButtons::YesNo, MsgAnswer::No);
        if (answer != MsgAnswer::Yes) return;
    }

    const std::vector<std::string> lines = QueryFileLines(ReadFields(form));
    try {
        ChannelGuard channel(ctx.files);
        channel.OpenForWriting(1, target);
        for (const std::string& line : lines) ctx.files.WriteLine(1, line);
        channel.Close(1);
    } catch (const StepError& e) {
        dialogs.Message(std::string("The query file could not be written. ") + e.what(), MsgIcon::Critical);
        return;
    }
    form.SelectTab(1);
}

} // namespace sg::query
