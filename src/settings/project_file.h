// SPDX-License-Identifier: GPL-3.0-or-later
// The project file: one complete set of gallery settings as the window shows them.
//
// Format (every line ended by a single line feed, no carriage returns, no
// blank lines): line 1 "TESSARINE_PROJECT"; lines 2 to 33 the values below in
// field order, texts byte for byte ("#" for an empty text), numbers and
// colour components in signed 32-bit decimal (0xFFFFFFFF as -1); line 34 the
// number N of selected directory-list entries; then N lines, the position
// (0 = first entry) of each selected entry in list order.
//
// HOW THE WINDOW APPLIES A READ RECORD (loadProject)
//  1. Fields 2 to 33 in field order (the order of ProjectRecord below), each
//     present value set at once, before the next one; an absent value
//     (empty or missing line) leaves its gadget as it is.
//  2. Set with the window's notifications suppressed (QSignalBlocker):
//     siteTitle, htmlFileName, pictureDirectory, previewDirectory,
//     picturesInColumn, previewWidth, previewHeight, width, height,
//     keepPreviewAspect, keepPictureAspect. The aspect coupling does not
//     remember these sizes.
//  3. Set with notifications on, so the window reacts as to a user's change:
//     sourceDirectory (the list reads it and selects everything),
//     destinationDirectory, the twelve colour components (each adjuster
//     refreshes its hex field), preview, scalePreview and scale (enable their
//     size fields), saveAsLoaded (enables or disables "Output pictures"),
//     scaleMode, commentsPage, commentsSubpage.
//  4. Numbers go to their gadgets as they are: a check box is on unless the
//     number is 0 (check_box_state); a choice or radio index is set only when
//     is_valid_choice(index, labels) holds, otherwise the gadget is left
//     unchanged (the record keeps any number a file holds, negative ones
//     included). Texts are cut to the field's capacity by the field itself
//     (see gadget_values.h).
//  5. The selection: deselect every entry of OB_FILELIST, then select each
//     position of `selection` that is inside the list (selected_positions in
//     project_settings.h); others are ignored. Hold this step until the list
//     has finished reading the directory set in step 3, so the stored
//     selection replaces the "select all" of the new listing, not the other
//     way round.
// A file that cannot be opened or whose first line is not the mark changes
// nothing (read_project_file gives nullopt).
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "settings/color_file.h"
#include "settings/safe_write.h"

// The first line of a project file, compared byte for byte.
inline constexpr const char *kProjectFileMark = "TESSARINE_PROJECT";

// The values of a project file, in file order. Each is absent when its line
// was empty or missing; a text of "" came from the empty-text mark "#".
struct ProjectRecord {
    std::optional<std::string> siteTitle;             // 2  OB_TITLE
    std::optional<std::string> sourceDirectory;       // 3  OB_SRCDIR
    std::optional<std::string> destinationDirectory;  // 4  OB_DSTDIR
    std::optional<std::string> htmlFileName;          // 5  OB_FILENAME
    std::optional<std::string> pictureDirectory;      // 6  OB_PICTUREDIR
    std::optional<std::string> previewDirectory;      // 7  OB_PREVIEWDIR
    ColorRecord colors;                               // 8-19 OB_RGB, OB_TRGB, OB_LRGB, OB_VLRGB
    std::optional<int32_t> keepPreviewAspect;         // 20 OB_ASPECTP, check box
    std::optional<int32_t> keepPictureAspect;         // 21 OB_ASPECTS, check box
    std::optional<std::string> picturesInColumn;      // 22 OB_COLUMNS
    std::optional<int32_t> preview;                   // 23 OB_PICTURES, 2 labels
    std::optional<int32_t> scalePreview;              // 24 OB_SCALEPRV, 4 labels
    std::optional<std::string> previewWidth;          // 25 OB_PREVIEWWIDTH
    std::optional<std::string> previewHeight;         // 26 OB_PREVIEWHEIGHT
    std::optional<int32_t> saveAsLoaded;              // 27 OB_JPEG, check box
    std::optional<int32_t> scale;                     // 28 OB_SCALE, 5 labels
    std::optional<std::string> width;                 // 29 OB_WIDTH
    std::optional<std::string> height;                // 30 OB_HEIGHT
    std::optional<int32_t> scaleMode;                 // 31 OB_Scale_Mode, 7 labels
    std::optional<int32_t> commentsPage;              // 32 OB_COMMENTS_PAGE, 3 labels
    std::optional<int32_t> commentsSubpage;           // 33 OB_COMMENTS_SUBPAGE, 3 labels
    // 34 and on: the positions of the selected entries as read, in file order
    // (any number, also negative or past the list's end). When writing, N is
    // the size of this list.
    std::vector<int32_t> selection;
    bool operator==(const ProjectRecord &) const = default;
};

// Reads a project file from `file`, positioned at its start. nullopt when
// the first line is not exactly the mark (a carriage return before the line
// feed counts as a difference). Lines 2 to 33 are read with the line reader;
// the count N and the positions are then scanned as decimal numbers across
// any white space, line feeds included. A count that cannot be scanned is 0;
// a position that cannot be scanned adds nothing; reading stops at the end
// of the file however large N is.
std::optional<ProjectRecord> read_project(std::FILE *file);

// Opens `path` and reads it as read_project does; nullopt also when it cannot
// be opened or is not a regular file.
std::optional<ProjectRecord> read_project_file(const std::string &path);

// The bytes of a project file holding `record`. The window fills every field;
// an absent one is written as an empty line and reads back as absent. A text
// is written up to its first line feed or zero byte.
std::string project_file_text(const ProjectRecord &record);

// Writes `record` to `path` through replace_file_contents (safe_write.h): the
// old file stays whole until the new one is complete, except where only an
// in-place write is possible. Returns the outcome, with the errno of the
// step that failed.
SaveOutcome write_project_file(const std::string &path, const ProjectRecord &record);
