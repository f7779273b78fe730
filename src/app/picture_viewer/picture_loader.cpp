// SPDX-License-Identifier: GPL-3.0-or-later
// Queuing a decode on the loader's thread and handing the newest result to the window's thread.
#include "app/picture_viewer/picture_loader.h"

#include <QMetaObject>

#include "app/picture_viewer/picture_decode.h"

PictureLoader::PictureLoader(QObject *parent) : QObject(parent) {
    pool_.setMaxThreadCount(1);
}

PictureLoader::~PictureLoader() {
    if (cancelCurrent_) {
        *cancelCurrent_ = true;
    }
    pool_.waitForDone();
}

void PictureLoader::request(const std::string &path, const QString &name) {
    if (cancelCurrent_) {
        *cancelCurrent_ = true;  // its result would be dropped: stop it
    }
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    cancelCurrent_ = cancel;
    const uint64_t serial = ++serial_;
    // The loader waits for its thread before it goes, and a queued call to
    // an object that is gone is dropped: `this` is safe in both.
    pool_.start([this, serial, path, name, cancel] {
        QImage image = decode_picture(path, cancel.get());
        if (*cancel) {
            return;  // dropped here, not on the window's thread
        }
        QMetaObject::invokeMethod(
            this,
            [this, serial, image = std::move(image), name]() mutable {
                take(serial, std::move(image), name);
            },
            Qt::QueuedConnection);
    });
    if (!busy_) {
        busy_ = true;
        emit busyChanged(true);
    }
}

void PictureLoader::take(uint64_t serial, QImage image, const QString &name) {
    if (serial != serial_) {
        return;  // an older request's result: a newer one is on its way
    }
    busy_ = false;
    emit busyChanged(false);
    emit decoded(image, name);
}
