/*
 * Tries the candidate paths in turn with dlopen and dlsym, and the first module that yields the
 * factory symbol creates the engine. Each failure adds a line to one text, which reaches the user
 * only when no candidate works, at the end of the StepError.
 */
#include "cli/WebEngineLoader.h"

#include <dlfcn.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "state/StepError.h"

namespace sg::cli {
namespace {

std::vector<std::filesystem::path> ModuleCandidates() {
    std::vector<std::filesystem::path> candidates;
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    // When the /proc link cannot be read, this candidate is left out and just the installed folder
    // is tried.
    if (!ec) candidates.push_back(self.parent_path() / SG_ENGINE_MODULE_RELATIVE_DIR / webengine::kWebEngineModuleName);
    candidates.push_back(std::filesystem::path(SG_ENGINE_MODULE_DIR) / webengine::kWebEngineModuleName);
    return candidates;
}

} // namespace

std::unique_ptr<webengine::BrowserEngine> LoadWebEngine(int argc, char** argv, bool quiet) {
    std::string tried;
    for (const std::filesystem::path& candidate : ModuleCandidates()) {
        std::error_code ec;
        if (!std::filesystem::exists(candidate, ec)) {
            tried += "\n  " + candidate.string() + ": no such file";
            continue;
        }
        // Kept loaded to the end of the program: the engine does not support unloading.
        void* module = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            // Called once and kept: dlerror() clears the pending message, so a second call would
            // return null.
            const char* why = ::dlerror();
            tried += "\n  " + (why ? std::string(why) : candidate.string() + ": cannot be loaded");
            continue;
        }
        // The cast is unchecked, so the module must be built against the same declaration of the
        // factory type.
        auto create = reinterpret_cast<webengine::CreateBrowserEngineFunction>(::dlsym(module, webengine::kCreateWebEngineSymbol));
        if (create == nullptr) {
            tried += "\n  " + candidate.string() + ": not a Scenegrab browser module";
            continue;
        }
        return std::unique_ptr<webengine::BrowserEngine>(create(argc, argv, quiet));
    }
    throw sg::StepError("The embedded browser (Qt WebEngine) cannot be started: its module " +
                        std::string(webengine::kWebEngineModuleName) + " was not found or could not be loaded" + tried);
}

} // namespace sg::cli
