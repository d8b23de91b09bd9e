#pragma once
#include <ostream>

namespace sg::cli {
struct CliArguments;

// --contact-sheet OUT FOLDER: the scenes of FOLDER's listing, read as --list
// reads them but with the stored settings left alone, drawn as a contact sheet
// into OUT (PDF or PNG by its name). Prints the files written on `out`.
// Needs a QGuiApplication; no window system, no network. Returns the exit
// code; failing steps throw StepError.
int RunContactSheetMode(const CliArguments& args, std::ostream& out, std::ostream& err);

} // namespace sg::cli
