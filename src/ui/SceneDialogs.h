#pragma once
// The dialogs of the Scenes window, behind one seam so that tests answer them
// without showing anything.
#include <optional>
#include <string>

#include "state/MainWindowPort.h"

class QWidget;

namespace sg::ui {

class SceneDialogs {
public:
    virtual ~SceneDialogs() = default;
    // A file to write; `filter` as QFileDialog takes it. nullopt when cancelled.
    virtual std::optional<std::string> ChooseSaveFile(QWidget* owner, const std::string& title,
                                                      const std::string& startPath, const std::string& filter) = 0;
    // A message box titled "Scenegrab" in front of `owner`.
    virtual void Message(QWidget* owner, const std::string& text, sg::MsgIcon icon) = 0;
};

class WindowDialogs;

// QFileDialog for the file; the message boxes of the main window's dialogs.
class QtSceneDialogs : public SceneDialogs {
public:
    explicit QtSceneDialogs(WindowDialogs& messages) : messages_(messages) {}
    std::optional<std::string> ChooseSaveFile(QWidget* owner, const std::string& title, const std::string& startPath,
                                              const std::string& filter) override;
    void Message(QWidget* owner, const std::string& text, sg::MsgIcon icon) override;

private:
    WindowDialogs& messages_;
};

} // namespace sg::ui
