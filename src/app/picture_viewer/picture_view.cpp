// SPDX-License-Identifier: GPL-3.0-or-later
// Putting a decoded picture into the picture window.
#include "app/picture_viewer/picture_view.h"

#include <QLabel>
#include <QLayout>
#include <QPixmap>
#include <QScrollArea>
#include <QThreadPool>
#include <utility>

#include "app/picture_viewer/picture_loader.h"
#include "app/windows/side_windows.h"

void show_picture_file(PictureWindow &window, const std::string &path, const QString &name) {
    window.loader->request(path, name);
}

namespace {

// Drops the last hold of a picture's pixels on a pool thread: handing the
// memory of a huge picture back to the system takes it tens of
// milliseconds, which the window's thread must not spend.
void release_in_background(QImage pixels) {
    if (pixels.isNull()) {
        return;
    }
    QThreadPool::globalInstance()->start(
        [pixels = std::move(pixels)]() mutable { pixels = QImage(); });
}

}  // namespace

void show_picture_image(PictureWindow &window, const QImage &image, const QString &name) {
    // The old view's pixmap shares these pixels: once the view is gone,
    // this is their last hold.
    QImage previous = std::exchange(window.shownPixels, image);
    delete window.OB_PICTURE_SHOW;
    release_in_background(std::move(previous));
    auto *view = new QLabel(window.OB_PICTURE_GROUP);
    view->setObjectName(QStringLiteral("OB_PICTURE_SHOW"));
    view->setAlignment(Qt::AlignCenter);
    if (!image.isNull()) {
        // An RGB32 image becomes the pixmap as it is, without a copy.
        view->setPixmap(QPixmap::fromImage(image, Qt::NoFormatConversion));
    }
    window.OB_PICTURE_GROUP->layout()->addWidget(view);
    window.OB_PICTURE_SHOW = view;
    if (!image.isNull()) {
        const int frame = 2 * window.scroll->frameWidth();
        window.fitTo(image.size() + QSize(frame, frame));
    }
    window.setWindowTitle(name);
}
