// SPDX-License-Identifier: GPL-3.0-or-later
// The picture window's loader, busy cursor, size and place on the screen.
#include <QScreen>
#include <QShowEvent>

#include "app/picture_viewer/picture_loader.h"
#include "app/picture_viewer/picture_view.h"
#include "app/windows/picture_placement.h"
#include "app/windows/side_windows.h"

namespace {

// The smallest picture window, so that a tiny picture stays reachable.
constexpr int kMinimumPictureSide = 160;
// How far the desktop may shift a window from the place asked for (its
// frame, its title bar) without the user having moved it.
constexpr int kDesktopShift = 48;

}  // namespace

void PictureWindow::startLoading() {
    loader = new PictureLoader(this);
    connect(loader, &PictureLoader::decoded, this,
            [this](const QImage &image, const QString &name) {
                show_picture_image(*this, image, name);
            });
    connect(loader, &PictureLoader::busyChanged, this, &PictureWindow::showBusy);
}

void PictureWindow::showBusy(bool busy) {
    for (QWidget *window : {static_cast<QWidget *>(this), anchor_}) {
        if (!window) {
            continue;
        }
        if (busy) {
            window->setCursor(Qt::BusyCursor);
        } else {
            window->unsetCursor();
        }
    }
}

bool PictureWindow::keepsItsPlace() {
    if (!placed_) {
        keepPlace_ = property(kPlacedProperty).toBool();  // restored from the last run
    } else if ((frameGeometry().topLeft() - placedAt_).manhattanLength() > kDesktopShift) {
        keepPlace_ = true;  // the user moved it: from now on it stays there
    }
    return keepPlace_;
}

QMargins PictureWindow::frameMargins() const {
    // Known once a window is shown; before, the main window's frame is the
    // best guess, as the desktop decorates both alike.
    for (const QWidget *window :
         {static_cast<const QWidget *>(this), static_cast<const QWidget *>(anchor_)}) {
        if (window && window->isVisible()) {
            const QRect frame = window->frameGeometry();
            const QRect inner = window->geometry();
            const QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(),
                                   frame.right() - inner.right(), frame.bottom() - inner.bottom());
            if (!margins.isNull()) {
                return margins;
            }
        }
    }
    return {};
}

void PictureWindow::fitTo(QSize content) {
    const QScreen *screen = anchor_ ? anchor_->screen() : this->screen();
    if (!screen) {
        resize(content);
        return;
    }
    const QRect free = screen->availableGeometry();
    const QMargins margins = frameMargins();
    const QSize extent(margins.left() + margins.right(), margins.top() + margins.bottom());
    const QSize inner = content.boundedTo(free.size() - extent)
                            .expandedTo(QSize(kMinimumPictureSide, kMinimumPictureSide));
    QRect frame(frameGeometry().topLeft(), inner + extent);
    if (!keepsItsPlace() && anchor_) {
        frame = place_picture_window(free, anchor_->frameGeometry(), frame.size());
    } else {
        frame = keep_within(free, frame);
    }
    // The inner rectangle, not the frame's corner: a window shown again
    // may not know its frame yet, and the desktop would then put the inner
    // corner where the frame's was asked for.
    setGeometry(frame.marginsRemoved(margins));
    placedAt_ = frame.topLeft();
    placed_ = true;
}

void PictureWindow::showEvent(QShowEvent *event) {
    // Placed before the desktop maps it: never at the screen's corner over
    // the main window.
    if (!event->spontaneous()) {
        fitTo(size());
    }
    QWidget::showEvent(event);
}
