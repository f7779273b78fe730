// SPDX-License-Identifier: GPL-3.0-or-later
// Why an entry of the list got no picture: the kinds and their words.
#pragma once

// Why the worker made no picture of an entry (or no album of a folder); `none` when it made one.
enum class SkipReason {
    none,
    not_a_picture,      // no decoder reads it
    unreadable,         // it cannot be opened
    too_large,          // its pixels or memory exceed the limits
    overwrites_source,  // one of its outputs would replace a source
    path_too_long,      // its source or an output path is too long
    no_memory,          // the decode ran out of memory
    no_thumbnail,       // its thumbnail would be under one pixel
    // Folders that do not become albums:
    link_out_of_source,  // a link to a folder outside the source
    too_deep,            // more levels below the source than a run holds
    folder_changed,      // another folder stands at its path than the walk found
};

// The reason in words for a listing, e.g. "not a picture"; "" for none.
const char *skip_reason_text(SkipReason reason);
