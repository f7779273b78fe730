// SPDX-License-Identifier: GPL-3.0-or-later
// Menu placement and caption parts.
#include "styles/common/page_rules.h"

// Turns the menu and caption settings into pairs of flags, which the page builders read instead of
// comparing the settings themselves.
MenuPlacement menu_placement(PageMenu menu) {
    return {menu == PageMenu::kOnTop || menu == PageMenu::kBoth,
            menu == PageMenu::kOnBottom || menu == PageMenu::kBoth};
}

CaptionParts caption_parts(PictureText mode, bool hasComment) {
    switch (mode) {
        case PictureText::kFilename:
            return {true, false};
        case PictureText::kComment:
            return {false, hasComment};
        case PictureText::kFilenameAndComment:
            break;
    }
    // Reached for kFilenameAndComment; an entry without a comment shows its name alone.
    return {true, hasComment};
}
