/*
 * Sets up what a batch test needs and runs the batch on it. The constructor writes the given items
 * into a listing file and points the window and the fetcher at the folder and the clock. A test
 * then fills the scripts and boxes, calls Run(), and looks at the public members, which keep their
 * state from one run to the next.
 */
#pragma once
// A working folder of STAC items for the STAC batch, with a scripted fetcher
// and the fake clock.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "BatchFakes.h"
#include "download/RunControl.h"
#include "download/StacBatch.h"
#include "download/UrlFetcher.h"
#include "state/StepError.h"
#include "support/FakeEventLoop.h"
#include "support/FakeBatchWindow.h"
#include "support/TempDir.h"

namespace sg::test {

// Answers each address from its script, one answer per request; the last
// answer of a script repeats.
class ScriptedFetcher : public sg::download::UrlFetcher {
public:
    // The batch is expected to use Send() alone; a call to either of these fails the step.
    std::string FetchText(const std::string&) override { throw sg::StepError("no pages here"); }
    std::string FetchImage(const std::string&) override { throw sg::StepError("no images here"); }
    void CancelTransfer() override {}
    sg::download::HttpAnswer Send(const sg::download::HttpRequest& request) override {
        requests.push_back(request.address);
        // Seconds and paused milliseconds together, so that differences between requests show the
        // waits.
        requestTimes.push_back(loop->now * 1000 + loop->pausedMs);
        // Comes before the script is read, so a hook can still act on the request under way.
        if (onSend) onSend(request.address);
        EXPECT_TRUE(request.useNetrc);
        auto& script = scripts[request.address];
        // No script plays a connection that cannot be made, which is an exception and not an HTTP
        // status.
        if (script.empty()) throw sg::StepError("Fetching " + request.address + " failed: Couldn't connect");
        sg::download::HttpAnswer answer = script.front();
        if (script.size() > 1) script.pop_front();
        return answer;
    }
    std::map<std::string, std::deque<sg::download::HttpAnswer>> scripts;
    std::vector<std::string> requests;
    std::vector<long> requestTimes;  // fake milliseconds
    std::function<void(const std::string&)> onSend;  // runs inside every request, with its address
    sg::test::FakeEventLoop* loop = nullptr;
};

// Both texts go into the JSON unescaped, so they must hold no quotes or backslashes.
inline std::string Item(const std::string& id, const std::string& href) {
    return R"({"type":"Feature","stac_version":"1.0.0","id":")" + id +
           R"(","properties":{"datetime":"2000-01-15T10:22:33Z"},"assets":{"thumbnail":{"href":")" + href +
           R"(","type":"image/jpeg"}}})";
}

struct StacRig {
    explicit StacRig(const std::vector<std::string>& items) {
        std::string text = R"({"type":"FeatureCollection","features":[)";
        for (std::size_t i = 0; i < items.size(); ++i) text += (i ? "," : "") + items[i];
        dir.write("stac-items.geojson", text + "]}");
        window.texts[sg::listing::ListingBox::WorkFolder] = dir.folder();
        loop.fakeWall = true;
        loop.stopAfterPumps = 100000;
        // Points into this very object: a copied rig would still use the clock of the first.
        fetcher.loop = &loop;
    }
    sg::download::BatchOutcome Run(double pace = 1.0) {
        sg::download::StacBatchContext ctx{window, window, window, window, loop, fetcher, preview, &control, "", pace};
        return sg::download::RunStacBatch(ctx, sg::listing::BoundsInBoxes(window));
    }
    const sg::download::LedgerEntry& Entry(int index) const {
        for (const auto& e : control.ledger.items) {
            if (e.index == index) return e;
        }
        throw std::runtime_error("no entry");
    }
    sg::test::TempDir dir;
    sg::test::FakeBatchWindow window;
    sg::test::FakeEventLoop loop;
    sg::test::Trace trace;
    // Takes the trace declared above it; members are built in that order.
    sg::test::FakePreview preview{trace};
    ScriptedFetcher fetcher;
    sg::download::RunControl control;
};

} // namespace sg::test
