// The table of interface texts: every label and message by its string ID.
#pragma once

#include <array>

// Number of built-in texts; string IDs run from 0 to kAppStringCount - 1.
inline constexpr int kAppStringCount = 87;

// The built-in English texts. A centred label begins with "\033c".
extern const std::array<const char *, kAppStringCount> AppStrings;

// The texts the program shows: a translation where one was installed,
// otherwise the entry of AppStrings. Filled at start-up, read-only after.
extern std::array<const char *, kAppStringCount> localeptr;

// Points every entry of localeptr back at AppStrings.
void reset_interface_texts();

// Makes entry `id` show `text` (which must outlive the program's use of it).
// Out-of-range IDs are ignored.
void set_interface_text(int id, const char *text);

// String IDs the core refers to by name.
enum InterfaceTextId : int {
    MSG_CANNOT_WRITE_DESTINATION = 46,
    MSG_CANNOT_FIND_SOURCE = 47,
    MSG_CANNOT_ALLOCATE_MEMORY = 49,
    MSG_CANNOT_CREATE_FILE = 52,
    MSG_COULD_NOT_LOCK = 53,
    MSG_NO_PICTURE_DIR = 54,
    MSG_NO_PREVIEW_DIR = 55,
    MSG_NO_HTML_NAME = 56,
    MSG_NO_DESTINATION = 57,
    MSG_NO_SOURCE = 58,
    TEXT_FAST_THUMBNAILS = 86,
};
