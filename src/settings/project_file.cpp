// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and writing project files.
#include "settings/project_file.h"

#include "file/line_reader.h"
#include "settings/number_text.h"
#include "settings/safe_write.h"
#include "settings/settings_lines.h"

namespace {

// Lines 2 to 7, in file order.
void read_directory_lines(std::FILE *file, ProjectRecord &record) {
    // The statements' order is the file's line order; the lines carry no names, so a swap would
    // put values into the wrong fields without an error.
    record.siteTitle = read_text_line(file);
    record.sourceDirectory = read_text_line(file);
    record.destinationDirectory = read_text_line(file);
    record.htmlFileName = read_text_line(file);
    record.pictureDirectory = read_text_line(file);
    record.previewDirectory = read_text_line(file);
}

// Lines 20 to 33, in file order.
void read_option_lines(std::FILE *file, ProjectRecord &record) {
    // append_option_lines must write these fields in the same order and with the same kind of
    // line, text or number.
    record.keepPreviewAspect = read_number_line(file);
    record.keepPictureAspect = read_number_line(file);
    record.picturesInColumn = read_text_line(file);
    record.preview = read_number_line(file);
    record.scalePreview = read_number_line(file);
    record.previewWidth = read_text_line(file);
    record.previewHeight = read_text_line(file);
    record.saveAsLoaded = read_number_line(file);
    record.scale = read_number_line(file);
    record.width = read_text_line(file);
    record.height = read_text_line(file);
    record.scaleMode = read_number_line(file);
    record.commentsPage = read_number_line(file);
    record.commentsSubpage = read_number_line(file);
}

// Line 34 and on. Every failed scan either consumed a sign or stops all
// later scans, so the loop ends with the file whatever the count says.
std::vector<int32_t> read_selection(std::FILE *file) {
    // Stays 0 when the scan finds no number, so the loop does not run; a negative count has the
    // same effect.
    int32_t count = 0;
    scan_decimal(file, count);
    std::vector<int32_t> positions;
    for (int32_t i = 0; i < count; ++i) {
        int32_t position = 0;
        const ScanOutcome outcome = scan_decimal(file, position);
        // A lone sign uses up one turn of the count but adds nothing: a count of 3 followed by
        // "4", "-" and "7" gives the positions 4 and 7.
        if (outcome == ScanOutcome::kNumber) {
            positions.push_back(position);
        } else if (outcome == ScanOutcome::kNoNumber) {
            // The byte that stopped the scan stays unread, so further turns could only fail again,
            // up to two billion times with a huge count.
            break;
        }
    }
    return positions;
}

void append_option_lines(std::string &out, const ProjectRecord &record) {
    // Mirrors read_option_lines field by field; an absent value must still take its line, or all
    // later values would move up by one.
    append_number_line(out, record.keepPreviewAspect);
    append_number_line(out, record.keepPictureAspect);
    append_text_line(out, record.picturesInColumn);
    append_number_line(out, record.preview);
    append_number_line(out, record.scalePreview);
    append_text_line(out, record.previewWidth);
    append_text_line(out, record.previewHeight);
    append_number_line(out, record.saveAsLoaded);
    append_number_line(out, record.scale);
    append_text_line(out, record.width);
    append_text_line(out, record.height);
    append_number_line(out, record.scaleMode);
    append_number_line(out, record.commentsPage);
    append_number_line(out, record.commentsSubpage);
}

}  // namespace

std::optional<ProjectRecord> read_project(std::FILE *file) {
    std::string mark;
    freadLine(mark, file);
    // Checked before any field is read, so a file of another kind never yields a partly filled
    // record.
    if (mark != kProjectFileMark) {
        return std::nullopt;
    }
    ProjectRecord record;
    read_directory_lines(file, record);
    // The colour lines stand between the directory lines and the options, and each reader goes on
    // where the last one left the stream, so these calls cannot be reordered.
    record.colors = read_color_lines(file);
    read_option_lines(file, record);
    // Has to come last: its scans run across line feeds and would take numbers from any lines that
    // followed.
    record.selection = read_selection(file);
    return record;
}

std::optional<ProjectRecord> read_project_file(const std::string &path) {
    const SettingsFile file = open_settings_file(path);
    if (!file) {
        return std::nullopt;
    }
    // The stream is only borrowed from `file`, which stays in scope until the record has been
    // read.
    return read_project(file.get());
}

std::string project_file_text(const ProjectRecord &record) {
    std::string out = std::string(kProjectFileMark) + "\n";
    append_text_line(out, record.siteTitle);
    append_text_line(out, record.sourceDirectory);
    append_text_line(out, record.destinationDirectory);
    append_text_line(out, record.htmlFileName);
    append_text_line(out, record.pictureDirectory);
    append_text_line(out, record.previewDirectory);
    append_color_lines(out, record.colors);
    append_option_lines(out, record);
    // Taken from the list itself, so the count agrees with the number of position lines written
    // below.
    append_number_line(out, static_cast<int32_t>(record.selection.size()));
    for (const int32_t position : record.selection) {
        append_number_line(out, position);
    }
    return out;
}

SaveOutcome write_project_file(const std::string &path, const ProjectRecord &record) {
    // The full text is built in memory before the file at `path` is touched.
    return replace_file_contents(path, project_file_text(record));
}
