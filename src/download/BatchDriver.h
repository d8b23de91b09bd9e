#pragma once

namespace sg {
struct BatchContext;

enum class BatchOutcome {
    NoWorkFolder,    // the working-folder message was shown, nothing done
    Completed,       // the final message was shown
    SignInRequired,  // stopped at the gateway's sign-in page
    Failed,          // a step failed before tolerant mode; its message was shown
};

// The Begin button: CreateArray, CollectImageNames, then every item of the range.
// Throws RunStopped when the main window went away, ProgramEnded after an
// unknown gateway version.
BatchOutcome RunBatch(BatchContext& ctx);

} // namespace sg
