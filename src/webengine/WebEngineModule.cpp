// The embedded-browser module of scenegrab-batch: Qt WebEngine with the
// application object it needs, started when the program loads the module.
#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <cstdlib>
#include <memory>
#include <type_traits>
#include <vector>

#include "webengine/BrowserEngine.h"
#include "webengine/WebEngineBrowser.h"
#include "webengine/WebEngineSetup.h"

namespace {

class WebEngine final : public sg::webengine::BrowserEngine {
public:
    WebEngine(int argc, char** argv, bool quiet) : argc_(argc), argv_(argv, argv + argc) {
        argv_.push_back(nullptr);
        // No display needed: the browser runs offscreen unless told otherwise.
        if (const char* platform = std::getenv("QT_QPA_PLATFORM"); platform == nullptr || *platform == '\0') {
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        }
        sg::webengine::PrepareWebEngine();
        // The engine's own messages are not progress of the run.
        if (quiet) sg::webengine::QuietWebEngine();
        app_ = std::make_unique<QApplication>(argc_, argv_.data());
        QApplication::setApplicationName("Scenegrab");
        browser_ = std::make_unique<sg::webengine::WebEngineBrowser>();
    }
    ~WebEngine() override {
        browser_.reset();  // the browser window goes before the application
        app_.reset();
    }
    WebEngine(const WebEngine&) = delete;
    WebEngine& operator=(const WebEngine&) = delete;

    sg::download::Browser& Browser() override { return *browser_; }
    void ProcessEvents() override { QCoreApplication::processEvents(QEventLoop::AllEvents); }
    void AwaitEvents(int milliseconds) override {
        QTimer timer;  // its event ends the sleep when nothing else comes
        timer.setSingleShot(true);
        timer.setTimerType(Qt::PreciseTimer);
        timer.start(milliseconds);
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

private:
    int argc_;                  // QApplication keeps a reference to it
    std::vector<char*> argv_;
    std::unique_ptr<QApplication> app_;
    std::unique_ptr<sg::webengine::WebEngineBrowser> browser_;
};

} // namespace

extern "C" __attribute__((visibility("default"))) sg::webengine::BrowserEngine* sg_create_webengine(int argc,
                                                                                                char** argv,
                                                                                                bool quiet) {
    return new WebEngine(argc, argv, quiet);
}

static_assert(std::is_same_v<decltype(&sg_create_webengine), sg::webengine::CreateBrowserEngineFunction>,
              "the module's entry point must match what the program looks up");
