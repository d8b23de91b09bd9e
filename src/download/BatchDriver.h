#pragma once
#include "download/BatchOutcome.h"
#include "listing/RangeBound.h"


namespace sg::download {
struct BatchContext;

// The Begin button: CreateArray over `range` (as asked for at Begin),
// NameImages, then every item of the range.
// Every run that got past the working-folder check leaves its ledger in
// ctx.control (when given) and in "scenegrab-report.json" of the working folder,
// however it ended. Throws RunEnded when the main window went away (or the
// console was interrupted). An unknown gateway version is told and given back
// (UnknownGatewayVersion): the caller ends the program.
BatchOutcome RunBatch(BatchContext& ctx, const listing::RangeBounds& range);

} // namespace sg::download
