// SPDX-License-Identifier: GPL-3.0-or-later
// giflib over a stdio stream, shared by the GIF decoder and the check for
// animated GIF files.
#pragma once

#include <gif_lib.h>

#include <memory>

struct GifCloser {
    void operator()(GifFileType *gif) const { DGifCloseFile(gif, nullptr); }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

// giflib's input function for a GIF opened with DGifOpen on a FILE *: takes
// up to `length` bytes into `bytes`; returns how many it read.
int read_gif_bytes(GifFileType *gif, GifByteType *bytes, int length);

// Reads past the compressed data of the image whose descriptor was just
// read. False on error.
bool skip_gif_frame_data(GifFileType *gif);
