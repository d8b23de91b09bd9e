#pragma once
// Loads the embedded-browser module and starts its engine. The module is
// looked for beside the program first (the same relative place as after an
// install, which the build tree mirrors), then in the installed module folder.
#include <memory>

#include "webengine/BrowserEngine.h"

namespace sg::cli {

// Throws StepError, naming what was tried, when the module cannot be loaded.
// `quiet`: the engine's own messages stay off standard error.
std::unique_ptr<webengine::BrowserEngine> LoadWebEngine(int argc, char** argv, bool quiet);

} // namespace sg::cli
