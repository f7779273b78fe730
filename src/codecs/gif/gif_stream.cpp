// SPDX-License-Identifier: GPL-3.0-or-later
// Reading GIF records from a stdio stream.
#include "codecs/gif/gif_stream.h"

#include <cstdio>

// giflib keeps DGifOpen's first argument in UserData, so the cast holds only for handles opened on
// a FILE *.
int read_gif_bytes(GifFileType *gif, GifByteType *bytes, int length) {
    return static_cast<int>(
        std::fread(bytes, 1, static_cast<size_t>(length), static_cast<FILE *>(gif->UserData)));
}

bool skip_gif_frame_data(GifFileType *gif) {
    int codeSize = 0;
    GifByteType *block = nullptr;
    if (DGifGetCode(gif, &codeSize, &block) == GIF_ERROR) {
        return false;
    }
    // giflib nulls the block at the data's terminator, which leaves the stream at the next record.
    while (block != nullptr) {
        if (DGifGetCodeNext(gif, &block) == GIF_ERROR) {
            return false;
        }
    }
    return true;
}
