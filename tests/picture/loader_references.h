// SPDX-License-Identifier: GPL-3.0-or-later
// Reference decodes for the loader tests: each format read with its own
// library in the plainest way, and the expected RGB worked out here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
};

// The PNG's raw samples (no libpng transforms), turned into RGB by the
// format's own rules: palette entries (black beyond the palette), grey scaled
// to 0..255, 16-bit samples by their top byte, alpha left out.
bool reference_png(const std::string &path, RgbImage *image);

// libjpeg's default RGB decode, without any EXIF turn. Fails for CMYK.
bool reference_jpeg(const std::string &path, RgbImage *image);

// A binary PPM (P6) or PGM (P5) of 8-bit samples, or a PBM (P4), as RGB.
bool reference_pnm(const std::string &path, RgbImage *image);

// giflib's gif2rgb dump (the picture's screen as interleaved RGB).
bool reference_raw_rgb(const std::string &path, int width, int height, RgbImage *image);

// libwebp's own RGB decode (still pictures only).
bool reference_webp(const std::string &path, RgbImage *image);

// libtiff's TIFFReadRGBAImageOriented, top-left origin, alpha left out.
bool reference_tiff(const std::string &path, RgbImage *image);

// libheif's decode of the primary picture with its default transformations.
bool reference_heif(const std::string &path, RgbImage *image);

// The picture as EXIF orientation `orientation` asks to show it, computed
// pixel by pixel from where each upright pixel is stored.
RgbImage turned_upright(const RgbImage &stored, int orientation);
