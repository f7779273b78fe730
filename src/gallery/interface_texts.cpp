// SPDX-License-Identifier: GPL-3.0-or-later
// The built-in English interface texts and the table the program reads.
#include "gallery/interface_texts.h"

// Expands the text list into the English table and keeps a second, replaceable table of pointers
// that lookups read by string ID. Resetting copies the English pointers back; installing a text
// swaps one pointer.
const std::array<const char *, kAppStringCount> AppStrings = {
#define TESSARINE_TEXT_ENGLISH(name, id, english) english,
    TESSARINE_INTERFACE_TEXTS(TESSARINE_TEXT_ENGLISH)
#undef TESSARINE_TEXT_ENGLISH
};

std::array<const char *, kAppStringCount> localeptr = AppStrings;

const char *interface_text(Text text) {
    return localeptr[text_index(text)];
}

void reset_interface_texts() {
    localeptr = AppStrings;
}

void set_interface_text(Text text, const char *shown) {
    if (shown == nullptr) {
        return;
    }
    localeptr[text_index(text)] = shown;
}
