// SPDX-License-Identifier: GPL-3.0-or-later
// A row sink that fills an RGB32 image, and the decode of a file into it.
#include "app/picture_viewer/picture_decode.h"

#include "codecs/loader.h"
#include "pixels/decode_limits.h"
#include "pixels/row_sink.h"

namespace {

// Takes the decoder's rows straight into the image the window shows: no
// whole RGB picture besides it, and no conversion on the window's thread.
class ImageRowSink : public RowSink {
  public:
    bool start(int width, int height, int channels) override {
        if (width < 1 || height < 1 || channels < 3) {
            return false;
        }
        image_ = QImage(width, height, QImage::Format_RGB32);
        channels_ = channels;
        row_ = 0;
        return !image_.isNull();
    }

    bool put_rows(const uint8_t *rows, size_t stride, int count) override {
        if (image_.isNull() || count > image_.height() - row_) {
            abort();
            return false;
        }
        for (int i = 0; i < count; ++i, ++row_) {
            put_row(rows + static_cast<size_t>(i) * stride,
                    reinterpret_cast<QRgb *>(image_.scanLine(row_)));
        }
        return true;
    }

    bool finish() override {
        if (image_.isNull() || row_ != image_.height()) {
            abort();
            return false;
        }
        return true;
    }

    void abort() override { image_ = QImage(); }

    int preferred_rows() const override { return 16; }

    QImage take() { return std::move(image_); }

  private:
    void put_row(const uint8_t *source, QRgb *target) const {
        const int width = image_.width();
        for (int x = 0; x < width; ++x, source += channels_) {
            target[x] = qRgb(source[0], source[1], source[2]);
        }
    }

    QImage image_;
    int channels_ = 3;
    int row_ = 0;
};

}  // namespace

QImage decode_picture(const std::string &path, const std::atomic<bool> *cancel) {
    const DecodeCancelScope scope(cancel);
    if (decode_cancelled()) {
        return {};
    }
    ImageRowSink sink;
    if (load_picture_rows(path.c_str(), sink, nullptr) != 0 || decode_cancelled()) {
        return {};
    }
    return sink.take();
}
