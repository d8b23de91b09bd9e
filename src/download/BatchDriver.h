#pragma once

namespace sg::download {
struct BatchContext;

enum class BatchOutcome {
    NoWorkFolder,    // the working-folder message was shown, nothing done
    Completed,       // the run went through its range; its end message was shown
    SignInRequired,  // stopped at the gateway's sign-in page
    Failed,          // a step failed before tolerant mode; its message was shown
    Stopped,         // ended after a step at the caller's request (RunControl::stop)
};

// The Begin button: CreateArray, CollectImageNames, then every item of the range.
// Every run that got past the working-folder check leaves its ledger in
// ctx.control (when given) and in "scenegrab-report.json" of the working folder,
// however it ended. Throws RunEnded when the main window went away (or the
// console was interrupted), and after an unknown gateway version (with the
// program's exit code).
BatchOutcome RunBatch(BatchContext& ctx);

} // namespace sg::download
