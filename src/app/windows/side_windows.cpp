// SPDX-License-Identifier: GPL-3.0-or-later
// Close-gadget behaviour of the progress, picture and about windows.
#include "app/windows/side_windows.h"

#include <QCloseEvent>

// A dialog: only a dialog's tie to the main window reaches the window
// manager (WM_TRANSIENT_FOR on X), which then keeps it above.
ProgressWindow::ProgressWindow(QWidget *parent) : QWidget(parent, Qt::Dialog) {
    setObjectName(QStringLiteral("WI_Conv"));
}

void ProgressWindow::closeEvent(QCloseEvent *event) {
    // The user cannot close it: the end of the worker does (it hides it).
    // A close asked by the program itself, e.g. at logout, is granted.
    if (event->spontaneous()) {
        event->ignore();
    } else {
        event->accept();
    }
}

PictureWindow::PictureWindow(QWidget *parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("WI_Picture"));
    startLoading();
}

AboutWindow::AboutWindow(QWidget *parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("WI_About"));
}

void AboutWindow::closeEvent(QCloseEvent *event) {
    // The about hook hides the window; the close itself is granted so that
    // a quit asked by the desktop is never refused.
    if (isVisible()) {
        emit closeRequested();
    }
    event->accept();
}
