// SPDX-License-Identifier: GPL-3.0-or-later
// Limits of the window's settings gadgets, shared by the window and the CLI.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Characters a text field holds: its buffer of 80 bytes less the terminator.
inline constexpr size_t kTextFieldCapacity = 79;
// Characters a path field (source and destination directory) holds.
inline constexpr size_t kPathFieldCapacity = 255;

// Number of labels of each choice or radio group that the settings files set.
inline constexpr int kPicturesChoices = 2;      // "Preview:"
inline constexpr int kScalePreviewChoices = 4;  // thumbnail "Scale:"
inline constexpr int kScaleChoices = 5;         // picture "Scale:"
inline constexpr int kScaleModeChoices = 7;     // "Scale Mode", the filters
inline constexpr int kCommentChoices = 3;       // both "Text under picture"

// True when `index` names one of `count` labels (0 to count - 1). A settings
// file may hold any number for a choice; an index for which this is false
// leaves its gadget unchanged.
bool is_valid_choice(int32_t index, int count);

// The state a check box takes from a stored number: on unless it is 0.
bool check_box_state(int32_t value);

// `text` cut to at most `capacity` characters, as a field of that capacity
// keeps it. A character is a UTF-8 sequence; a byte that does not start or
// continue a valid sequence counts as one character. A character outside the
// basic plane (a four-byte sequence) counts as two, as it does in the
// window's text fields. The cut never splits a character: one that does not
// fit whole is left out.
std::string cut_to_field_length(std::string_view text, size_t capacity);
