#pragma once
// What the working procedures may do with the main window and its dialogs.
// The desktop window, the console of scenegrab-batch and test doubles implement it.
#include <optional>
#include <string>

namespace sg {

enum class TextBox {
    WorkFolder, From, To,
    QueryFolder, QueryName,
    YearStart, MonthStart, DayStart,
    YearStop, MonthStop, DayStop,
    NLat, SLat, WLon, ELon,
};

enum class MsgIcon { None, Warning, Critical, Information };
enum class MsgButtons { Ok, YesNo };
enum class MsgAnswer { Ok, Yes, No };

struct ChosenFile {
    std::string path;   // full path
    std::string title;  // file name part of the path
};

class MainWindowPort {
public:
    virtual ~MainWindowPort() = default;

    virtual std::string Text(TextBox box) = 0;
    virtual void SetText(TextBox box, const std::string& text) = 0;

    virtual std::string GatewayVerCaption() = 0;                     // lblGatewayVer
    virtual void SetGatewayVerCaption(const std::string& caption) = 0;
    virtual void SetCountCaption(const std::string& caption) = 0;    // CountTxt
    virtual void SetWarningVisible(bool visible) = 0;                // lblWarning

    virtual void SelectServer(int index) = 0;                        // cmbServer, 0..8
    virtual std::string ServerText() = 0;

    virtual void SetProgressRange(double minimum, double maximum) = 0;  // ProgressBar1
    virtual void SetProgressValue(double value) = 0;
    virtual void SetStatusText(int panel, const std::string& text) = 0; // panels 1..3
    // During a wait for the gateway: what it waits for and how long, in panel 2
    // and as the warning mark's tooltip. Told at each whole second left, last
    // with 0 when the wait is over.
    virtual void ShowWait(const std::string& text, int secondsLeft) {
        (void)secondsLeft;
        SetStatusText(2, text);
    }
    // The text on the progress bar ("3 of 10 — about 2 min left").
    virtual void SetProgressText(const std::string& text) { (void)text; }
    // The batch has its working folder and runs from here on (after the
    // folder check): the window shows its controls as during a run.
    virtual void BatchStarted() {}
    // The batch is over and its report written; only its closing message (if
    // any) follows. The window shows its controls as between runs from here on.
    virtual void BatchEnded() {}
    virtual bool PreviewTicked() = 0;                                // chkShow
    virtual void SelectTab(int index) = 0;                           // SSTab1

    // Modal message box titled "Scenegrab".
    virtual MsgAnswer Message(const std::string& text, MsgIcon icon = MsgIcon::None,
                              MsgButtons buttons = MsgButtons::Ok,
                              MsgAnswer defaultAnswer = MsgAnswer::Ok) = 0;
    // Folder chooser with a title and a start folder; nullopt when cancelled.
    virtual std::optional<std::string> ChooseFolder(const std::string& title,
                                                    const std::string& startFolder) = 0;
    // Open-file dialog with a Qt name filter; nullopt when cancelled.
    virtual std::optional<ChosenFile> ChooseOpenFile(const std::string& filter) = 0;

    // Ends the program at once with `exitCode`, without the window's close steps.
    // The real programs do not return from it.
    virtual void EndProgram(int exitCode) = 0;
};

} // namespace sg
