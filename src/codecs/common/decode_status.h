// SPDX-License-Identifier: GPL-3.0-or-later
// The outcomes of one decode, shared by the decoders and the helpers they
// call (buffers, row bands).
#pragma once

enum class DecodeStatus {
    ok,              // the picture holds the RGB pixels
    bad_header,      // the header cannot be read, or its size is out of range
    no_buffer,       // the RGB buffer cannot be allocated
    bad_data,        // the pixel data is broken
    no_temp_buffer,  // a working row of the palette path cannot be allocated
    sink_refused,    // the row sink gave up; the decode was left unfinished
};
