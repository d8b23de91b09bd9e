#pragma once
// The dialogs of the Scenes window, behind one seam so that tests answer them
// without showing anything.
#include <functional>
#include <string>

#include "state/Dialogs.h"

class QWidget;

namespace sg::ui {

class SceneDialogs {
public:
    virtual ~SceneDialogs() = default;
    // A file to write; `filter` as QFileDialog takes it. Returns at once: the
    // dialog stays open (window-modal) and `chosen` gets the file once one is
    // chosen; nothing when it is cancelled. A batch running meanwhile goes on.
    using Chosen = std::function<void(const std::string& path)>;
    virtual void ChooseSaveFile(QWidget* owner, const std::string& title, const std::string& startPath,
                                const std::string& filter, Chosen chosen) = 0;
    // A message box titled "Scenegrab" in front of `owner`; returns at once.
    virtual void Message(QWidget* owner, const std::string& text, sg::MsgIcon icon) = 0;
};

class WindowDialogs;

// QFileDialog for the file; the message boxes of the main window's dialogs.
class QtSceneDialogs : public SceneDialogs {
public:
    explicit QtSceneDialogs(WindowDialogs& messages) : messages_(messages) {}
    void ChooseSaveFile(QWidget* owner, const std::string& title, const std::string& startPath,
                        const std::string& filter, Chosen chosen) override;
    void Message(QWidget* owner, const std::string& text, sg::MsgIcon icon) override;

private:
    WindowDialogs& messages_;
};

} // namespace sg::ui
