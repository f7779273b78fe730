// SPDX-License-Identifier: GPL-3.0-or-later
// The rules the three output names of a run must follow so that every file
// lands inside the destination and no folder stands where a file goes.
#pragma once

#include <optional>
#include <string>

#include "settings/gallery_settings.h"

// The settings that name outputs.
enum class OutputNameField {
    kHtmlName,    // tHtmlName, the first index page
    kPictureDir,  // tPictureDir
    kPreviewDir,  // tPreviewDir, the thumbnails
};

// A name that a run cannot use: which setting, its value and why.
struct OutputNameRefusal {
    OutputNameField field;
    std::string value;
    std::string reason;  // English, to follow the name: "must not ..."
};

// True when `name`, an entry of the destination (`inDestination`) or of a
// folder below it, is kept for the run's own files, whatever the run's
// settings: anywhere the form of a temporary output name, and in the
// destination the update record's and the journal's names (safe_output.h).
// Compared with ASCII case folded, as the output plan compares names.
bool reserved_output_name(const std::string &name, bool inDestination);

// Why `value` cannot stand in `field` on its own, or nullopt when it can.
// The index page name must be one file name: no "/" (later index pages put
// a number before it, which a folder in it would defeat), and not "..".
// A folder must be a relative path without a ".." part; "./", "a/b" and
// "pic/" are fine. Neither may name a file the run keeps for itself
// (reserved_output_name): not the index page, nor a folder of the path.
// Values shorter than 2 bytes are missing names, which the worker reports
// itself, and pass here.
std::optional<std::string> output_name_fault(OutputNameField field, const std::string &value);

// The first name of `settings` that a run cannot use, in the worker's
// order of checks (index page, thumbnail folder, picture folder), then the
// combinations: the thumbnail folder the same as the picture folder, and
// an index page name that is the name of one of the folders. nullopt when
// all can be used.
std::optional<OutputNameRefusal> check_output_names(const GallerySettings &settings);

// The refusal as one line of text: the setting, its value in quotes and
// the reason, e.g. "picture folder \"../x\" must not ...".
std::string describe_refusal(const OutputNameRefusal &refusal);

// The setting's name as the window labels it ("picture folder", ...).
const char *output_name_label(OutputNameField field);

// `folder` (relative to the destination) as the output plan compares it:
// "." parts and empty parts dropped, ASCII letters in lower case, so that
// "pic", "./PIC/" and "pic//" are one folder; "" is the destination itself.
std::string folder_key(const std::string &folder);

// `name` with its ASCII letters in lower case: names that a file system
// which ignores case takes as one are compared as one.
std::string fold_case(std::string name);
