// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the main window into the settings snapshot of one generation.
#pragma once

#include <type_traits>

#include "settings/gallery_settings.h"

class MainWindow;
class QProgressBar;

// The value of a cycle setting that its gadget's label `index` (the
// choice's current index, the radio group's active entry) stands for. The
// gadgets hold exactly the labels of their setting, so the index is the
// value's number; an index past the labels (a choice with none current
// gives -1) is carried as it is, and the readers of the setting treat it as
// they treat any number they do not name.
template <typename Choice>
requires std::is_enum_v<Choice>
constexpr Choice gadget_choice(int index) {
    return static_cast<Choice>(index);
}

// Resets `gauge`, then fills `settings` from the gadgets of `window`:
// choices by index, owned copies of the texts, numbers read as leading
// decimals. Sizes of 0 or less become 10; "Pictures in column:" and
// "Columns on page:" below 1 become 1. The five size/column fields and a
// corrected "Columns on page:" show the values taken, set silently.
// sgAlbumPos is left alone: the file list takes it from the album list.
void getConfiguration(MainWindow &window, QProgressBar &gauge, GallerySettings &settings);

// The 8-bit colour of an adjuster, through get_rgb.
class ColorAdjuster;
ColorTriple color_of(const ColorAdjuster &adjuster);
