#pragma once
// The Query tab and the dialogs its handlers use: records the boxes and the
// tab chosen, answers dialogs from scripted replies.
#include <map>
#include <string>

#include "query/QueryForm.h"
#include "support/FakeDialogs.h"

namespace sg::test {

class FakeQueryWindow : public FakeDialogs, public sg::query::QueryForm {
public:
    std::string Text(sg::query::QueryBox box) override { return texts[box]; }
    void SetText(sg::query::QueryBox box, const std::string& text) override { texts[box] = text; }
    void SelectTab(int index) override { tab = index; }

    std::map<sg::query::QueryBox, std::string> texts;
    int tab = 1;
};

} // namespace sg::test
