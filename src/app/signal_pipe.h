// Turns SIGINT and SIGTERM into a Qt signal in the window's thread (self-pipe trick).
#pragma once

#include <QObject>

class QSocketNotifier;

class SignalPipe : public QObject {
    Q_OBJECT
  public:
    // Installs the handlers; only one SignalPipe may exist at a time.
    explicit SignalPipe(QObject *parent = nullptr);
    ~SignalPipe() override;

  signals:
    // A termination signal arrived.
    void terminationRequested();

  private:
    void drain();

    QSocketNotifier *notifier_ = nullptr;
};
