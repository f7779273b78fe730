// Decoding a picture into a QImage and putting it into the picture window.
#include "picture_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <algorithm>

#include "picture/loader.h"
#include "side_windows.h"

namespace {

// The smallest window a picture gets, so that a tiny one stays reachable.
constexpr int kMinimumSide = 160;

QImage::Format format_of(int channels) {
    switch (channels) {
        case 3:
            return QImage::Format_RGB888;
        case 4:
            return QImage::Format_RGBA8888;
        default:
            return QImage::Format_Invalid;
    }
}

// Fits `window` around a picture of `size`, leaving room for the frame and
// keeping it on the screen.
void fit_window(PictureWindow &window, QSize size) {
    const int frame = 2 * window.scroll->frameWidth();
    QSize wanted = size + QSize(frame, frame);
    if (const QScreen *screen = window.screen()) {
        wanted = wanted.boundedTo(screen->availableGeometry().size() * 9 / 10);
    }
    window.resize(wanted.expandedTo(QSize(kMinimumSide, kMinimumSide)));
}

}  // namespace

QImage decode_picture(const std::string &path) {
    Picture picture;
    if (LoadDTPicture(path.c_str(), &picture) != 0 || !picture.data) {
        return {};
    }
    const QImage::Format format = format_of(picture.channels);
    if (format == QImage::Format_Invalid || picture.width < 1 || picture.height < 1) {
        return {};
    }
    const qsizetype stride = static_cast<qsizetype>(picture.width) * picture.channels;
    // copy() gives the image its own pixels before the picture goes.
    return QImage(picture.data.get(), picture.width, picture.height, stride, format).copy();
}

void show_picture_file(PictureWindow &window, const std::string &path, const QString &name) {
    delete window.OB_PICTURE_SHOW;
    auto *view = new QLabel(window.OB_PICTURE_GROUP);
    view->setObjectName(QStringLiteral("OB_PICTURE_SHOW"));
    view->setAlignment(Qt::AlignCenter);
    const QImage image = decode_picture(path);
    if (!image.isNull()) {
        view->setPixmap(QPixmap::fromImage(image));
    }
    window.OB_PICTURE_GROUP->layout()->addWidget(view);
    window.OB_PICTURE_SHOW = view;
    if (!image.isNull()) {
        fit_window(window, image.size());
    }
    window.setWindowTitle(name);
}
