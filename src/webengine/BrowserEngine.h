#pragma once
// What drives the batch's browser: the browser itself and the events it needs
// processed between two of its operations. The embedded browser (Qt WebEngine)
// lives in a module of its own that the program loads only when a batch needs
// a browser (cli/WebEngineLoader.h), so that the other modes never load the engine.
namespace sg::download {
class Browser;
}

namespace sg::webengine {

class BrowserEngine {
public:
    virtual ~BrowserEngine() = default;
    virtual sg::download::Browser& Browser() = 0;
    // Processes the events pending now, then returns.
    virtual void ProcessEvents() = 0;
    // Processes the events pending now; with none, sleeps until one arrives,
    // at most `milliseconds` (less when a signal comes).
    virtual void AwaitEvents(int milliseconds) = 0;
};

// The entry point of the embedded-browser module: starts the engine (with the
// application object it needs) for a program started with argc and argv;
// `quiet` keeps the engine's own messages off standard error.
// Throws std::exception when the engine cannot be started.
using CreateBrowserEngineFunction = BrowserEngine* (*)(int argc, char** argv, bool quiet);
inline constexpr const char* kCreateWebEngineSymbol = "sg_create_webengine";
inline constexpr const char* kWebEngineModuleName = "scenegrab-webengine.so";

} // namespace sg::webengine
