// Colour files read into and written from the four colour adjusters.
#include "color_menu.h"

#include "main_window.h"
#include "window_files.h"

namespace {

// Carries the four window colours between their adjusters and a colour file. Saving gathers the
// adjusters into a ColorRecord and writes it to the path asked for; loading reads a record and
// sets the adjusters from it. When askSettingsFile returns 0, neither touches a file or an
// adjuster.
OptionalAdjusterColor present(const AdjusterColor &color) {
    return {color.red, color.green, color.blue};
}

void setPresent(ColorAdjuster *adjuster, const OptionalAdjusterColor &color) {
    // Presence is tested, not the value: a stored 0 is applied, while a missing component leaves
    // the adjuster's own value in place.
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

ColorRecord colorsFromWindow(const MainWindow &w) {
    return {present(w.OB_RGB->color()), present(w.OB_TRGB->color()), present(w.OB_LRGB->color()),
            present(w.OB_VLRGB->color())};
}

void applyColors(MainWindow &w, const ColorRecord &colors) {
    setPresent(w.OB_RGB, colors.background);
    setPresent(w.OB_TRGB, colors.text);
    setPresent(w.OB_LRGB, colors.link);
    setPresent(w.OB_VLRGB, colors.visitedLink);
}

void saveColors(const MainWindow &window, SettingsFiles &files) {
    QString path;
    if (askSettingsFile(files, path, RequesterPurpose::Save) == 0) {
        return;
    }
    writeColorFile(localPath(path), colorsFromWindow(window));
}

void loadColors(MainWindow &window, SettingsFiles &files) {
    QString path;
    if (askSettingsFile(files, path, RequesterPurpose::Open) == 0) {
        return;
    }
    // Without a record the adjusters keep their colours.
    if (const auto colors = readColorFile(localPath(path))) {
        applyColors(window, *colors);
    }
}
