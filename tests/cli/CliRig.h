/*
 * Lets a test start the built program on folders of its own and look at what it printed and left
 * behind. A test first fills the working folder, usually with a listing fixture, then calls Run or
 * List, both of which end in RunProgram.
 */
#pragma once
// scenegrab-batch run with a settings folder of its own (XDG_CONFIG_HOME) and
// a working folder, both temporary.
#include <filesystem>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "support/TempDir.h"

namespace sg::test {

inline const std::string kListingName = "EOS Data Gateway Listing.htm";

inline std::string BatchProgram() { return std::string(SG_BIN_DIR) + "/scenegrab-batch"; }

inline std::string ListingFixture(const std::string& name) {
    return TempDir::ReadFile(std::string(SG_FIXTURES_DIR) + "/listings/" + name);
}

class CliRig {
public:
    CliRig() { std::filesystem::create_directories(config.path() / "Scenegrab"); }

    void WriteHosts(const std::string& ini) const { config.write("Scenegrab/hosts.ini", ini); }
    void UseFixture(const std::string& name) const { work.write(kListingName, ListingFixture(name)); }
    std::string SettingsText() const { return config.read("Scenegrab/Scenegrab.conf"); }

    ProgramResult Run(const std::vector<std::string>& args, const std::string& input = "",
                      const std::string& cwd = "") const {
        RunOptions options;
        options.input = input;
        options.workingFolder = cwd;
        return Run(args, options);
    }
    // The two variables are set last, so they replace what the caller put under those names.
    // Options come by value, so the caller's object stays unchanged.
    ProgramResult Run(const std::vector<std::string>& args, RunOptions options) const {
        options.env["XDG_CONFIG_HOME"] = config.path().string();
        options.env["QT_QPA_PLATFORM"] = "offscreen";
        return RunProgram(BatchProgram(), args, options);
    }
    ProgramResult List(std::vector<std::string> options = {}) const {
        std::vector<std::string> args{"--list"};
        args.insert(args.end(), options.begin(), options.end());
        // The folder goes last, so each option needing a value must bring it along, or it would
        // take the folder.
        args.push_back(work.path().string());
        return Run(args);
    }

    TempDir config;
    TempDir work;
};

} // namespace sg::test
