// SPDX-License-Identifier: GPL-3.0-or-later
// The preferences file of the window: the four page colours kept between runs.
#pragma once

#include <QString>

#include "settings/preferences_file.h"

class MainWindow;
struct SettingsFiles;

// Where the preferences file lives: preferences.cfg in the program's
// configuration folder (QStandardPaths::AppConfigLocation).
QString preferences_file_path();

// The twelve adjuster components of the window, in file order.
PreferencesRecord preferences_from_window(const MainWindow &window);

// Writes the window's colours to the preferences file, making its folder
// when needed. A file that cannot be written is left as it was, and the
// failure is shown through files.presentMessage.
void saveCfg(const MainWindow &window, SettingsFiles &files);

// Reads the preferences file: sets the twelve components in file order with
// notifications on, and returns true; the caller then runs RGB_hook,
// TRGB_hook, LRGB_hook and VLRGB_hook. A missing or unreadable file changes
// nothing and returns false (no hook is run).
bool loadCfg(MainWindow &window);
