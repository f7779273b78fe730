// SPDX-License-Identifier: GPL-3.0-or-later
// The worker thread, its coalesced signal and its blocking message handover.
#include "app/run_bridge/generation_bridge.h"

#include <pthread.h>

#include <QDir>
#include <QFile>
#include <chrono>
#include <optional>
#include <set>
#include <system_error>

#include "app/widgets/field_bytes.h"
#include "file/report.h"
#include "file/terminal_text.h"

namespace {

// Names of the threads of this process, as the kernel reports them.
std::set<std::string> thread_names() {
    std::set<std::string> names;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly)) {
            names.insert(comm.readAll().trimmed().toStdString());
        }
    }
    return names;
}

std::string free_worker_name() {
    const std::set<std::string> taken = thread_names();
    for (int n = 1;; ++n) {
        std::string name = "TESSARINE_" + std::to_string(n);
        if (taken.count(name) == 0) {
            return name;
        }
    }
}

}  // namespace

GenerationBridge::GenerationBridge(QObject *parent) : QObject(parent) {
    state_.onProgress = [this] { signalFromWorker(); };
    state_.showMessage = [this](const WorkerMessage &message) { messageFromWorker(message); };
}

GenerationBridge::~GenerationBridge() {
    stopAndWait();
}

bool GenerationBridge::start(const GallerySettings &settings, FileList &list, WorkerBody body) {
    if (worker_.joinable()) {
        worker_.join();  // the previous worker has ended: tIsWorking was 0
    }
    // Until the worker has walked the sub-folders (if any), the list's.
    state_.filesInRun = list.filesInDir;
    workerName_ = free_worker_name();
    {
        const std::lock_guard<std::mutex> lock(messageMutex_);
        releaseMessages_ = false;
        runMessages_.clear();
    }
    state_.cancelPictures = false;
    // Working from here on, so that a second start is refused even before
    // the new thread has run its first line.
    state_.tIsWorking = 1;
    try {
        worker_ = std::thread([this, &settings, &list, name = workerName_, body = std::move(body)] {
            // Named before its first step, so that the name is there for
            // anyone who looks while it works.
            pthread_setname_np(pthread_self(), name.c_str());
            body(settings, list, state_);
            if (state_.tIsWorking.exchange(0) != 0) {
                signalFromWorker();  // a body that did not report its end
            }
        });
    } catch (const std::system_error &) {
        state_.tIsWorking = 0;
        report_stdout("parent: failed to start the subproc!\n");
        return false;
    }
    return true;
}

void GenerationBridge::requestStop() {
    {
        const std::lock_guard<std::mutex> lock(state_.lock);
        state_.tQuit = 1;
    }
    const std::lock_guard<std::mutex> lock(messageMutex_);
    runMessages_.stopShowing();
}

void GenerationBridge::finishEndedWorker() {
    if (worker_.joinable() && !isWorking()) {
        worker_.join();
    }
}

void GenerationBridge::stopAndWait() {
    {
        const std::lock_guard<std::mutex> lock(state_.lock);
        if (state_.tQuit == 1 && isWorking()) {
            state_.cancelPictures = true;
        }
        state_.tQuit = 1;
    }
    {
        // Nobody answers message boxes any more: a worker waiting for one
        // goes on, and later messages go to stderr.
        const std::lock_guard<std::mutex> lock(messageMutex_);
        releaseMessages_ = true;
    }
    messageAnswered_.notify_all();
    while (isWorking()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
    }
    if (worker_.joinable()) {
        worker_.join();
    }
}

void GenerationBridge::setMessagePresenter(
    std::function<MessageAnswer(const WorkerMessage &)> presenter) {
    presenter_ = std::move(presenter);
}

RunMessages GenerationBridge::runMessages() {
    const std::lock_guard<std::mutex> lock(messageMutex_);
    return runMessages_;
}

namespace {

// The message's text, then `separator` and its file and reason.
QString message_text(const WorkerMessage &message, QChar separator) {
    QString text = QString::fromUtf8(message.text != nullptr ? message.text : "");
    if (!message.file.empty() || !message.reason.empty()) {
        if (!text.isEmpty()) {
            text += separator;
        }
        // File names are bytes: one that is not UTF-8 shows in Latin-1.
        text += shown_text(message.file);
        if (!message.reason.empty()) {
            text += (message.file.empty() ? QString() : QStringLiteral(": ")) +
                    QString::fromLocal8Bit(message.reason.c_str());
        }
    }
    return text;
}

}  // namespace

QString GenerationBridge::boxText(const WorkerMessage &message) {
    return message_text(message, QLatin1Char('\n'));
}

QString GenerationBridge::lineText(const WorkerMessage &message) {
    return message_text(message, QLatin1Char(' '));
}

void GenerationBridge::signalFromWorker() {
    if (!signalPending_.exchange(true)) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                signalPending_ = false;
                emit workerSignalled();
            },
            Qt::QueuedConnection);
    }
}

void GenerationBridge::messageFromWorker(const WorkerMessage &message) {
    std::unique_lock<std::mutex> lock(messageMutex_);
    if (releaseMessages_) {
        report_stderr(terminal_safe(message_line(message)) + "\n");
        return;
    }
    // Decided here, on the worker's thread: a message that needs no box
    // costs the worker no wait for the window.
    if (runMessages_.take(message) != MessageFate::Show) {
        return;
    }
    pendingMessage_ = &message;
    messageDone_ = false;
    QMetaObject::invokeMethod(this, &GenerationBridge::deliverMessage, Qt::QueuedConnection);
    messageAnswered_.wait(lock, [this] { return messageDone_ || releaseMessages_; });
    pendingMessage_ = nullptr;
}

void GenerationBridge::deliverMessage() {
    // A copy taken under the lock: a quit while the box is open releases
    // the worker, and the message it points at goes with it.
    std::optional<WorkerMessage> message;
    {
        const std::lock_guard<std::mutex> lock(messageMutex_);
        if (pendingMessage_ != nullptr) {
            message = *pendingMessage_;
        }
    }
    MessageAnswer answer = MessageAnswer::Ok;
    if (message && presenter_) {
        answer = presenter_(*message);
    }
    if (answer == MessageAnswer::Abort) {
        requestStop();
    }
    {
        const std::lock_guard<std::mutex> lock(messageMutex_);
        if (answer == MessageAnswer::DontShowAgain) {
            runMessages_.stopShowing();
        }
        messageDone_ = true;
    }
    messageAnswered_.notify_all();
}
