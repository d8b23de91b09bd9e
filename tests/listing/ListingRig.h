#pragma once
// A listing context over test doubles: a temporary working folder, the fake
// window, settings in memory (passwords sealed with a key file in the folder),
// a fake pause and hosts chosen by the test.
#include <filesystem>
#include <string>

#include "listing/ListingContext.h"
#include "listing/RangeBound.h"
#include "listing/ListingIntake.h"
#include "state/DownloadState.h"
#include "state/FileChannels.h"
#include "state/HostsConfig.h"
#include "state/PasswordSeal.h"
#include "state/SettingsStore.h"
#include "support/FakeEventLoop.h"
#include "support/FakeWindow.h"
#include "support/MemorySettings.h"
#include "support/TempDir.h"

namespace sg::test {

// Hosts of the gateways as the tests know them (the fixtures carry these).
inline sg::HostsConfig TestHosts() {
    sg::HostsConfig hosts;
    hosts.gateways = {
        {"ASF", "imswelcome.asf.alaska.edu:8000"},
        {"DLR", "ims.dfd.dlr.de:8443"},
        {"EDC", "edcimswww.cr.usgs.gov"},
        {"EOSDIS", "www.nasaweb.co.il"},
        {"GSFC", "delenn.gsfc.nasa.gov"},
        {"JPL", ""},
        {"LARC", "redhook.larc.nasa.gov"},
        {"NSIDC", "nsidc.org"},
    };
    return hosts;
}

inline std::string FixturePath(const std::string& name) {
    return std::string(SG_FIXTURES_DIR) + "/listings/" + name;
}

inline std::string ReadFixture(const std::string& name) { return TempDir::ReadFile(FixturePath(name)); }

class ListingRig {
public:
    // `bufferSize`: the read and write buffer of each file channel.
    explicit ListingRig(std::size_t bufferSize = sg::FileChannels::kDefaultBufferSize)
        : files(bufferSize), seal(keys.path() / "Scenegrab.key"), store(settings, seal), hosts(TestHosts()) {}

    // Puts `bytes` into the working folder as the saved listing.
    void WriteListing(const std::string& bytes) const { work.write(sg::listing::kListingFileName, bytes); }
    void UseFixture(const std::string& name) const { WriteListing(ReadFixture(name)); }

    // The intake of the working folder, as after a confirmed folder choice.
    bool Intake() { return sg::listing::IntakeFolder(ctx, work.path().string()); }
    // The range as Begin takes it from the From and To boxes.
    sg::listing::RangeBounds Range() { return sg::listing::BoundsInBoxes(window); }

    void StoreCredentials(const std::string& centre, const std::string& user, const std::string& password) {
        store.WriteSetting(sg::kSectionUser, sg::kUserNamePrefix + centre, user);
        store.WriteSetting(sg::kSectionUser, sg::kUserPasswordPrefix + centre, password);
    }

    TempDir work;
    TempDir keys;
    sg::DownloadState state;
    sg::FileChannels files;
    FakeWindow window;
    MemorySettings settings;
    sg::PasswordSeal seal;
    sg::SettingsStore store;
    FakeEventLoop loop;
    sg::HostsConfig hosts;
    sg::listing::ListingContext ctx{state, files, window, window, window, window, store, loop, hosts};
};

} // namespace sg::test
