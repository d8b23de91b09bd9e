#include "ui/main/TerminationSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <vector>

namespace sg::ui {
namespace {

// The write end of the pipe of the handlers in place; -1 when there are none.
std::atomic<int> g_writeEnd{-1};

extern "C" void OnTerminationSignal(int signalNumber) {
    const int saved = errno;
    const int fd = g_writeEnd.load();
    if (fd >= 0) {
        const unsigned char byte = static_cast<unsigned char>(signalNumber);
        ssize_t ignored = ::write(fd, &byte, 1);
        (void)ignored;
    }
    errno = saved;
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) return;  // then the signals keep their default action
    g_writeEnd.store(pipe_[1]);
    notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::OnReadable);

    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    // A second signal finds the default action again: it ends the program at once.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    sigaction(SIGINT, &action, &savedInt_);
    sigaction(SIGTERM, &action, &savedTerm_);
}

TerminationSignals::~TerminationSignals() {
    if (pipe_[1] < 0) return;
    sigaction(SIGINT, &savedInt_, nullptr);
    sigaction(SIGTERM, &savedTerm_, nullptr);
    g_writeEnd.store(-1);
    delete notifier_;
    ::close(pipe_[0]);
    ::close(pipe_[1]);
}

void TerminationSignals::OnReadable() {
    unsigned char byte = 0;
    int last = 0;
    while (::read(pipe_[0], &byte, 1) == 1) last = byte;
    if (last == 0) return;
    if (received_ == 0) received_ = last;
    // As if the user closed every window: the main window's close steps stop
    // a running batch, which writes its report as it unwinds. A window that
    // refuses to close keeps none of the others open.
    const QWidgetList windows = QApplication::topLevelWidgets();
    std::vector<QPointer<QWidget>> open(windows.begin(), windows.end());
    for (const QPointer<QWidget>& window : open) {
        if (window && window->isVisible()) window->close();
    }
    emit arrived(last);
}

void EndBySignal(int signalNumber) {
    if (signalNumber == 0) return;
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

} // namespace sg::ui
