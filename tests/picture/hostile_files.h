// SPDX-License-Identifier: GPL-3.0-or-later
// Makers of hostile picture files: tiny files whose headers ask for huge
// memory or endless work, written by code at test time, and a folder of
// them for the benchmark.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A progressive CMYK JPEG of a few hundred bytes declaring width x height.
std::string progressive_cmyk_jpeg(int width, int height);

// A progressive greyscale JPEG declaring width x height whose data is
// `scans` DC scans without a byte of entropy data (each one is a pass over
// the whole picture for libjpeg).
std::string empty_scans_jpeg(int width, int height, int scans);

// A GIF with a screen of screen_width x screen_height and one frame of
// frame_width x frame_height at (1, 1) in pens 1 and 2 (the background is
// pen 0), written with giflib.
std::string gif_with_screen(int screen_width, int screen_height, int frame_width, int frame_height);

// A tiled RGB TIFF of width x height with tiles of tile_width x tile_height
// and no tile data written.
std::string tall_tile_tiff(int width, int height, int tile_width, int tile_height);

// An animated WebP on a canvas of canvas_width x canvas_height whose first
// frame is `frame_width` x `frame_height` lossless pixels at (x, y) of a
// colour ramp with half transparent pixels, and a second frame after it.
std::string animated_webp(int canvas_width, int canvas_height, int frame_width, int frame_height,
                          int x, int y);

// A PNG of an RGB IHDR declaring width x height and nothing after it.
std::string png_header_only(int width, int height);

// A still lossless WebP of width x height (a colour ramp).
std::string still_webp(int width, int height);

// The same still WebP with its RIFF and picture chunk sizes set to declare
// `declared` bytes of data.
std::string webp_declaring(int width, int height, uint32_t declared);

// A one-strip TIFF of width x height, `samples` 8-bit samples a pixel
// (3: RGB, 4: CMYK), compressed as JPEG (7), whose strip is `jpeg` as it
// stands (its own size may differ from the TIFF's).
std::string jpeg_in_tiff(const std::string &jpeg, int width, int height, int samples);

// A progressive RGB JPEG of a few hundred bytes declaring width x height.
std::string progressive_rgb_jpeg(int width, int height);

// An honest RGB JPEG of width x height, baseline or progressive, whose
// rows are each the same colour ramp.
std::string ramp_jpeg(int width, int height, bool progressive);

// A TIFF of width x height RGB zeros in one Deflate strip (a few hundred
// KB for tens of megapixels), with a grey ramp in its first and last rows.
std::string one_strip_tiff(int width, int height);

// A HEIF grid of columns x rows tiles of tile_size x tile_size pixels
// (even), every tile item pointing at the same coded picture, made with
// libheif's encoder (HEVC, or AV1 for an AVIF file). Empty when the
// encoder is missing.
std::string heif_grid(int columns, int rows, bool avif, int tile_size = 64);

// One file of a hostile folder: its name and bytes; a sparse size, when
// not 0, extends the file with holes to that size (taking no disk).
struct HostileFile {
    std::string name;
    std::string bytes;
    uint64_t sparse_size = 0;
};

// The kinds of hostile files, at the sizes of the attacks (near and over
// the default pixel cap); `copies` of each, numbered.
std::vector<HostileFile> hostile_folder_files(int copies);

// HEIF grids at 67 megapixels: 16384 tiles of 64 x 64 (HEIC and AVIF),
// 1089 of 248 x 248 (within the bound of items), 64 of 1024 x 1024 (a
// plain grid), and 3721 of 256 x 256 at 244 megapixels (the most items
// the cap allows); `copies` of each. Those whose encoder is missing are
// left out.
std::vector<HostileFile> heif_grid_files(int copies);

// `copies` of each of `kinds`, named "<copy>_<name>", less those without
// bytes.
std::vector<HostileFile> numbered_copies(const std::vector<HostileFile> &kinds, int copies);

// Writes `file` into `folder`. False when it cannot.
bool write_hostile_file(const std::string &folder, const HostileFile &file);
