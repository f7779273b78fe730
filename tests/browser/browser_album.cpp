// SPDX-License-Identifier: GPL-3.0-or-later
// browser_album: writes the small album the browser checks make galleries
// of: every format the loader reads, portrait and landscape, one picture
// larger than a web version, a file that is not a picture between the
// pictures and names that markup and URLs must not take at their word.
#include <gif_lib.h>
#include <tiffio.h>
#include <webp/encode.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "codecs/jpeg/jpeg_writer.h"
#include "file/file_comment.h"
#include "file/path_join.h"
#include "sample/png_picture.h"

namespace {

// An RGB picture: a gradient under a darker diagonal band and a light
// frame, so that a picture cut or stretched by a page shows at a glance.
struct Canvas {
    int width;
    int height;
    std::vector<uint8_t> rgb;
};

Canvas draw(int width, int height, int hue) {
    Canvas canvas{width, height, std::vector<uint8_t>(size_t(width) * height * 3)};
    const int frame = std::max(2, std::min(width, height) / 40);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t *p = &canvas.rgb[(size_t(y) * width + x) * 3];
            const int u = x * 255 / width;
            const int v = y * 255 / height;
            p[0] = uint8_t((u + hue) % 256);
            p[1] = uint8_t((v + hue / 2) % 256);
            p[2] = uint8_t(255 - (u + v) / 2);
            const int band = x * height / width - y;
            if (band > -height / 10 && band < height / 10) {
                p[0] /= 2, p[1] /= 2, p[2] /= 2;
            }
            if (x < frame || y < frame || x >= width - frame || y >= height - frame) {
                p[0] = p[1] = p[2] = 240;
            }
        }
    }
    return canvas;
}

bool write_png(const Canvas &canvas, const std::string &path) {
    return write_png_file(canvas.rgb.data(), canvas.width, canvas.height, path);
}

bool write_bytes(const std::string &path, const uint8_t *data, size_t size) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(data), std::streamsize(size));
    return bool(out.flush());
}

bool write_webp(const Canvas &canvas, const std::string &path) {
    uint8_t *output = nullptr;
    const size_t size = WebPEncodeRGB(canvas.rgb.data(), canvas.width, canvas.height,
                                      canvas.width * 3, 80, &output);
    const bool ok = size > 0 && write_bytes(path, output, size);
    WebPFree(output);
    return ok;
}

bool write_tiff(const Canvas &canvas, const std::string &path) {
    TIFF *tif = TIFFOpen(path.c_str(), "w");
    if (tif == nullptr) {
        return false;
    }
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(canvas.width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(canvas.height));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(16));
    bool ok = true;
    std::vector<uint8_t> row(size_t(canvas.width) * 3);
    for (int y = 0; y < canvas.height && ok; ++y) {
        std::copy_n(&canvas.rgb[size_t(y) * row.size()], row.size(), row.data());
        ok = TIFFWriteScanline(tif, row.data(), uint32_t(y), 0) == 1;
    }
    TIFFClose(tif);
    return ok;
}

// Two frames of a small square that shifts its colours, looping forever:
// the page must show it as it is, not a still of its first frame.
bool write_animated_gif(int side, const std::string &path) {
    int error = 0;
    GifFileType *gif = EGifOpenFileName(path.c_str(), false, &error);
    if (gif == nullptr) {
        return false;
    }
    GifColorType colours[4] = {{240, 240, 240}, {200, 40, 40}, {40, 120, 200}, {30, 30, 30}};
    ColorMapObject *map = GifMakeMapObject(4, colours);
    EGifSetGifVersion(gif, true);
    bool ok = EGifPutScreenDesc(gif, side, side, 2, 0, map) == GIF_OK;
    const uint8_t loop[3] = {1, 0, 0};
    ok = ok && EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_OK &&
         EGifPutExtensionBlock(gif, 3, loop) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
    std::vector<GifPixelType> line(static_cast<size_t>(side));
    for (int frame = 0; frame < 2 && ok; ++frame) {
        const uint8_t delay[4] = {0, 50, 0, 0};  // half a second
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, delay) == GIF_OK &&
             EGifPutImageDesc(gif, 0, 0, side, side, false, nullptr) == GIF_OK;
        for (int y = 0; y < side && ok; ++y) {
            for (int x = 0; x < side; ++x) {
                const bool inner =
                    x > side / 4 && x < side * 3 / 4 && y > side / 4 && y < side * 3 / 4;
                line[size_t(x)] = GifPixelType(inner ? 1 + (frame + (x + y) / 8) % 2 : 3 * frame);
            }
            ok = EGifPutLine(gif, line.data(), side) == GIF_OK;
        }
    }
    ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
    GifFreeMapObject(map);
    return ok;
}

bool write_jpeg(const Canvas &canvas, const std::string &path) {
    return write_JPEG_file(canvas.rgb.data(), path.c_str(), 90, canvas.width, canvas.height) ==
           std::nullopt;
}

bool write_text(const std::string &path) {
    const std::string text = "Notes for the album, not a picture.\n";
    return write_bytes(path, reinterpret_cast<const uint8_t *>(text.data()), text.size());
}

enum class Kind { jpeg, png, webp, tiff, gif, text };

struct AlbumFile {
    const char *name;
    Kind kind;
    int width;
    int height;
    const char *comment;
};

// In listing order. The hostile names carry what markup, URLs and file
// URLs give a meaning to (<, &, ", ', #, ?, %, a space, a leading dash)
// and a Latin-1 byte that is not UTF-8.
const AlbumFile kAlbum[] = {
    {"a landscape.jpg", Kind::jpeg, 800, 500, "Wide & low"},
    {"b portrait.png", Kind::png, 360, 640, ""},
    {"c notes.jpg", Kind::text, 0, 0, ""},
    {"d big.jpg", Kind::jpeg, 3200, 2000, "Larger than a screen"},
    {"e loop.gif", Kind::gif, 96, 96, ""},
    {"f still.webp", Kind::webp, 640, 480, ""},
    {"g scan.tif", Kind::tiff, 500, 700, "A TIFF no browser shows"},
    {"h <b>&\"it's\" #1?%41.jpg", Kind::jpeg, 400, 300, "<script>alert(1)</script>"},
    {"i caf\xe9.png", Kind::png, 300, 300, ""},
    {"-j tall.jpg", Kind::jpeg, 200, 1200, ""},
};

bool write_file(const AlbumFile &file, const std::string &path) {
    switch (file.kind) {
        case Kind::jpeg:
            return write_jpeg(draw(file.width, file.height, 20), path);
        case Kind::png:
            return write_png(draw(file.width, file.height, 90), path);
        case Kind::webp:
            return write_webp(draw(file.width, file.height, 160), path);
        case Kind::tiff:
            return write_tiff(draw(file.width, file.height, 210), path);
        case Kind::gif:
            return write_animated_gif(file.width, path);
        case Kind::text:
            return write_text(path);
    }
    return false;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: browser_album DIR\n");
        return 2;
    }
    const std::string directory = argv[1];
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    int failures = 0;
    for (const AlbumFile &file : kAlbum) {
        const std::string path = AddPart(directory, file.name);
        if (!write_file(file, path)) {
            std::fprintf(stderr, "browser_album: cannot write %s\n", path.c_str());
            ++failures;
            continue;
        }
        // As a camera or a download leaves them (giflib makes its files
        // private to their owner).
        std::filesystem::permissions(path, std::filesystem::perms(0644), error);
        if (file.comment[0] != '\0') {
            // Quietly refused where the file system has no extended
            // attributes; the pages then show names only.
            write_file_comment(path, file.comment);
        }
    }
    return failures == 0 ? 0 : 1;
}
