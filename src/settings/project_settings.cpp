// Project values through the same conversions and corrections the window applies.
#include "settings/project_settings.h"

#include <optional>
#include <string>
#include <utility>

#include "settings/color_convert.h"
#include "settings/gadget_values.h"
#include "settings/number_text.h"

namespace {

// A choice a project file may set is one of the named values: the counts
// the file's numbers are checked against must keep up with the names.
static_assert(kPicturesChoices == ThumbnailTitles::kWithTitles + 1);
static_assert(kScalePreviewChoices == ThumbnailScale::kSameHeight + 1);
static_assert(kScaleChoices == PictureScale::kSameHeight + 1);
static_assert(kCommentChoices == PictureText::kFilenameAndComment + 1);

void takeText(const std::optional<std::string> &text, size_t capacity, std::string &setting) {
    if (text) {
        setting = cutToFieldLength(*text, capacity);
    }
}

// A number field: its text as the field keeps it, read as a leading number,
// then corrected.
void takeNumberText(const std::optional<std::string> &text, int (*correct)(int32_t), int &setting) {
    if (text) {
        setting = correct(leadingNumber(cutToFieldLength(*text, kTextFieldCapacity)));
    }
}

// An output name: taken as its field keeps it, unless it is refused.
void takeName(const std::optional<std::string> &text, OutputNameField field, std::string &setting) {
    if (text && !output_name_fault(field, cutToFieldLength(*text, kTextFieldCapacity))) {
        setting = cutToFieldLength(*text, kTextFieldCapacity);
    }
}

void takeChoice(const std::optional<int32_t> &index, int labels, int &setting) {
    if (index && isValidChoice(*index, labels)) {
        setting = *index;
    }
}

void takeComponent(const std::optional<uint32_t> &component, int &level) {
    if (component) {
        level = get_rgb(*component);
    }
}

void takeColor(const OptionalAdjusterColor &color, ColorTriple &setting) {
    takeComponent(color.red, setting.red);
    takeComponent(color.green, setting.green);
    takeComponent(color.blue, setting.blue);
}

}  // namespace

GallerySettings settingsFromProject(const ProjectRecord &record, const GallerySettings &base) {
    GallerySettings settings = base;
    takeText(record.siteTitle, kTextFieldCapacity, settings.tSiteTitle);
    takeText(record.sourceDirectory, kPathFieldCapacity, settings.tSrcName);
    takeText(record.destinationDirectory, kPathFieldCapacity, settings.tDstName);
    takeName(record.htmlFileName, OutputNameField::kHtmlName, settings.tHtmlName);
    takeName(record.pictureDirectory, OutputNameField::kPictureDir, settings.tPictureDir);
    takeName(record.previewDirectory, OutputNameField::kPreviewDir, settings.tPreviewDir);
    takeColor(record.colors.background, settings.col1);
    takeColor(record.colors.text, settings.col4);
    takeColor(record.colors.link, settings.col2);
    takeColor(record.colors.visitedLink, settings.col3);
    takeNumberText(record.picturesInColumn, correctColumns, settings.picsColumns);
    takeChoice(record.preview, kPicturesChoices, settings.tPictures);
    takeChoice(record.scalePreview, kScalePreviewChoices, settings.tScaleprv);
    takeNumberText(record.previewWidth, correctSize, settings.tPreviewWidth);
    takeNumberText(record.previewHeight, correctSize, settings.tPreviewHeight);
    if (record.saveAsLoaded) {
        settings.tJpeg = checkBoxState(*record.saveAsLoaded) ? PictureFiles::kAsLoaded
                                                             : PictureFiles::kReencoded;
    }
    takeChoice(record.scale, kScaleChoices, settings.tScale);
    takeNumberText(record.width, correctSize, settings.tWidth);
    takeNumberText(record.height, correctSize, settings.tHeight);
    takeChoice(record.scaleMode, kScaleModeChoices, settings.scaleMode);
    takeChoice(record.commentsPage, kCommentChoices, settings.tCommPage);
    takeChoice(record.commentsSubpage, kCommentChoices, settings.tCommSubpage);
    return settings;
}

std::vector<size_t> selectedPositions(const std::vector<int32_t> &selection, size_t listSize) {
    std::vector<bool> selected(listSize, false);
    for (const int32_t position : selection) {
        if (position >= 0 && static_cast<size_t>(position) < listSize) {
            selected[static_cast<size_t>(position)] = true;
        }
    }
    std::vector<size_t> positions;
    for (size_t i = 0; i < listSize; ++i) {
        if (selected[i]) {
            positions.push_back(i);
        }
    }
    return positions;
}

std::vector<OutputNameRefusal> refusedProjectNames(const ProjectRecord &record) {
    const std::pair<OutputNameField, const std::optional<std::string> *> names[] = {
        {OutputNameField::kHtmlName, &record.htmlFileName},
        {OutputNameField::kPictureDir, &record.pictureDirectory},
        {OutputNameField::kPreviewDir, &record.previewDirectory}};
    std::vector<OutputNameRefusal> refusals;
    for (const auto &[field, text] : names) {
        if (!*text) {
            continue;
        }
        const std::string value = cutToFieldLength(**text, kTextFieldCapacity);
        if (auto reason = output_name_fault(field, value)) {
            refusals.push_back({field, value, std::move(*reason)});
        }
    }
    return refusals;
}

bool isRefused(const std::vector<OutputNameRefusal> &refusals, OutputNameField field) {
    for (const OutputNameRefusal &refusal : refusals) {
        if (refusal.field == field) {
            return true;
        }
    }
    return false;
}
