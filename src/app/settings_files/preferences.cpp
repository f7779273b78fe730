// SPDX-License-Identifier: GPL-3.0-or-later
// Saving the colours to the preferences file and loading them at start-up.
#include "app/settings_files/preferences.h"

#include <QDir>
#include <QStandardPaths>

#include "app/settings_files/window_files.h"
#include "app/windows/main_window.h"

namespace {

// No signals are blocked here, so a listener can run while the new red still stands beside the old
// green and blue; the colour is complete only after the third call.
void set_components(ColorAdjuster *adjuster, const AdjusterColor &color) {
    adjuster->setRed(color.red);
    adjuster->setGreen(color.green);
    adjuster->setBlue(color.blue);
}

}  // namespace

QString preferences_file_path() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    return QDir(folder).filePath(QLatin1String(kPreferencesFileName));
}

PreferencesRecord preferences_from_window(const MainWindow &w) {
    // The colours fill the record by position, so this order must match its members: a swap would
    // still compile but exchange two page colours. loadCfg reads them back by name.
    return {w.OB_RGB->color(), w.OB_TRGB->color(), w.OB_LRGB->color(), w.OB_VLRGB->color()};
}

void saveCfg(const MainWindow &window, SettingsFiles &files) {
    const QString path = preferences_file_path();
    // A folder that cannot be made shows as the file's own failure.
    QDir().mkpath(QFileInfo(path).absolutePath());
    const std::string file = local_path(path);
    report_unsaved(files, file, write_preferences_file(file, preferences_from_window(window)));
}

bool loadCfg(MainWindow &w) {
    // The whole record is read before the first adjuster is touched, so a failed read leaves no
    // half-changed set of colours.
    const auto record = read_preferences_file(local_path(preferences_file_path()));
    if (!record) {
        return false;
    }
    set_components(w.OB_RGB, record->background);
    set_components(w.OB_TRGB, record->text);
    set_components(w.OB_LRGB, record->link);
    set_components(w.OB_VLRGB, record->visitedLink);
    return true;
}
