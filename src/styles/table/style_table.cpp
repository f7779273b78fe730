// SPDX-License-Identifier: GPL-3.0-or-later
// The table of page styles: one line per style, at its PageStyle number.
#include "styles/style.h"

#include <array>

#include "styles/classic/classic_style.h"
#include "styles/modern/modern_style.h"

namespace {

const std::array<const GalleryStyle *, 2> &table() {
    static const std::array<const GalleryStyle *, 2> styles{
        &classic_style(),  // PageStyle::kClassic
        &modern_style(),   // PageStyle::kModern
    };
    return styles;
}

}  // namespace

const GalleryStyle &page_style(PageStyle style) {
    const size_t index = static_cast<size_t>(choice_number(style));
    // Every PageStyle value has its line; a value past the table (none
    // reaches here, the edges convert numbers) falls back to the classic.
    return index < table().size() ? *table()[index] : classic_style();
}

std::span<const GalleryStyle *const> page_styles() {
    return table();
}
