// SPDX-License-Identifier: GPL-3.0-or-later
// The words for why an entry got no picture.
#include "gallery/plan/skip_reason.h"

// Maps each reason to a string literal, so the pointer stays valid for the whole program and is
// never freed by the caller.
const char *skip_reason_text(SkipReason reason) {
    // There is no default case, so a compiler that checks switches over enums can warn when a new
    // reason has no words.
    switch (reason) {
        case SkipReason::none:
            return "";
        case SkipReason::not_a_picture:
            return "not a picture";
        case SkipReason::unreadable:
            return "unreadable";
        case SkipReason::too_large:
            return "too large";
        case SkipReason::overwrites_source:
            return "would overwrite a source";
        case SkipReason::path_too_long:
            return "path too long";
        case SkipReason::no_memory:
            return "out of memory";
        case SkipReason::no_thumbnail:
            return "thumbnail under one pixel";
        case SkipReason::link_out_of_source:
            return "a link out of the source, not followed";
        case SkipReason::too_deep:
            return "too deep below the source";
        case SkipReason::folder_changed:
            return "replaced since the source was walked, not read";
    }
    // Reached only by a value that matches no enumerator; the result is then still a non-null
    // string, fit for a %s.
    return "";
}
