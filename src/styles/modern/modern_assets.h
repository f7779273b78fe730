// SPDX-License-Identifier: GPL-3.0-or-later
// The modern pages' files as the program carries them: the fixed part of
// the stylesheet (assets/style.css) and the script (assets/gallery.js),
// built into the program from those files.
#pragma once

#include <string_view>

// The stylesheet's rules after the settings' own block.
std::string_view modern_stylesheet_asset();

// The whole script.
std::string_view modern_script_asset();
