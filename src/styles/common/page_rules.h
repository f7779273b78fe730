// SPDX-License-Identifier: GPL-3.0-or-later
// The rules every style's pages follow the same way: where the menus go and
// what a caption shows. Each page of each style asks these, so that one
// rule cannot drift between the pages.
#pragma once

#include "settings/gallery_settings.h"

// Where a page puts its navigation (page links on index pages, the
// neighbour links on picture pages): on top, at the bottom, or both.
struct MenuPlacement {
    bool top = false;
    bool bottom = false;
};
MenuPlacement menu_placement(PageMenu menu);

// What a caption shows of an entry by `mode`: its name, its comment (never
// an empty one: `hasComment` tells whether it has one), both, or nothing
// (the comment alone of an entry without one).
struct CaptionParts {
    bool name = false;
    bool comment = false;
};
CaptionParts caption_parts(PictureText mode, bool hasComment);
