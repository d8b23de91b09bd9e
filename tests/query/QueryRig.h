#pragma once
// A Query tab with its initial texts, a query folder in a temporary folder and
// the three handlers' context.
#include <string>

#include "query/QueryHandlers.h"
#include "state/DownloadState.h"
#include "state/FileChannels.h"
#include "support/FakeQueryWindow.h"
#include "support/TempDir.h"

namespace sg::test {

struct QueryRig {
    QueryRig() {
        using sg::query::QueryBox;
        window.texts[QueryBox::QueryFolder] = "Dir where to place file";
        window.texts[QueryBox::WorkFolder] = "Working Dir";
        window.texts[QueryBox::QueryName] = "Query Name";
        window.texts[QueryBox::YearStart] = "1999";
        window.texts[QueryBox::MonthStart] = "0";
        window.texts[QueryBox::DayStart] = "0";
        window.texts[QueryBox::YearStop] = "2000";
        window.texts[QueryBox::MonthStop] = "0";
        window.texts[QueryBox::DayStop] = "0";
        window.texts[QueryBox::NLat] = "North Latitude";
        window.texts[QueryBox::SLat] = "South Latitude";
        window.texts[QueryBox::WLon] = "West Longitude";
        window.texts[QueryBox::ELon] = "East Longitude";
        window.tab = 0;  // the Query tab, so a switch to "Go on" shows
    }

    void UseFolder() { state.queryFolder = dir.folder(); }
    void Set(sg::query::QueryBox box, const std::string& text) { window.texts[box] = text; }
    std::string Box(sg::query::QueryBox box) { return window.texts[box]; }

    TempDir dir;
    sg::DownloadState state;
    sg::FileChannels files;
    FakeQueryWindow window;
    sg::query::QueryMemory memory;
    sg::query::QueryContext ctx{state, files, window, window, memory};
};

} // namespace sg::test
