// SPDX-License-Identifier: GPL-3.0-or-later
// "Load Colors..." and "Save Colors...": the four page colours in a colour file.
#pragma once

#include "settings/color_file.h"

struct SettingsFiles;

class MainWindow;

// The twelve components of the four adjusters, all present.
ColorRecord colors_from_window(const MainWindow &window);

// Sets each present component of `colors` on its adjuster, in file order,
// with notifications on (each adjuster refreshes its hex field); an absent
// component stays as it is.
void apply_colors(MainWindow &window, const ColorRecord &colors);

// Asks for a file with the settings requester and writes the colours to it.
// Cancel, or a file that cannot be written, changes nothing.
void saveColors(const MainWindow &window, SettingsFiles &files);

// Asks for a file with the settings requester and loads its colours. Cancel,
// an unreadable file or one without the colour file mark changes nothing.
void loadColors(MainWindow &window, SettingsFiles &files);
