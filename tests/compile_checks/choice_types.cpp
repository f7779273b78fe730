// SPDX-License-Identifier: GPL-3.0-or-later
// Uses of the cycle settings that must not compile, one per CASE; without a
// CASE the file compiles, which shows the check reaches the headers.
#include "settings/gallery_settings.h"

int main() {
    GallerySettings s;
#if CASE == 1
    s.pageStyle = 42;  // a number for a choice
#elif CASE == 2
    s.tScale = 3;
#elif CASE == 3
    s.tPageMenu = PictureText::kComment;  // another choice's value
#elif CASE == 4
    s.tScaleprv = PictureScale::kSameWidth;  // the picture's mode for the thumbnail's
#elif CASE == 5
    const int number = s.scaleMode;  // a choice read as a number without choice_number
    (void)number;
#elif CASE == 6
    return s.pageStyle == 1;  // compared with a number
#else
    s.pageStyle = PageStyle::kModern;
    s.tScale = PictureScale::kSameHeight;
    return choice_number(s.pageStyle) + filter_kind(s.scaleMode) == 1 ? 0 : 1;
#endif
    return 0;
}
