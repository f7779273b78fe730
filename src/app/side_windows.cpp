// Close-gadget behaviour of the progress, picture and about windows.
#include "side_windows.h"

#include <QCloseEvent>

ProgressWindow::ProgressWindow(QWidget *parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("WI_Conv"));
}

void ProgressWindow::closeEvent(QCloseEvent *event) {
    // Only the end of the worker closes this window (it is hidden then).
    event->ignore();
}

PictureWindow::PictureWindow(QWidget *parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("WI_Picture"));
}

AboutWindow::AboutWindow(QWidget *parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("WI_About"));
}

void AboutWindow::closeEvent(QCloseEvent *event) {
    // The about hook hides the window.
    event->ignore();
    emit closeRequested();
}
