// The window's shared state and its message box.
#include "window_session.h"

#include <QMessageBox>
#include <QPushButton>

#include "main_window.h"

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
