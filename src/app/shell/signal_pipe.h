// SPDX-License-Identifier: GPL-3.0-or-later
// Turns the stop signals (kStopSignals: SIGINT, SIGTERM, SIGHUP and the
// others that would end the process at once) into a Qt signal in the
// window's thread (self-pipe trick), and ignores SIGPIPE.
#pragma once

#include <QObject>
#include <atomic>

class QSocketNotifier;

class SignalPipe : public QObject {
    Q_OBJECT
  public:
    // Installs the handlers; only one SignalPipe may exist at a time.
    explicit SignalPipe(QObject *parent = nullptr);
    ~SignalPipe() override;

    // From now on every termination signal also sets `*flag` at once, in
    // the handler, for when the event loop no longer reads the pipe (the
    // quit path waiting for a run). Null stops it; the flag must outlive
    // the call that replaces it.
    void setCancelFlag(std::atomic<bool> *flag);

  signals:
    // A termination signal arrived.
    void terminationRequested();

  private:
    void drain();

    QSocketNotifier *notifier_ = nullptr;
};
