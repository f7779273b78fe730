// SPDX-License-Identifier: GPL-3.0-or-later
// A read project turned into generation settings, as the window would read them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "settings/gadget_values.h"
#include "settings/gallery_settings.h"
#include "settings/output_name_rules.h"
#include "settings/project_file.h"

// The number of labels of each cycle setting a project file sets (the
// other cycle settings are not in project files).
template <typename Choice>
inline constexpr int kProjectChoiceLabels = 0;
template <>
inline constexpr int kProjectChoiceLabels<ThumbnailTitles> = kPicturesChoices;
template <>
inline constexpr int kProjectChoiceLabels<ThumbnailScale> = kScalePreviewChoices;
template <>
inline constexpr int kProjectChoiceLabels<PictureScale> = kScaleChoices;
template <>
inline constexpr int kProjectChoiceLabels<ResizeFilter> = kScaleModeChoices;
template <>
inline constexpr int kProjectChoiceLabels<PictureText> = kCommentChoices;

// The label counts the file's numbers are checked against must keep up with
// the named values.
static_assert(kPicturesChoices == choice_number(ThumbnailTitles::kWithTitles) + 1);
static_assert(kScalePreviewChoices == choice_number(ThumbnailScale::kSameHeight) + 1);
static_assert(kScaleChoices == choice_number(PictureScale::kSameHeight) + 1);
static_assert(kScaleModeChoices == choice_number(ResizeFilter::kBlackMan) + 1);
static_assert(kCommentChoices == choice_number(PictureText::kFilenameAndComment) + 1);

// The value a project file's `number` stands for in a cycle setting: the
// one whose label has that index, or nullopt when the number names none of
// the labels (the setting then keeps its value, as the window's gadget does).
template <typename Choice>
requires(kProjectChoiceLabels<Choice> > 0) std::optional<Choice> project_choice(int32_t number) {
    if (!is_valid_choice(number, kProjectChoiceLabels<Choice>)) {
        return std::nullopt;
    }
    return static_cast<Choice>(number);
}

// The settings the window reads (when "Generate" is pressed) after `record`
// has been loaded over a window whose gadgets gave `base`. A present text is
// cut to its field's capacity; the sizes and "Pictures in column:" are read
// from their texts as leading numbers and corrected as the window corrects
// them (a size of 0 or less becomes 10, a column count of 0 or less becomes
// 1, "#" or "abc" reads as 0); each colour component present goes through
// get_rgb; "Save all files as loaded" is 1 unless its number is 0; a choice
// index is taken only when it names one of its labels. Every value absent
// from the record, or out of range, keeps its value from `base`, and so do
// the settings a project does not hold (source type, album, columns on
// page, page menu). So do the output names that refused_project_names
// refuses: the window does not load them.
GallerySettings settings_from_project(const ProjectRecord &record, const GallerySettings &base);

// The output names of `record` (HTML file name, picture and thumbnail
// directory, each as its field keeps it) that break the name rules on
// their own (output_name_fault), in file order. Loading refuses these
// values, with a message naming them, and applies the rest of the file.
std::vector<OutputNameRefusal> refused_project_names(const ProjectRecord &record);

// True when `refusals` holds one for `field`.
bool is_refused(const std::vector<OutputNameRefusal> &refusals, OutputNameField field);

// The entries a stored selection selects in a list of `listSize` entries:
// the positions of `selection` inside the list, each once, in list order
// (the order the list walks its selected entries). Negative positions and
// positions past the end are ignored.
std::vector<size_t> selected_positions(const std::vector<int32_t> &selection, size_t listSize);
