// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the generation worker on its own thread and carries its signals and messages to the window.
#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "app/run_bridge/run_messages.h"
#include "gallery/run/generate.h"

// The user's answer to a message of the worker shown during a run.
enum class MessageAnswer {
    Ok,             // go on
    Abort,          // stop the run, as "Abort" does
    DontShowAgain,  // go on; the run's later messages wait for its end
};

class GenerationBridge : public QObject {
    Q_OBJECT
  public:
    // The worker's body; Generate unless a test hands in another.
    using WorkerBody = std::function<void(const GallerySettings &, FileList &, GenerationState &)>;

    explicit GenerationBridge(QObject *parent = nullptr);
    // Stops a running worker and waits for it.
    ~GenerationBridge() override;

    GenerationState &state() { return state_; }
    bool isWorking() const { return state_.tIsWorking.load() != 0; }

    // Starts `body` on a thread named "TESSARINE_<n>" (the first n that no
    // thread of this process carries). `settings` and `list` must stay
    // untouched until the worker has ended. False when no thread could be
    // created ("parent: failed to start the subproc!" is printed then).
    bool start(const GallerySettings &settings, FileList &list, WorkerBody body);

    // The number of pictures of the running (or last) generation.
    int filesInRun() const { return state_.filesInRun; }
    // The thread name of the running (or last) worker.
    const std::string &workerName() const { return workerName_; }

    // Abort: tQuit = 1 under the lock. A stopping run shows no more
    // message boxes: its last messages are kept for the end list.
    void requestStop();
    // Joins a worker that has ended (tIsWorking is 0).
    void finishEndedWorker();
    // The quit path: tQuit = 1, waiting worker messages released, then
    // wait in steps of 600 ms until the worker has ended, and join it. A
    // run already stopped (Abort) whose pictures in hand are still being
    // made is the second stop: they are cancelled instead of waited for.
    void stopAndWait();

    // Shows a message handed over by the worker, in the window's thread;
    // returns the user's answer once given. Only a run's first message of
    // a kind reaches it: a repeat of the message before is counted, and
    // after "Don't show again" or an abort the run's messages are kept.
    void setMessagePresenter(std::function<MessageAnswer(const WorkerMessage &)> presenter);

    // The messages of the running (or last) run, repeats merged; read
    // once the worker has ended.
    RunMessages runMessages();

    // The text of a message box for `message`: its interface text as it
    // stands, then on a line of its own the file and the reason ("pic/x.jpg:
    // No space left on device"), where the message has them.
    static QString boxText(const WorkerMessage &message);
    // The same on one line: the file and reason after a space.
    static QString lineText(const WorkerMessage &message);

  signals:
    // The worker's signal; several sent before the window wakes arrive as one.
    void workerSignalled();

  private:
    void signalFromWorker();
    void messageFromWorker(const WorkerMessage &message);
    void deliverMessage();

    GenerationState state_;
    std::thread worker_;
    std::string workerName_;
    std::atomic<bool> signalPending_{false};

    std::mutex messageMutex_;
    std::condition_variable messageAnswered_;
    const WorkerMessage *pendingMessage_ = nullptr;
    bool messageDone_ = false;
    bool releaseMessages_ = false;
    RunMessages runMessages_;  // under messageMutex_
    std::function<MessageAnswer(const WorkerMessage &)> presenter_;
};
