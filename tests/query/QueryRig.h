#pragma once
// A Query tab with its initial texts, a query folder in a temporary folder and
// the three handlers' context.
#include <string>

#include "query/QueryHandlers.h"
#include "state/DownloadState.h"
#include "state/FileChannels.h"
#include "support/FakeWindow.h"
#include "support/TempDir.h"

namespace sgtest {

struct QueryRig {
    QueryRig() {
        using sg::TextBox;
        window.texts[TextBox::QueryFolder] = "Dir where to place file";
        window.texts[TextBox::WorkFolder] = "Working Dir";
        window.texts[TextBox::QueryName] = "Query Name";
        window.texts[TextBox::YearStart] = "1999";
        window.texts[TextBox::MonthStart] = "0";
        window.texts[TextBox::DayStart] = "0";
        window.texts[TextBox::YearStop] = "2000";
        window.texts[TextBox::MonthStop] = "0";
        window.texts[TextBox::DayStop] = "0";
        window.texts[TextBox::NLat] = "North Latitude";
        window.texts[TextBox::SLat] = "South Latitude";
        window.texts[TextBox::WLon] = "West Longitude";
        window.texts[TextBox::ELon] = "East Longitude";
        window.tab = 0;  // the Query tab, so a switch to "Go on" shows
    }

    void UseFolder() { state.QueryFolder = dir.folder(); }
    void Set(sg::TextBox box, const std::string& text) { window.texts[box] = text; }
    std::string Box(sg::TextBox box) { return window.texts[box]; }

    TempDir dir;
    sg::DownloadState state;
    sg::FileChannels files;
    FakeWindow window;
    sg::query::QueryMemory memory;
    sg::query::QueryContext ctx{state, files, window, memory};
};

} // namespace sgtest
