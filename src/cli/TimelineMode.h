#pragma once
#include <ostream>

namespace sg::cli {
struct CliArguments;

// --timeline OUT FOLDER: the scenes of FOLDER's listing, read as --list reads
// them but with the stored settings left alone, every present image measured,
// drawn as a timeline into OUT (PNG, SVG or PDF by its name) with the
// suggested scenes of the --suggest period starred. Prints the file written on
// `out`. Needs a QApplication; no window system, no network, no web engine.
// Returns the exit code; failing steps throw StepError.
int RunTimelineMode(const CliArguments& args, std::ostream& out, std::ostream& err);

} // namespace sg::cli
