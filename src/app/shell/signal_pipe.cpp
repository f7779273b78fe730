// SPDX-License-Identifier: GPL-3.0-or-later
// The self-pipe: the signal handler writes one byte, the event loop reads it.
#include "app/shell/signal_pipe.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>

#include "file/stop_signals.h"

namespace {

int g_pipe[2] = {-1, -1};
std::atomic<std::atomic<bool> *> g_cancelFlag{nullptr};

extern "C" void on_termination(int) {
    if (std::atomic<bool> *flag = g_cancelFlag.load()) {
        flag->store(true);
    }
    const char byte = 1;
    // Nothing else is safe in a signal handler; a full pipe already wakes us.
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[0], &byte, 1);
}

}  // namespace

SignalPipe::SignalPipe(QObject *parent) : QObject(parent) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_pipe) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
        return;
    }
    notifier_ = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SignalPipe::drain);
    struct sigaction action {};
    action.sa_handler = on_termination;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kStopSignals) {
        sigaction(signal, &action, nullptr);
    }
    // A reader that went away is a failed write, not the end of the program.
    ::signal(SIGPIPE, SIG_IGN);
}

SignalPipe::~SignalPipe() {
    g_cancelFlag = nullptr;
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int signal : kStopSignals) {
        sigaction(signal, &action, nullptr);
    }
    delete notifier_;
    for (int &fd : g_pipe) {
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
    }
}

void SignalPipe::setCancelFlag(std::atomic<bool> *flag) {
    g_cancelFlag = flag;
}

void SignalPipe::drain() {
    char bytes[64];
    while (::read(g_pipe[1], bytes, sizeof bytes) > 0) {
    }
    emit terminationRequested();
}
