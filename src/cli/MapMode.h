#pragma once
#include <ostream>

namespace sg::cli {
struct CliArguments;

// --map OUT FOLDER: the scenes of FOLDER, read as --timeline reads them,
// drawn on a map of the Earth into OUT (PNG, SVG or PDF by its name): each
// footprint over the Blue Marble (or a plain sea when that image is absent,
// which is told), each present image warped into its footprint, the outlines
// coloured by mark and suggestion (of the --suggest period), the search box
// dashed. Prints the file written on `out`, and on `err` what the map notes
// (no footprints, no basemap) and the images that do not decode. Needs a
// QGuiApplication; no window system, no network.
// Returns the exit code; failing steps throw StepError.
int RunMapMode(const CliArguments& args, std::ostream& out, std::ostream& err);

} // namespace sg::cli
