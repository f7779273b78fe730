// The main window's own behaviour: its close gadget asks to quit.
#include "main_window.h"

#include <QCloseEvent>

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("WI_MainWindow"));
}

void MainWindow::closeEvent(QCloseEvent *event) {
    // The program decides when the window goes: after the worker has ended.
    event->ignore();
    emit closeRequested();
}
