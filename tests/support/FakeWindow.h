/*
 * Setters store what the code under test shows and getters hand it back, so a test can preset a
 * control or inspect it through the same public fields. Dialog calls go to the inherited
 * FakeDialogs queues.
 */
#pragma once
// The listing's controls, the status and progress bars and the dialogs of the
// main window: records what the procedures show and answers dialogs from
// scripted replies.
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "listing/ListingView.h"
#include "listing/ProgressView.h"
#include "state/DataCentres.h"
#include "support/FakeDialogs.h"

namespace sg::test {

class FakeWindow : public FakeDialogs, public sg::listing::ListingView, public sg::listing::ProgressView {
public:
    // Reading a box that was never set inserts an empty entry into texts, so the size of the map
    // does not tell which boxes were written.
    std::string Text(sg::listing::ListingBox box) override { return texts[box]; }
    void SetText(sg::listing::ListingBox box, const std::string& text) override { texts[box] = text; }

    void SelectServer(int index) override { serverIndex = index; }
    std::string ServerText() override {
        const auto centres = static_cast<int>(sg::kDataCentres.size());
        // The entry just after the last data centre stands for the undetermined one: with n
        // centres, 0 to n-1 give their names, n gives this name, and anything else gives an empty
        // text.
        if (serverIndex == centres) return sg::kUndeterminedName;
        return serverIndex >= 0 && serverIndex < centres ? sg::kDataCentres[static_cast<std::size_t>(serverIndex)].name
                                                         : "";
    }
    std::string GatewayVerCaption() override { return gatewayVerCaption; }
    void SetGatewayVerCaption(const std::string& caption) override { gatewayVerCaption = caption; }
    void SetCountCaption(const std::string& caption) override { countCaption = caption; }

    void SetStatusText(int panel, const std::string& text) override {
        // Holds only the latest text, while the history below keeps every one, repeats included,
        // in order within its panel.
        status[panel] = text;
        statusHistory[panel].push_back(text);
    }
    void SetProgressRange(double minimum, double maximum) override {
        progressMin = minimum;
        progressMax = maximum;
    }
    // The value is kept as given, without being limited to the range set before.
    void SetProgressValue(double value) override { progressValue = value; }
    void SetProgressText(const std::string& text) override { progressTexts.push_back(text); }

    std::map<sg::listing::ListingBox, std::string> texts;
    int serverIndex = 8;
    std::string gatewayVerCaption = "EOS Gateway Ver: ";
    std::string countCaption = "0 of 0";
    std::map<int, std::string> status;
    std::map<int, std::vector<std::string>> statusHistory;
    double progressMin = 0, progressMax = 100, progressValue = 0;
    std::vector<std::string> progressTexts;
};

} // namespace sg::test
