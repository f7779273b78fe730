// Reading and writing colour files.
#include "settings/color_file.h"

#include "file/line_reader.h"
#include "settings/safe_write.h"
#include "settings/settings_lines.h"

namespace {

void readAdjuster(std::FILE *file, OptionalAdjusterColor &color) {
    color.red = componentFromNumber(readNumberLine(file));
    color.green = componentFromNumber(readNumberLine(file));
    color.blue = componentFromNumber(readNumberLine(file));
}

void appendAdjuster(std::string &out, const OptionalAdjusterColor &color) {
    appendComponentLine(out, color.red);
    appendComponentLine(out, color.green);
    appendComponentLine(out, color.blue);
}

}  // namespace

ColorRecord readColorLines(std::FILE *file) {
    ColorRecord colors;
    readAdjuster(file, colors.background);
    readAdjuster(file, colors.text);
    readAdjuster(file, colors.link);
    readAdjuster(file, colors.visitedLink);
    return colors;
}

void appendColorLines(std::string &out, const ColorRecord &colors) {
    appendAdjuster(out, colors.background);
    appendAdjuster(out, colors.text);
    appendAdjuster(out, colors.link);
    appendAdjuster(out, colors.visitedLink);
}

std::optional<ColorRecord> readColors(std::FILE *file) {
    std::string mark;
    freadLine(mark, file);
    if (mark != kColorFileMark) {
        return std::nullopt;
    }
    return readColorLines(file);
}

std::optional<ColorRecord> readColorFile(const std::string &path) {
    const SettingsFile file = openSettingsFile(path);
    if (!file) {
        return std::nullopt;
    }
    return readColors(file.get());
}

std::string colorFileText(const ColorRecord &colors) {
    std::string out = std::string(kColorFileMark) + "\n";
    appendColorLines(out, colors);
    return out;
}

SaveOutcome writeColorFile(const std::string &path, const ColorRecord &colors) {
    return replaceFileContents(path, colorFileText(colors));
}
