// SPDX-License-Identifier: GPL-3.0-or-later
// Makers of pictures with metadata, written by code at test time: colour
// profiles, raw EXIF blocks, and JPEG, PNG, WebP and TIFF files holding
// them as each container stores them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// A well-formed ICC profile of `size` bytes (at least 160) whose data
// colour space is `space` ("RGB ", "GRAY", "CMYK"), with one tag over the
// rest of it, filled with a pattern so that a misplaced byte shows.
Bytes icc_profile(const char *space, size_t size);

// One IFD entry of a hand-made TIFF block: the value bytes are given as
// the entry stores them (in the block's byte order).
struct RawEntry {
    uint16_t tag;
    uint16_t type;
    uint32_t count;
    Bytes value;
};

// A raw EXIF block (TIFF header first) in big-endian order with IFD0's
// entries and, when `exif` is not empty, an EXIF IFD with those entries.
// Built byte by byte, so that broken values can be written.
Bytes big_endian_exif(const std::vector<RawEntry> &ifd0, const std::vector<RawEntry> &exif);

// Big-endian value bytes for RawEntry.
Bytes be_ascii(const std::string &text);  // with its NUL
Bytes be_short(uint16_t value);
Bytes be_rational(uint32_t numerator, uint32_t denominator);

// An APP marker's payload for a JPEG; `marker` is 1 for APP1, 2 for APP2.
struct JpegMarker {
    int marker;
    Bytes payload;
};

// The APP1 payload of `exif` ("Exif\0\0" first).
JpegMarker exif_marker(const Bytes &exif);

// The APP2 chunks of `profile` split into `chunks` parts, numbered from 1
// of `chunks`, in order.
std::vector<JpegMarker> icc_markers(const Bytes &profile, int chunks);

// A small baseline JPEG (16 x 8) with `markers` written after its JFIF
// header, in the order given.
Bytes jpeg_with_markers(const std::vector<JpegMarker> &markers);

// A small RGB PNG with an iCCP chunk of `profile` and an eXIf chunk of
// `exif` (each left out when empty), both before the pixel data.
Bytes png_with_metadata(const Bytes &profile, const Bytes &exif);

// An extended WebP (VP8X with the ICC and EXIF flags for the chunks given)
// of a small lossless picture, its ICCP chunk before the picture and its
// EXIF chunk after it. `flags_match` false leaves the flags clear.
Bytes webp_with_metadata(const Bytes &profile, const Bytes &exif, bool flags_match = true);

// A small RGB TIFF with Make, Model and DateTime tags, an Orientation tag
// of `orientation` and an ICC profile tag of `profile` (left out when
// empty).
Bytes tiff_with_metadata(const Bytes &profile, const std::string &make, const std::string &model,
                         const std::string &date_time, int orientation);

// A small RGB TIFF with Make and Model tags and an EXIF directory holding
// DateTimeOriginal, ExposureTime, FNumber, ISOSpeedRatings, FocalLength
// and LensModel, as a camera's raw TIFF stores them.
Bytes tiff_with_exif_directory(const std::string &make, const std::string &model,
                               const std::string &taken, double seconds, double aperture,
                               uint16_t iso, double focal, const std::string &lens);
