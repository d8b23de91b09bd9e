#pragma once
namespace sg::download {

// How a batch run ended, as its caller hears it.
enum class BatchOutcome {
    NoWorkFolder,           // the working-folder message was shown, nothing done
    NotStarted,             // the folder could not be locked or taken in; its message was shown
    Completed,              // the run went through its range; its end message was shown
    SignInRequired,         // stopped at the gateway's sign-in page
    Failed,                 // a step failed before tolerant mode; its message was shown
    Stopped,                // ended after a step at the caller's request (RunControl::stop)
    UnknownGatewayVersion,  // the listing's gateway version is unknown: its message was
                            // shown, the report written; the program is to end (exit code 4)
};

} // namespace sg::download
