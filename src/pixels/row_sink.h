// SPDX-License-Identifier: GPL-3.0-or-later
// The row sink: where a decoder hands a picture's rows, top to bottom, as it
// decodes them, so that whoever consumes them need not hold the picture.
#pragma once

#include <cstddef>
#include <cstdint>

// Takes one picture's rows in order. The producer calls start once, then
// put_rows until every row is handed, then finish; or abort at any point
// when it fails, after which the sink produces nothing. A call that
// returns false means the sink has given up (memory, a size out of range,
// more or fewer rows than declared, a refusal further down): it takes
// nothing more, and the producer may stop feeding it. abort is always safe
// to call, also more than once.
class RowSink {
  public:
    virtual ~RowSink() = default;

    // The picture to come: width x height pixels of `channels` 8-bit
    // samples. Returns false when the sink cannot take such a picture.
    virtual bool start(int width, int height, int channels) = 0;

    // The next `count` rows, width x channels bytes each, the first at
    // `rows` and each `stride` bytes after the one before; the bytes need
    // not outlive the call. Returns false when the sink has given up.
    virtual bool put_rows(const uint8_t *rows, size_t stride, int count) = 0;

    // Every row has been handed. Returns false when the sink has given up or
    // fewer rows came than start declared (it then produces nothing).
    virtual bool finish() = 0;

    // The producer failed: whatever the sink holds is dropped, and it
    // produces nothing.
    virtual void abort() = 0;

    // How many rows a put_rows call had best hand at once, known after
    // start: a sink that works on blocks of rows takes a whole block from
    // the producer's buffer without gathering it first. Any count works.
    virtual int preferred_rows() const { return 1; }
};
