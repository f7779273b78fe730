// SPDX-License-Identifier: GPL-3.0-or-later
// Project values through the same conversions and corrections the window applies.
#include "settings/project_settings.h"

#include <optional>
#include <string>
#include <utility>

#include "settings/color_convert.h"
#include "settings/gadget_values.h"
#include "settings/number_text.h"

namespace {

// An absent text leaves `setting` alone, but a present empty one replaces it. Unlike take_name,
// nothing is refused here: the only change made to the text is the cut.
void take_text(const std::optional<std::string> &text, size_t capacity, std::string &setting) {
    if (text) {
        setting = cut_to_field_length(*text, capacity);
    }
}

// A number field: its text as the field keeps it, read as a leading number,
// then corrected.
void take_number_text(const std::optional<std::string> &text, int (*correct)(int32_t),
                      int &setting) {
    // The cut comes before the number is read, so digits past the field's capacity never count. A
    // size text of "-5" reads as -5, and correct_size then makes it 10.
    if (text) {
        setting = correct(leading_number(cut_to_field_length(*text, kTextFieldCapacity)));
    }
}

// An output name: taken as its field keeps it, unless it is refused.
void take_name(const std::optional<std::string> &text, OutputNameField field,
               std::string &setting) {
    // The rules are tested on the cut text, since that is the value stored. refused_project_names
    // tests the same cut, so a name kept back here is exactly one reported there; change both
    // together.
    if (text && !output_name_fault(field, cut_to_field_length(*text, kTextFieldCapacity))) {
        setting = cut_to_field_length(*text, kTextFieldCapacity);
    }
}

// project_choice accepts only types with a kProjectChoiceLabels above 0, so a setting type without
// its own label count does not compile here.
template <typename Choice>
void take_choice(const std::optional<int32_t> &number, Choice &setting) {
    if (number) {
        // The highest number taken is one below the label count; the count itself already gives
        // nullopt and leaves `setting` as it was.
        if (const std::optional<Choice> choice = project_choice<Choice>(*number)) {
            setting = *choice;
        }
    }
}

void take_component(const std::optional<uint32_t> &component, int &level) {
    if (component) {
        level = get_rgb(*component);
    }
}

// Each component is decided on its own: a record holding only red changes red and keeps green and
// blue from the base colour.
void take_color(const OptionalAdjusterColor &color, ColorTriple &setting) {
    take_component(color.red, setting.red);
    take_component(color.green, setting.green);
    take_component(color.blue, setting.blue);
}

}  // namespace

// Starts from a copy of `base` and lays the record over it. Each step writes one setting of its
// own and reads no other, so their order does not matter. Refused names are skipped silently; a
// caller learns of them from refused_project_names.
GallerySettings settings_from_project(const ProjectRecord &record, const GallerySettings &base) {
    GallerySettings settings = base;
    take_text(record.siteTitle, kTextFieldCapacity, settings.tSiteTitle);
    // The two directories use the path capacity, the other texts kTextFieldCapacity.
    take_text(record.sourceDirectory, kPathFieldCapacity, settings.tSrcName);
    take_text(record.destinationDirectory, kPathFieldCapacity, settings.tDstName);
    take_name(record.htmlFileName, OutputNameField::kHtmlName, settings.tHtmlName);
    take_name(record.pictureDirectory, OutputNameField::kPictureDir, settings.tPictureDir);
    take_name(record.previewDirectory, OutputNameField::kPreviewDir, settings.tPreviewDir);
    // The colN numbers do not follow the order of the record's colours: text goes to col4, link to
    // col2 and visited link to col3.
    take_color(record.colors.background, settings.col1);
    take_color(record.colors.text, settings.col4);
    take_color(record.colors.link, settings.col2);
    take_color(record.colors.visitedLink, settings.col3);
    take_number_text(record.picturesInColumn, correct_columns, settings.picsColumns);
    take_choice(record.preview, settings.tPictures);
    take_choice(record.scalePreview, settings.tScaleprv);
    take_number_text(record.previewWidth, correct_size, settings.tPreviewWidth);
    take_number_text(record.previewHeight, correct_size, settings.tPreviewHeight);
    // No range check is needed as in take_choice, because every number has a meaning: 0 gives
    // kReencoded, while 1, 5 or -1 give kAsLoaded.
    if (record.saveAsLoaded) {
        settings.tJpeg = check_box_state(*record.saveAsLoaded) ? PictureFiles::kAsLoaded
                                                               : PictureFiles::kReencoded;
    }
    take_choice(record.scale, settings.tScale);
    take_number_text(record.width, correct_size, settings.tWidth);
    take_number_text(record.height, correct_size, settings.tHeight);
    take_choice(record.scaleMode, settings.scaleMode);
    take_choice(record.commentsPage, settings.tCommPage);
    take_choice(record.commentsSubpage, settings.tCommSubpage);
    return settings;
}

std::vector<size_t> selected_positions(const std::vector<int32_t> &selection, size_t listSize) {
    // One flag per list entry removes duplicates and sorts without a separate step. With a list of
    // 4, the selection {3, 1, 1, -2, 4} sets flags 1 and 3 and returns {1, 3}.
    std::vector<bool> selected(listSize, false);
    for (const int32_t position : selection) {
        // The sign is tested before the cast, as a negative position would wrap to a huge size_t.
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

std::vector<OutputNameRefusal> refused_project_names(const ProjectRecord &record) {
    // The pointers avoid copying the texts and stay valid because `record` outlives the call. The
    // order of this array is the order of the refusals.
    const std::pair<OutputNameField, const std::optional<std::string> *> names[] = {
        {OutputNameField::kHtmlName, &record.htmlFileName},
        {OutputNameField::kPictureDir, &record.pictureDirectory},
        {OutputNameField::kPreviewDir, &record.previewDirectory}};
    std::vector<OutputNameRefusal> refusals;
    for (const auto &[field, text] : names) {
        // This tests the optional behind the pointer, not the pointer. An absent name cannot be
        // refused, whereas a present empty one is still checked.
        if (!*text) {
            continue;
        }
        const std::string value = cut_to_field_length(**text, kTextFieldCapacity);
        if (auto reason = output_name_fault(field, value)) {
            refusals.push_back({field, value, std::move(*reason)});
        }
    }
    return refusals;
}

bool is_refused(const std::vector<OutputNameRefusal> &refusals, OutputNameField field) {
    for (const OutputNameRefusal &refusal : refusals) {
        if (refusal.field == field) {
            return true;
        }
    }
    return false;
}
