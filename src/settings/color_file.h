// SPDX-License-Identifier: GPL-3.0-or-later
// The colour file: the four page colours as twelve adjuster components.
//
// Format: the line "TESSARINE_COLORS", then red, green and blue of the
// background (OB_RGB), text (OB_TRGB), link (OB_LRGB) and visited-link
// (OB_VLRGB) adjusters, one signed 32-bit decimal number a line, every line
// ended by a single line feed. The same twelve lines are lines 8 to 19 of a
// project file.
//
// Applying a read record (loadColors): for each present component, in file
// order, set that component of its adjuster with notifications on, so the
// adjuster's own notification refreshes its hex field; an absent component
// leaves its adjuster's component as it is. The loader runs no colour hook
// itself.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "settings/safe_write.h"

// The first line of a colour file, compared byte for byte.
inline constexpr const char *kColorFileMark = "TESSARINE_COLORS";

// One adjuster's components as a file holds them; each absent when its
// line was empty or missing.
struct OptionalAdjusterColor {
    std::optional<uint32_t> red;
    std::optional<uint32_t> green;
    std::optional<uint32_t> blue;
    bool operator==(const OptionalAdjusterColor &) const = default;
};

// The twelve colour lines, in file order.
struct ColorRecord {
    OptionalAdjusterColor background;   // OB_RGB, col1
    OptionalAdjusterColor text;         // OB_TRGB, col4
    OptionalAdjusterColor link;         // OB_LRGB, col2
    OptionalAdjusterColor visitedLink;  // OB_VLRGB, col3
    bool operator==(const ColorRecord &) const = default;
};

// Reads the twelve component lines from the current position of `file`
// (shared with the project file): a number line gives its leading number's
// 32 bits (a line without digits gives 0); an empty line or the end of the
// file leaves that component absent.
ColorRecord read_color_lines(std::FILE *file);

// Appends the twelve component lines; an absent component is an empty line.
void append_color_lines(std::string &out, const ColorRecord &colors);

// Reads a colour file from `file`, positioned at its start: nullopt when its
// first line is not exactly the mark (a carriage return before the line feed
// counts as a difference).
std::optional<ColorRecord> read_colors(std::FILE *file);

// Opens `path` and reads it as read_colors does; nullopt also when it cannot
// be opened.
std::optional<ColorRecord> read_color_file(const std::string &path);

// The bytes of a colour file holding `colors`.
std::string color_file_text(const ColorRecord &colors);

// Writes `colors` to `path` through replace_file_contents (safe_write.h): the
// old file stays whole until the new one is complete, except where only an
// in-place write is possible. Returns the outcome, with the errno of the
// step that failed.
SaveOutcome write_color_file(const std::string &path, const ColorRecord &colors);
