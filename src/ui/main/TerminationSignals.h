#pragma once
// SIGINT and SIGTERM for the desktop program: instead of ending it on the
// spot, a signal closes every window as their close boxes would. A batch that
// runs stops at its next pump and writes its report ("interrupted"); the
// program then ends as when its last window has closed. A second signal of
// the same kind ends the program at once.
#include <QObject>
#include <csignal>

class QSocketNotifier;

namespace sg::ui {

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // The signal that arrived first (SIGINT or SIGTERM); 0 while none did.
    int Received() const { return received_; }

signals:
    // After the windows were closed.
    void arrived(int signalNumber);

private:
    void OnReadable();

    int pipe_[2] = {-1, -1};
    QSocketNotifier* notifier_ = nullptr;
    int received_ = 0;
    struct sigaction savedInt_ {};
    struct sigaction savedTerm_ {};
};

// Ends the process by `signalNumber` with its default action, as it would
// have ended without the handling above, so that its parent learns why.
// Does nothing for 0.
void EndBySignal(int signalNumber);

} // namespace sg::ui
