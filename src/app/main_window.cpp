// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's own behaviour: its close gadget asks to quit.
#include "main_window.h"

#include <QCloseEvent>

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("WI_MainWindow"));
}

void MainWindow::closeEvent(QCloseEvent *event) {
    // A quit request: the window goes, the program ends once a running
    // generation has finished its picture.
    event->accept();
    emit closeRequested();
}
