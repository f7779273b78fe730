// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a drawn RGB picture as a PNG file, for the programs that make
// sample and check albums.
#pragma once

#include <cstdint>
#include <string>

// Writes `width` by `height` pixels of 8-bit RGB, rows top down with no
// padding, to a new PNG file at `path`. Returns false when the file cannot
// be made, encoded or closed whole.
bool write_png_file(const uint8_t *rgb, int width, int height, const std::string &path);
