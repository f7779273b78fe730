// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's own behaviour: its close gadget asks to quit, and it
// fits the screen with its frame.
#include "app/windows/main_window.h"

#include <QCloseEvent>
#include <QScreen>
#include <QShowEvent>

#include "app/windows/side_windows.h"
#include "app/windows/window_fit.h"

namespace {

// How often and how long the window looks for the desktop's frame: 40
// times 50 ms. A desktop that frames nothing in two seconds frames nothing.
constexpr int kFrameLookMilliseconds = 50;

}  // namespace

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("WI_MainWindow"));
    frameWatch_.setInterval(kFrameLookMilliseconds);
    connect(&frameWatch_, &QTimer::timeout, this, &MainWindow::watchFrame);
}

void MainWindow::closeEvent(QCloseEvent *event) {
    // A quit request: the window goes, the program ends once a running
    // generation has finished its picture.
    event->accept();
    emit closeRequested();
}

void MainWindow::showEvent(QShowEvent *event) {
    QMainWindow::showEvent(event);
    if (frameFitted_ || event->spontaneous()) {
        return;
    }
    // The desktop frames a window some moments after it is shown, and Qt
    // learns the frame without an event: look for it a few times.
    if (!fitFrame()) {
        frameWatch_.start();
    }
}

void MainWindow::watchFrame() {
    if (fitFrame() || ++frameLooks_ >= kFrameLooks) {
        frameWatch_.stop();
    }
}

bool MainWindow::fitFrame() {
    const QMargins margins = frame_margins_of(*this);
    if (!isVisible() || margins.isNull() || screen() == nullptr) {
        return false;
    }
    frameFitted_ = true;
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        return true;  // the desktop gives the size
    }
    const bool restored = property(kPlacedProperty).toBool();
    const QRect fitted = fit_on_screen(screen()->availableGeometry(), frameGeometry(), margins,
                                       restored ? size() : sizeHint(), minimumSizeHint());
    if (fitted != geometry()) {
        setGeometry(fitted);
    }
    return true;
}
