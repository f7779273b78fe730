// SPDX-License-Identifier: GPL-3.0-or-later
// A row sink that collects the rows it is handed into a whole Picture.
#pragma once

#include "pixels/picture.h"
#include "pixels/row_sink.h"

class PictureSink final : public RowSink {
  public:
    // Allocates the picture; false when new_picture fails.
    bool start(int width, int height, int channels) override;
    // Copies the rows in; false before start, after a failure or beyond the
    // declared height (the rows collected so far are then dropped).
    bool put_rows(const uint8_t *rows, size_t stride, int count) override;
    // Succeeds when every declared row came; otherwise drops them.
    bool finish() override;
    void abort() override;

    // Moves the collected picture into `destination` (whose pixels are
    // freed first). Returns false, leaving `destination` as it was, unless
    // finish succeeded and the picture was not taken yet.
    bool take_picture(Picture *destination);

  private:
    bool fail();

    Picture picture_;
    int rowsCollected_ = 0;
    bool collecting_ = false;
    bool complete_ = false;
};
