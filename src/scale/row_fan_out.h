// SPDX-License-Identifier: GPL-3.0-or-later
// A row sink that hands one row stream to several sinks at once, so that a
// single decode feeds the thumbnail and the re-encoded picture together.
#pragma once

#include <vector>

#include "pixels/row_sink.h"

class RowFanOut final : public RowSink {
  public:
    // Feeds `sinks` (not owned; null entries are skipped). A sink that gives
    // up is fed no more, and the others go on; each sink's own state tells
    // what it produced.
    explicit RowFanOut(std::vector<RowSink *> sinks);

    // Each returns true while at least one sink still takes rows (finish:
    // when at least one finished), so a producer stops only when nobody
    // listens any more.
    bool start(int width, int height, int channels) override;
    bool put_rows(const uint8_t *rows, size_t stride, int count) override;
    bool finish() override;
    // Aborts every sink.
    void abort() override;
    // The most that any sink still fed prefers.
    int preferred_rows() const override;

  private:
    struct Branch {
        RowSink *sink;
        bool live;
    };
    bool any_live() const;

    std::vector<Branch> branches_;
};
