// SPDX-License-Identifier: GPL-3.0-or-later
// The table of interface texts: every label and message by its name.
#pragma once

#include <array>
#include <cstddef>

#include "gallery/interface_text_list.h"

// An interface text by name; its value is the text's string ID. An
// enum class, so that a bare number never stands for a text.
enum class Text : int {
#define TESSARINE_TEXT_ID(name, id, english) name = id,
    TESSARINE_INTERFACE_TEXTS(TESSARINE_TEXT_ID)
#undef TESSARINE_TEXT_ID
};

// Number of built-in texts; string IDs run from 0 to kAppStringCount - 1.
inline constexpr int kAppStringCount = 0
#define TESSARINE_TEXT_COUNT(name, id, english) +1
    TESSARINE_INTERFACE_TEXTS(TESSARINE_TEXT_COUNT)
#undef TESSARINE_TEXT_COUNT
    ;

// Every text, in string ID order: for walks over the whole table.
inline constexpr std::array<Text, kAppStringCount> kAllTexts = {
#define TESSARINE_TEXT_NAME(name, id, english) Text::name,
    TESSARINE_INTERFACE_TEXTS(TESSARINE_TEXT_NAME)
#undef TESSARINE_TEXT_NAME
};

// The string ID of `text`: its index in AppStrings and localeptr.
constexpr std::size_t text_index(Text text) {
    return static_cast<std::size_t>(text);
}

namespace interface_texts_detail {
// True when every text of the list sits at the index of its ID: a gap or
// a repeated ID in the list would shift every later text's translation.
consteval bool ids_follow_their_places() {
    for (std::size_t place = 0; place < kAllTexts.size(); ++place) {
        if (text_index(kAllTexts[place]) != place) {
            return false;
        }
    }
    return true;
}
}  // namespace interface_texts_detail
static_assert(interface_texts_detail::ids_follow_their_places(),
              "the interface text list must give IDs 0, 1, 2, ... in order");

// The built-in English texts, by string ID.
extern const std::array<const char *, kAppStringCount> AppStrings;

// The texts the program shows: a translation where one was installed,
// otherwise the entry of AppStrings. Filled at start-up, read-only after.
extern std::array<const char *, kAppStringCount> localeptr;

// The text the program shows for `text` (its entry of localeptr).
const char *interface_text(Text text);

// Points every entry of localeptr back at AppStrings.
void reset_interface_texts();

// Makes `text` show `shown` (which must outlive the program's use of it).
// A null `shown` is ignored.
void set_interface_text(Text text, const char *shown);
