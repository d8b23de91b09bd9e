#pragma once
// The modal dialogs of the main window and the end of the program, behind one
// seam so that tests answer them without showing anything.
#include <functional>
#include <optional>
#include <string>

#include "state/Dialogs.h"

class QWidget;

namespace sg::ui {

class WindowDialogs {
public:
    virtual ~WindowDialogs() = default;
    // A message box titled "Scenegrab" in front of `owner`.
    virtual sg::MsgAnswer Message(QWidget* owner, const std::string& text, sg::MsgIcon icon,
                                  sg::MsgButtons buttons, sg::MsgAnswer defaultAnswer) = 0;
    // A box with OK that returns at once and stays open until closed: for
    // what is told outside a batch's own course, so that no box opened while
    // a batch runs holds it (a box that waits for its answer runs a loop of
    // its own, above the batch's).
    virtual void Notice(QWidget* owner, const std::string& text, sg::MsgIcon icon) {
        Message(owner, text, icon, sg::MsgButtons::Ok, sg::MsgAnswer::Ok);
    }
    virtual std::optional<std::string> ChooseFolder(QWidget* owner, const std::string& title,
                                                    const std::string& startFolder) = 0;
    virtual std::optional<sg::ChosenFile> ChooseOpenFile(QWidget* owner, const std::string& filter) = 0;
    // The same two choices for a dialog that may be used while a batch runs:
    // they return at once, and `chosen` gets the choice once it is made
    // (nothing when cancelled). By default they wait for the choice above.
    virtual void ChooseFolderThen(QWidget* owner, const std::string& title, const std::string& startFolder,
                                  std::function<void(const std::string&)> chosen) {
        if (const auto folder = ChooseFolder(owner, title, startFolder); folder && chosen) chosen(*folder);
    }
    virtual void ChooseOpenFileThen(QWidget* owner, const std::string& filter,
                                    std::function<void(const sg::ChosenFile&)> chosen) {
        if (const auto file = ChooseOpenFile(owner, filter); file && chosen) chosen(*file);
    }
    // Ends the process at once; the real one does not return.
    virtual void EndProgram(int exitCode) = 0;
};

} // namespace sg::ui
