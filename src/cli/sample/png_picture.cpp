// A plain RGB PNG writer over libpng.
#include "cli/sample/png_picture.h"

#include <png.h>

#include <cstdio>

#include "file/regular_file.h"

// Writes rows of packed 8-bit RGB, top to bottom, through libpng into a file it creates or
// truncates. libpng reports an error by jumping back to the setjmp, which then takes the else
// branch, so the structs are destroyed and the file closed on success and failure alike.
bool write_png_file(const uint8_t *rgb, int width, int height, const std::string &path) {
    FileStream file(std::fopen(path.c_str(), "wb"));
    if (file == nullptr) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // A null png leaves info null as well, so this one test covers both allocations.
    bool ok = info != nullptr;
    if (ok && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file.get());
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y) {
            // The cast makes the offset a size_t product, not an int one; at width 100, row 2
            // starts at byte 600.
            png_write_row(png, &rgb[static_cast<size_t>(y) * width * 3]);
        }
        png_write_end(png, nullptr);
    } else {
        ok = false;
    }
    png_destroy_write_struct(&png, &info);
    // A full disc may only show when the last buffered bytes go out.
    return std::fclose(file.release()) == 0 && ok;
}
