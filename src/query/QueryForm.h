#pragma once
// The Query tab as its three handlers read and fill it in, and the tab choice.
#include <string>

namespace sg::query {

// The boxes of the Query tab, and the working folder of the "Go on" tab that
// the query folder's choice also sets.
enum class QueryBox {
    QueryFolder, QueryName,
    YearStart, MonthStart, DayStart,
    YearStop, MonthStop, DayStop,
    NLat, SLat, WLon, ELon,
    WorkFolder,
};

class QueryForm {
public:
    virtual ~QueryForm() = default;

    virtual std::string Text(QueryBox box) = 0;
    virtual void SetText(QueryBox box, const std::string& text) = 0;
    virtual void SelectTab(int index) = 0;  // SSTab1: 0 the Query tab, 1 "Go on"
};

} // namespace sg::query
