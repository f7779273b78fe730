// The window's shared state and its message box.
#include "window_session.h"

#include <QMessageBox>
#include <QPushButton>

#include "main_window.h"

// Shows messages and questions as modal boxes over the main window, or hands them to a presenter
// set in their place. Error, Ask and Tell each look for their own presenter at the time of the
// call, so one set later takes effect at once and an empty function brings the box back. Messages
// of the settings files go through Error too and so follow the same choice. That link holds
// `this`, so the session must stay at its address while settingsFiles can call it.
WindowSession::WindowSession(GenerationBridge::WorkerBody worker)
    : worker_(std::move(worker)), bridge_(std::make_unique<GenerationBridge>()) {
    settingsFiles.presentMessage = [this](const QString &text) { Error(text); };
}

WindowSession::~WindowSession() = default;

void WindowSession::Error(const QString &text) {
    if (errorPresenter_) {
        errorPresenter_(text);
        return;
    }
    QMessageBox box(QMessageBox::Information, QStringLiteral("Tessarine Info"), text,
                    QMessageBox::Ok, WI_MainWindow);
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.exec();
}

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
    // Escape or closing the box counts as No, so only an explicit Yes gives true.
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
    // Without an offer `chosen` stays null and the answer is false, as it is for OK.
    return chosen && box.clickedButton() == chosen;
}

void WindowSession::setEndPresenter(
    std::function<bool(const QString &, const QString &)> presenter) {
    endPresenter_ = std::move(presenter);
}
