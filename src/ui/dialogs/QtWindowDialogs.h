#pragma once
// QMessageBox, QFileDialog and the immediate end of the process.
#include "ui/dialogs/WindowDialogs.h"

namespace sg::ui {

class QtWindowDialogs : public WindowDialogs {
public:
    sg::MsgAnswer Message(QWidget* owner, const std::string& text, sg::MsgIcon icon,
                          sg::MsgButtons buttons, sg::MsgAnswer defaultAnswer) override;
    // Window-modal in front of `owner` (application-modal without one), opened
    // with open(); it takes the activation only from its own window.
    void Notice(QWidget* owner, const std::string& text, sg::MsgIcon icon) override;
    std::optional<std::string> ChooseFolder(QWidget* owner, const std::string& title,
                                            const std::string& startFolder) override;
    std::optional<sg::ChosenFile> ChooseOpenFile(QWidget* owner, const std::string& filter) override;
    // Window-modal file dialogs opened with open().
    void ChooseFolderThen(QWidget* owner, const std::string& title, const std::string& startFolder,
                          std::function<void(const std::string&)> chosen) override;
    void ChooseOpenFileThen(QWidget* owner, const std::string& filter,
                            std::function<void(const sg::ChosenFile&)> chosen) override;
    [[noreturn]] void EndProgram(int exitCode) override;
};

} // namespace sg::ui
