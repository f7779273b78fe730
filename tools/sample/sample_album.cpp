// SPDX-License-Identifier: GPL-3.0-or-later
// tessarine-sample: draws a small album of pictures (gradients and shapes
// in a few sizes, JPEG and PNG) for trying the program and for benchmarks.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "codecs/jpeg/jpeg_writer.h"
#include "file/file_comment.h"
#include "file/path_join.h"
#include "sample/png_picture.h"

namespace {

// An RGB drawing surface.
struct Canvas {
    int width;
    int height;
    // Packed rows, top down, three bytes a pixel and no padding: the layout write_png_file asks
    // for. Both sizes must stay as built, since set() and the writers index the buffer by them.
    std::vector<uint8_t> rgb;
    Canvas(int w, int h) : width(w), height(h), rgb(static_cast<size_t>(w) * h * 3) {}
    // The caller keeps x and y inside the canvas, as nothing is checked here, and a colour outside
    // 0 to 255 would wrap to its low eight bits. The row offset is widened to size_t before the
    // multiplication, so it cannot overflow int. On a canvas 640 wide, pixel (2, 1) starts at byte
    // (640 + 2) * 3 = 1926.
    void set(int x, int y, int r, int g, int b) {
        uint8_t *p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        p[0] = static_cast<uint8_t>(r);
        p[1] = static_cast<uint8_t>(g);
        p[2] = static_cast<uint8_t>(b);
    }
};

// Background gradient of one of four kinds, then a shape on top.
Canvas draw(int style, int width, int height) {
    Canvas canvas(width, height);
    const double cx = width * 0.6;
    const double cy = height * 0.45;
    // Taking the shorter side keeps the circle inside wide and tall pictures alike: 640 by 480
    // gives centre (384, 216) and radius 120.
    const double radius = std::min(width, height) * 0.25;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double u = static_cast<double>(x) / width;
            const double v = static_cast<double>(y) / height;
            const double d = std::hypot(x - cx, y - cy);
            int r = 0;
            int g = 0;
            int b = 0;
            // Larger styles wrap round, so the numbered pictures of --count go through the four
            // kinds in turn.
            switch (style % 4) {
                case 0:  // evening sky with a sun
                    r = static_cast<int>(255 * (1 - v * 0.6));
                    g = static_cast<int>(120 + 100 * v * u);
                    b = static_cast<int>(60 + 180 * v);
                    if (d < radius) {
                        r = 255, g = 230, b = 90;
                    }
                    break;
                case 1:  // radial glow with a frame
                    // Red reaches 0 at three radii from the centre and is held there, because a
                    // negative value would wrap to a bright one in set().
                    r = static_cast<int>(std::max(0.0, 255 - d * 255 / (radius * 3)));
                    g = static_cast<int>(80 + 120 * u);
                    b = 160;
                    // Two bars that cross the whole picture. Both comparisons are strict, so a bar
                    // is 11 pixels thick: columns 61 to 71 when the width is 480.
                    if ((x > width / 8 && x < width / 8 + 12) ||
                        (y > height / 8 && y < height / 8 + 12)) {
                        r = g = b = 250;
                    }
                    break;
                case 2:  // diagonal stripes with a triangle
                    r = ((x + y) / 24) % 2 ? 40 : 200;
                    g = static_cast<int>(255 * u);
                    b = static_cast<int>(255 * (1 - u));
                    // The tip is at the middle and each row down adds a pixel on either side. At
                    // 800 by 450 the last row, 449, darkens columns less than 224 away from 400.
                    if (y > height / 2 && std::abs(x - width / 2) < (y - height / 2)) {
                        r = 20, g = 20, b = 20;
                    }
                    break;
                default:  // tiles under a soft gradient
                    r = ((x / 32 + y / 32) % 2 ? 220 : 90);
                    // Derived from the tile's red, so the tiles stay visible while green sinks
                    // towards half of it at the bottom.
                    g = static_cast<int>(r * (1 - v * 0.5));
                    b = static_cast<int>(255 * v);
                    if (std::abs(d - radius) < 6) {
                        r = 0, g = 0, b = 0;
                    }
            }
            canvas.set(x, y, r, g, b);
        }
    }
    return canvas;
}

bool write_picture(const Canvas &canvas, const std::string &path) {
    // The size test comes first because size() - 4 would wrap round on a shorter path. The match
    // is case-sensitive, and other names become JPEGs.
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".png") == 0) {
        return write_png_file(canvas.rgb.data(), canvas.width, canvas.height, path);
    }
    return write_JPEG_file(canvas.rgb.data(), path.c_str(), 90, canvas.width, canvas.height) ==
           std::nullopt;
}

struct SamplePicture {
    const char *name;
    int width;
    int height;
    int style;
    // Empty when the picture gets no comment; main then skips write_file_comment.
    const char *comment;
};

// The album: names with a space, an ampersand and non-ASCII letters on
// purpose, so the pages show how such names come out.
const SamplePicture kAlbum[] = {
    {"evening sky.jpg", 640, 480, 0, "Sunset over the bay"},
    {"harbour.png", 480, 640, 1, "Boats & ropes"},
    {"stripes 01.jpg", 800, 450, 2, "Diagonal stripes"},
    {"tiles.png", 300, 300, 3, ""},
    {"Wide field.jpg", 1024, 384, 0, "A very wide view"},
    {"tower.png", 200, 600, 2, "Tall and narrow"},
    {"Caf\xc3\xa9 terrace.jpg", 720, 540, 3, "Caf\xc3\xa9 au lait"},
    {"glow.jpg", 500, 500, 1, ""},
};

int usage() {
    std::fprintf(stderr,
                 "usage: tessarine-sample DIR\n"
                 "       tessarine-sample --count N --size WxH DIR   (N numbered JPEGs)\n");
    return 2;
}

}  // namespace

int main(int argc, char **argv) {
    int count = 0;
    int width = 0;
    int height = 0;
    std::string directory;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // An option without its value, or a size that does not parse, falls through to the last
        // branch, since its leading dash keeps it from being taken as the directory. A second
        // directory ends there too.
        if (argument == "--count" && i + 1 < argc) {
            count = std::atoi(argv[++i]);
        } else if (argument == "--size" && i + 1 < argc &&
                   std::sscanf(argv[++i], "%dx%d", &width, &height) == 2) {
        } else if (directory.empty() && argument[0] != '-') {
            directory = argument;
        } else {
            return usage();
        }
    }
    // The size matters only with a count; the album brings its own sizes.
    if (directory.empty() || (count > 0 && (width < 1 || height < 1))) {
        return usage();
    }
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    int failures = 0;
    if (count > 0) {
        for (int i = 0; i < count; ++i) {
            char name[32];
            // Four digits are a minimum: picture 10000 becomes bench_10000.jpg. Even the largest
            // int needs only 21 bytes with the terminator.
            std::snprintf(name, sizeof name, "bench_%04d.jpg", i + 1);
            failures += !write_picture(draw(i, width, height), AddPart(directory, name));
        }
    } else {
        for (const SamplePicture &picture : kAlbum) {
            const std::string path = AddPart(directory, picture.name);
            failures += !write_picture(draw(picture.style, picture.width, picture.height), path);
            if (picture.comment[0] != '\0') {
                write_file_comment(path, picture.comment);
            }
        }
    }
    if (failures > 0) {
        std::fprintf(stderr, "tessarine-sample: %d pictures could not be written\n", failures);
        return 1;
    }
    return 0;
}
