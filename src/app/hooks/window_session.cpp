// SPDX-License-Identifier: GPL-3.0-or-later
// The window's shared state and its message box.
#include "app/hooks/window_session.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/texts/app_texts.h"
#include "app/windows/main_window.h"
#include "file/file_comment.h"

// Puts messages and questions to the user and holds the state shared by the program's windows.
// Each message method first tries its replaceable presenter and, if one is set, takes its answer;
// otherwise it builds a Qt box over WI_MainWindow and waits for it to close. AskDuringRun waits in
// an event loop of its own, so dismissRunMessage can be called meanwhile and reaches the box
// through waitingRunMessage_ and runMessageDismissed_.
WindowSession::WindowSession(GenerationBridge::WorkerBody worker)
    : worker_(std::move(worker)), bridge_(std::make_unique<GenerationBridge>()) {
    // The lambda keeps this object's address, which stays right because the session cannot be
    // copied.
    settingsFiles.presentMessage = [this](const QString &text) { Error(text); };
    writeComment = [](const std::string &path, const std::string &comment,
                      std::error_code &failure) {
        return write_file_comment(path, comment, failure);
    };
}

WindowSession::~WindowSession() = default;

void WindowSession::Error(const QString &text) {
    if (errorPresenter_) {
        errorPresenter_(text);
        return;
    }
    QMessageBox box(QMessageBox::Information, QStringLiteral("Tessarine Info"), text,
                    QMessageBox::Ok, WI_MainWindow);
    // Without this Qt guesses the format, and a text that looks like HTML would be shown as
    // markup.
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.exec();
}

// An empty function brings the built-in box back, as Error tests the presenter at each call.
void WindowSession::setErrorPresenter(std::function<void(const QString &)> presenter) {
    errorPresenter_ = std::move(presenter);
}

bool WindowSession::Ask(const QString &text) {
    if (questionPresenter_) {
        return questionPresenter_(text);
    }
    QMessageBox box(QMessageBox::Question, QStringLiteral("Tessarine Info"), text,
                    QMessageBox::Yes | QMessageBox::No, WI_MainWindow);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Yes);
    // Escape or closing the box counts as "No", so only a real "Yes" gives true.
    return box.exec() == QMessageBox::Yes;
}

void WindowSession::setQuestionPresenter(std::function<bool(const QString &)> presenter) {
    questionPresenter_ = std::move(presenter);
}

bool WindowSession::Tell(const QString &text, const QString &offer) {
    if (endPresenter_) {
        return endPresenter_(text, offer);
    }
    QMessageBox box(QMessageBox::Information, QStringLiteral("Tessarine Info"), text,
                    QMessageBox::Ok, WI_MainWindow);
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    QPushButton *chosen = nullptr;
    if (!offer.isEmpty()) {
        chosen = box.addButton(offer, QMessageBox::AcceptRole);
    }
    box.exec();
    // With an empty offer `chosen` stays null, and the answer is false however the box was closed.
    return chosen && box.clickedButton() == chosen;
}

void WindowSession::setEndPresenter(
    std::function<bool(const QString &, const QString &)> presenter) {
    endPresenter_ = std::move(presenter);
}

MessageAnswer WindowSession::AskDuringRun(const QString &text) {
    if (runMessagePresenter_) {
        return runMessagePresenter_(text);
    }
    QMessageBox box(QMessageBox::Information, QStringLiteral("Tessarine Info"), text,
                    QMessageBox::Ok, WI_MainWindow);
    box.setObjectName(QStringLiteral("runMessage"));
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    QPushButton *abort = box.addButton(QStringLiteral("Abort"), QMessageBox::RejectRole);
    QPushButton *quiet = box.addButton(ui_text(Text::kDontShowAgain), QMessageBox::ActionRole);
    box.setDefaultButton(QMessageBox::Ok);
    // Otherwise Qt would take "Abort", the only button with RejectRole, for Escape, and closing
    // the box would abort the run.
    box.setEscapeButton(QMessageBox::Ok);
    // Not modal: a modal box would keep the close gadget of the main
    // window and the progress window's "Abort" from the user.
    box.setWindowModality(Qt::NonModal);
    QEventLoop waiting;
    QObject::connect(&box, &QDialog::finished, &waiting, &QEventLoop::quit);
    // Both are set before the box shows: the pointer lets dismissRunMessage find it, and a flag
    // left true by an earlier box would turn any answer into DontShowAgain.
    waitingRunMessage_ = &box;
    runMessageDismissed_ = false;
    box.show();
    box.raise();
    box.activateWindow();
    waiting.exec();
    // The box lives on this stack frame, so the pointer must be cleared before the method returns.
    waitingRunMessage_ = nullptr;
    // The flag has to be tested as well, since a dismissed box had no button pressed and would
    // otherwise be answered as Ok.
    if (runMessageDismissed_ || box.clickedButton() == quiet) {
        return MessageAnswer::DontShowAgain;
    }
    return box.clickedButton() == abort ? MessageAnswer::Abort : MessageAnswer::Ok;
}

void WindowSession::setRunMessagePresenter(
    std::function<MessageAnswer(const QString &)> presenter) {
    runMessagePresenter_ = std::move(presenter);
}

void WindowSession::dismissRunMessage() {
    if (waitingRunMessage_ != nullptr) {
        runMessageDismissed_ = true;
        // Ends the box, whose finished signal quits the loop in AskDuringRun; the flag is already
        // set when that method reads it.
        waitingRunMessage_->done(QDialog::Rejected);
    }
}

void WindowSession::ShowRunMessages(const QString &heading, const QStringList &lines) {
    if (runMessagesPresenter_) {
        runMessagesPresenter_(heading, lines);
        return;
    }
    QDialog list(WI_MainWindow);
    list.setObjectName(QStringLiteral("runMessages"));
    list.setWindowTitle(QStringLiteral("Tessarine Info"));
    auto *layout = new QVBoxLayout(&list);
    layout->addWidget(new QLabel(heading, &list));
    auto *messages = new QPlainTextEdit(&list);
    messages->setReadOnly(true);
    // Keeps a long message on one line, to be scrolled sideways, so that lines and messages still
    // match.
    messages->setLineWrapMode(QPlainTextEdit::NoWrap);
    messages->setPlainText(lines.join(QLatin1Char('\n')));
    layout->addWidget(messages);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &list);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    // The button box only emits accepted; this connection is what closes the dialog.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &list, &QDialog::accept);
    layout->addWidget(buttons);
    // Sized by the font: at an average width of 8 pixels and a height of 16, the list opens at 720
    // by 320.
    list.resize(list.fontMetrics().averageCharWidth() * 90, list.fontMetrics().height() * 20);
    list.exec();
}

void WindowSession::setRunMessagesPresenter(
    std::function<void(const QString &, const QStringList &)> presenter) {
    runMessagesPresenter_ = std::move(presenter);
}
