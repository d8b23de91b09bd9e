#pragma once
// The main window over test doubles: settings in memory (passwords sealed with
// a key file in a temporary folder), hosts of the tests, a fake browser window,
// fetcher, program starter and dialogs, and the real event pump.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "ui/dialogs/FakeStarter.h"
#include "state/HostsConfig.h"
#include "state/PasswordSeal.h"
#include "state/SettingsStore.h"
#include "support/MemorySettings.h"
#include "support/TempDir.h"
#include "ui/main/QtEventLoop.h"
#include "ui/main/StartWindow.h"
#include "UiFakes.h"

namespace sg::test {

inline sg::HostsConfig UiTestHosts() {
    sg::HostsConfig hosts = sg::HostsConfig::Defaults();
    hosts.gateways["EDC"] = "edcimswww.cr.usgs.gov";
    hosts.browser = "/usr/bin/test-browser";
    return hosts;
}

class WindowRig {
public:
    WindowRig() : seal(keys.path() / "Scenegrab.key"), store(settings, seal), hosts(UiTestHosts()) {}

    // Creates the window; settings stored before this are what it starts with.
    sg::ui::StartWindow& Open() {
        window = std::make_unique<sg::ui::StartWindow>(
            sg::ui::StartWindowServices{store, hosts, fetcher, loop, browser, starter, dialogs, parallel});
        return *window;
    }

    template <typename T>
    T* Find(const char* name) const {
        return window->findChild<T*>(name);
    }
    QLineEdit* Edit(const char* name) const { return Find<QLineEdit>(name); }
    QLabel* Label(const char* name) const { return Find<QLabel>(name); }
    QPushButton* Button(const char* name) const { return Find<QPushButton>(name); }
    QCheckBox* Check(const char* name) const { return Find<QCheckBox>(name); }
    QTabWidget* Tabs() const { return Find<QTabWidget>("SSTab1"); }

    TempDir keys;
    MemorySettings settings;
    sg::PasswordSeal seal;
    sg::SettingsStore store;
    sg::HostsConfig hosts;
    FakeFetcher fetcher;
    sg::ui::QtEventLoop loop;
    FakeBrowserHost browser;
    FakeStarter starter;
    FakeDialogs dialogs;
    // What the window's STAC runs get for "Parallel downloads" above 1 (none: one at a time).
    std::function<std::unique_ptr<sg::download::ParallelFetcher>(int jobs)> parallel;
    std::unique_ptr<sg::ui::StartWindow> window;
};

// The window over a working folder that holds the EDC fixture listing (three
// scenes), with a stored EDC login.
class ListingFolderRig : public WindowRig {
public:
    ListingFolderRig() {
        std::ifstream in(std::string(SG_FIXTURES_DIR) + "/listings/edc-3.6.2-crlf.htm", std::ios::binary);
        work.write("EOS Data Gateway Listing.htm", std::string(std::istreambuf_iterator<char>(in), {}));
        store.WriteSetting("User Properties", "Username-EDC", "user");
        store.WriteSetting("User Properties", "User password-EDC", "secret");
    }
    // Opens and shows the window and chooses the folder with "...".
    sg::ui::StartWindow& OpenAndChooseFolder() {
        auto& shown = Open();
        shown.show();
        dialogs.folderReplies.push_back(work.path().string());
        Find<QPushButton>("cmdBrowse")->click();
        return shown;
    }
    TempDir work;
};

} // namespace sg::test
