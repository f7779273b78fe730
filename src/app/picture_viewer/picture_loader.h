// SPDX-License-Identifier: GPL-3.0-or-later
// The picture window's decodes on a thread of their own, the newest request winning.
#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

// Decodes one picture at a time on its own thread, so that no picture
// stalls the window. A new request stops the one before it (its decode
// ends early and its result is dropped), so quick moves through a list
// end on the picture last asked for.
class PictureLoader : public QObject {
    Q_OBJECT
  public:
    explicit PictureLoader(QObject *parent = nullptr);
    // Stops the decode in hand and waits for its thread.
    ~PictureLoader() override;

    // Starts decoding the file at `path` (its bytes); `decoded` follows with `name` unless another
    // request comes first.
    void request(const std::string &path, const QString &name);
    // True from a request until its result (or that of a newer one) is in.
    bool isBusy() const { return busy_; }

  signals:
    // The picture of the newest request: a null image when it cannot be
    // decoded.
    void decoded(const QImage &image, const QString &name);
    // isBusy() changed.
    void busyChanged(bool busy);

  private:
    void take(uint64_t serial, QImage image, const QString &name);

    // One thread: a second whole-size decode would only double the memory
    // while its result is dropped anyway.
    QThreadPool pool_;
    std::shared_ptr<std::atomic<bool>> cancelCurrent_;
    uint64_t serial_ = 0;
    bool busy_ = false;
};
