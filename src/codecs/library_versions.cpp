// SPDX-License-Identifier: GPL-3.0-or-later
// The picture libraries' versions, asked of the libraries where they can
// say it at run time, else as they were when the program was built.
#include "codecs/library_versions.h"

#include <cstddef>
#include <cstdio>
#include <string_view>

// After <cstdio>, which jpeglib.h needs.
#include <gif_lib.h>
#include <jpeglib.h>
#include <libheif/heif.h>
#include <png.h>
#include <tiffio.h>
#include <webp/decode.h>

namespace {

// The first line of `text`: libtiff's version text runs over several.
std::string first_line(const char *text) {
    if (text == nullptr) {
        return "?";
    }
    const std::string_view all(text);
    return std::string(all.substr(0, all.find('\n')));
}

}  // namespace

std::string picture_library_versions() {
    std::string line = "jpeg-turbo " + std::to_string(LIBJPEG_TURBO_VERSION_NUMBER);
    line += " png " + std::to_string(png_access_version_number());
    line += " gif " + std::to_string(GIFLIB_MAJOR) + "." + std::to_string(GIFLIB_MINOR) + "." +
            std::to_string(GIFLIB_RELEASE);
    line += " webp " + std::to_string(WebPGetDecoderVersion());
    line += " tiff " + first_line(TIFFGetVersion());
    line += " heif " + first_line(heif_get_version());
    return line;
}
