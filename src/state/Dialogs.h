#pragma once
// The modal message box and the folder and file choosers the working
// procedures ask the user through. The desktop window, the console of
// scenegrab-batch and test doubles implement it.
#include <optional>
#include <string>

namespace sg {

enum class MsgIcon { None, Warning, Critical, Information };
enum class MsgButtons { Ok, YesNo };
enum class MsgAnswer { Ok, Yes, No };

struct ChosenFile {
    std::string path;   // full path
    std::string title;  // file name part of the path
};

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Modal message box titled "Scenegrab".
    virtual MsgAnswer Message(const std::string& text, MsgIcon icon = MsgIcon::None,
                              MsgButtons buttons = MsgButtons::Ok, MsgAnswer defaultAnswer = MsgAnswer::Ok) = 0;
    // Folder chooser with a title and a start folder; nullopt when cancelled.
    virtual std::optional<std::string> ChooseFolder(const std::string& title, const std::string& startFolder) = 0;
    // Open-file dialog with a Qt name filter; nullopt when cancelled.
    virtual std::optional<ChosenFile> ChooseOpenFile(const std::string& filter) = 0;
};

} // namespace sg
