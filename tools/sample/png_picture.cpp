// SPDX-License-Identifier: GPL-3.0-or-later
// A plain RGB PNG writer over libpng.
#include "sample/png_picture.h"

#include <png.h>

#include <cstdio>

#include "file/regular_file.h"

namespace {

void put_rows(png_structp png, const uint8_t *rgb, int width, int height) {
    for (int y = 0; y < height; ++y) {
        png_write_row(png, &rgb[static_cast<size_t>(y) * width * 3]);
    }
}

// libpng reports a failure by a long jump back here. Nothing this frame
// keeps changes after the setjmp, so no local can be clobbered by it.
bool write_picture(png_structp png, png_infop info, std::FILE *file, const uint8_t *rgb, int width,
                   int height) {
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    put_rows(png, rgb, width, height);
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

bool write_png_file(const uint8_t *rgb, int width, int height, const std::string &path) {
    FileStream file(std::fopen(path.c_str(), "wb"));
    if (file == nullptr) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    const bool ok = info != nullptr && write_picture(png, info, file.get(), rgb, width, height);
    png_destroy_write_struct(&png, &info);
    // A full disc may only show when the last buffered bytes go out.
    return std::fclose(file.release()) == 0 && ok;
}
