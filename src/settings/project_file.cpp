// Reading and writing project files.
#include "settings/project_file.h"

#include "file/line_reader.h"
#include "settings/number_text.h"
#include "settings/safe_write.h"
#include "settings/settings_lines.h"

namespace {

// Lines 2 to 7, in file order.
void readDirectoryLines(std::FILE *file, ProjectRecord &record) {
    record.siteTitle = readTextLine(file);
    record.sourceDirectory = readTextLine(file);
    record.destinationDirectory = readTextLine(file);
    record.htmlFileName = readTextLine(file);
    record.pictureDirectory = readTextLine(file);
    record.previewDirectory = readTextLine(file);
}

// Lines 20 to 33, in file order.
void readOptionLines(std::FILE *file, ProjectRecord &record) {
    record.keepPreviewAspect = readNumberLine(file);
    record.keepPictureAspect = readNumberLine(file);
    record.picturesInColumn = readTextLine(file);
    record.preview = readNumberLine(file);
    record.scalePreview = readNumberLine(file);
    record.previewWidth = readTextLine(file);
    record.previewHeight = readTextLine(file);
    record.saveAsLoaded = readNumberLine(file);
    record.scale = readNumberLine(file);
    record.width = readTextLine(file);
    record.height = readTextLine(file);
    record.scaleMode = readNumberLine(file);
    record.commentsPage = readNumberLine(file);
    record.commentsSubpage = readNumberLine(file);
}

// Line 34 and on. Every failed scan either consumed a sign or stops all
// later scans, so the loop ends with the file whatever the count says.
std::vector<int32_t> readSelection(std::FILE *file) {
    int32_t count = 0;
    scanDecimal(file, count);
    std::vector<int32_t> positions;
    for (int32_t i = 0; i < count; ++i) {
        int32_t position = 0;
        const ScanOutcome outcome = scanDecimal(file, position);
        if (outcome == ScanOutcome::kNumber) {
            positions.push_back(position);
        } else if (outcome == ScanOutcome::kNoNumber) {
            break;
        }
    }
    return positions;
}

void appendOptionLines(std::string &out, const ProjectRecord &record) {
    appendNumberLine(out, record.keepPreviewAspect);
    appendNumberLine(out, record.keepPictureAspect);
    appendTextLine(out, record.picturesInColumn);
    appendNumberLine(out, record.preview);
    appendNumberLine(out, record.scalePreview);
    appendTextLine(out, record.previewWidth);
    appendTextLine(out, record.previewHeight);
    appendNumberLine(out, record.saveAsLoaded);
    appendNumberLine(out, record.scale);
    appendTextLine(out, record.width);
    appendTextLine(out, record.height);
    appendNumberLine(out, record.scaleMode);
    appendNumberLine(out, record.commentsPage);
    appendNumberLine(out, record.commentsSubpage);
}

}  // namespace

std::optional<ProjectRecord> readProject(std::FILE *file) {
    std::string mark;
    freadLine(mark, file);
    if (mark != kProjectFileMark) {
        return std::nullopt;
    }
    ProjectRecord record;
    readDirectoryLines(file, record);
    record.colors = readColorLines(file);
    readOptionLines(file, record);
    record.selection = readSelection(file);
    return record;
}

std::optional<ProjectRecord> readProjectFile(const std::string &path) {
    const SettingsFile file = openSettingsFile(path);
    if (!file) {
        return std::nullopt;
    }
    return readProject(file.get());
}

std::string projectFileText(const ProjectRecord &record) {
    std::string out = std::string(kProjectFileMark) + "\n";
    appendTextLine(out, record.siteTitle);
    appendTextLine(out, record.sourceDirectory);
    appendTextLine(out, record.destinationDirectory);
    appendTextLine(out, record.htmlFileName);
    appendTextLine(out, record.pictureDirectory);
    appendTextLine(out, record.previewDirectory);
    appendColorLines(out, record.colors);
    appendOptionLines(out, record);
    appendNumberLine(out, static_cast<int32_t>(record.selection.size()));
    for (const int32_t position : record.selection) {
        appendNumberLine(out, position);
    }
    return out;
}

SaveOutcome writeProjectFile(const std::string &path, const ProjectRecord &record) {
    return replaceFileContents(path, projectFileText(record));
}
