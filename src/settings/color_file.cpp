// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and writing colour files.
#include "settings/color_file.h"

#include "file/line_reader.h"
#include "settings/safe_write.h"
#include "settings/settings_lines.h"

namespace {

void read_adjuster(std::FILE *file, OptionalAdjusterColor &color) {
    // Each call takes the next line, so these must stay separate statements in file order.
    color.red = component_from_number(read_number_line(file));
    color.green = component_from_number(read_number_line(file));
    color.blue = component_from_number(read_number_line(file));
}

// The order must match read_adjuster, since the lines carry no names.
void append_adjuster(std::string &out, const OptionalAdjusterColor &color) {
    append_component_line(out, color.red);
    append_component_line(out, color.green);
    append_component_line(out, color.blue);
}

}  // namespace

ColorRecord read_color_lines(std::FILE *file) {
    ColorRecord colors;
    read_adjuster(file, colors.background);
    read_adjuster(file, colors.text);
    // Link comes before visited link in the file; swapping them here alone would exchange the two
    // colours on reading.
    read_adjuster(file, colors.link);
    read_adjuster(file, colors.visitedLink);
    return colors;
}

void append_color_lines(std::string &out, const ColorRecord &colors) {
    append_adjuster(out, colors.background);
    append_adjuster(out, colors.text);
    append_adjuster(out, colors.link);
    append_adjuster(out, colors.visitedLink);
}

std::optional<ColorRecord> read_colors(std::FILE *file) {
    std::string mark;
    freadLine(mark, file);
    // This compares contents and length, so a longer line that merely begins with the mark is
    // refused too.
    if (mark != kColorFileMark) {
        return std::nullopt;
    }
    // The mark's line is already consumed, so the position is at the background's red.
    return read_color_lines(file);
}

std::optional<ColorRecord> read_color_file(const std::string &path) {
    const SettingsFile file = open_settings_file(path);
    if (!file) {
        return std::nullopt;
    }
    // The local keeps ownership while read_colors borrows the raw pointer.
    return read_colors(file.get());
}

std::string color_file_text(const ColorRecord &colors) {
    std::string out = std::string(kColorFileMark) + "\n";
    append_color_lines(out, colors);
    return out;
}

SaveOutcome write_color_file(const std::string &path, const ColorRecord &colors) {
    // The whole text is built in memory before the path is touched.
    return replace_file_contents(path, color_file_text(colors));
}
