// SPDX-License-Identifier: GPL-3.0-or-later
// The preferences file: the four page colours kept between runs.
//
// Format: twelve numbers and nothing else, each the signed 32-bit decimal
// form of an adjuster component followed by one space ("%ld "), no mark and
// no line feed: red, green, blue of the background (OB_RGB), text (OB_TRGB),
// link (OB_LRGB) and visited-link (OB_VLRGB) adjusters. Full intensity
// followed by a zero component is "-1 0 ".
//
// Applying a read record (loadCfg, at start-up after the state store has
// been restored): set the twelve components in file order with
// notifications on, then run RGB_hook, TRGB_hook, LRGB_hook and VLRGB_hook
// in that order. When the file cannot be read (nullopt) nothing changes and
// no hook runs.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "settings/color_convert.h"
#include "settings/safe_write.h"

// The name of the preferences file in the program's configuration folder.
inline constexpr const char *kPreferencesFileName = "preferences.cfg";

// The twelve components, in file order.
struct PreferencesRecord {
    AdjusterColor background;   // OB_RGB, col1
    AdjusterColor text;         // OB_TRGB, col4
    AdjusterColor link;         // OB_LRGB, col2
    AdjusterColor visitedLink;  // OB_VLRGB, col3
    bool operator==(const PreferencesRecord &) const = default;
};

// Reads the twelve components from `file`: one number scanned after the
// other across any white space. A scan that finds no number (a short file,
// letters) leaves the last number scanned in place, so that component and
// the following ones take it; before the first number that is 0. An empty
// file gives twelve zero components.
PreferencesRecord read_preferences(std::FILE *file);

// Opens `path` and reads it as read_preferences does; nullopt when it cannot
// be opened or is not a regular file.
std::optional<PreferencesRecord> read_preferences_file(const std::string &path);

// The bytes of a preferences file holding `record`.
std::string preferences_file_text(const PreferencesRecord &record);

// Writes `record` to `path` through replace_file_contents (safe_write.h): the
// old file stays whole until the new one is complete, except where only an
// in-place write is possible. Returns the outcome, with the errno of the
// step that failed.
SaveOutcome write_preferences_file(const std::string &path, const PreferencesRecord &record);
