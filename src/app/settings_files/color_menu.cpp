// SPDX-License-Identifier: GPL-3.0-or-later
// Colour files read into and written from the four colour adjusters.
#include "app/settings_files/color_menu.h"

#include "app/settings_files/window_files.h"
#include "app/windows/main_window.h"

namespace {

// Moves the four adjusters' colours to and from a colour file the user picks. A record made from
// the window has all its components present, while one read from a file may lack some. Loading
// sets only those present: a colour with just red 200 changes red and leaves green and blue alone.
OptionalAdjusterColor present(const AdjusterColor &color) {
    return {color.red, color.green, color.blue};
}

void set_present(ColorAdjuster *adjuster, const OptionalAdjusterColor &color) {
    if (color.red) {
        adjuster->setRed(*color.red);
    }
    if (color.green) {
        adjuster->setGreen(*color.green);
    }
    if (color.blue) {
        adjuster->setBlue(*color.blue);
    }
}

}  // namespace

ColorRecord colors_from_window(const MainWindow &w) {
    // Filled by position, in the order apply_colors reads: background, text, link, visited link.
    return {present(w.OB_RGB->color()), present(w.OB_TRGB->color()), present(w.OB_LRGB->color()),
            present(w.OB_VLRGB->color())};
}

void apply_colors(MainWindow &w, const ColorRecord &colors) {
    set_present(w.OB_RGB, colors.background);
    set_present(w.OB_TRGB, colors.text);
    set_present(w.OB_LRGB, colors.link);
    set_present(w.OB_VLRGB, colors.visitedLink);
}

void saveColors(const MainWindow &window, SettingsFiles &files) {
    QString path;
    if (ask_settings_file(files, path, RequesterPurpose::Save) == 0) {
        return;
    }
    const std::string file = local_path(path);
    // The write's result goes straight to report_unsaved, with the same converted path that was
    // written to.
    report_unsaved(files, file, write_color_file(file, colors_from_window(window)));
}

void loadColors(MainWindow &window, SettingsFiles &files) {
    QString path;
    if (ask_settings_file(files, path, RequesterPurpose::Open) == 0) {
        return;
    }
    if (const auto colors = read_color_file(local_path(path))) {
        apply_colors(window, *colors);
    }
}
