// SPDX-License-Identifier: GPL-3.0-or-later
// --project FILE: a project file's settings and selection for a CLI run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/cli_request.h"
#include "gallery/plan/file_entry.h"

// Reads `path` as a project file: its settings replace those of `options`
// as the window would read them after loading it (texts cut to their
// fields, sizes and columns corrected, colours through the adjuster's
// conversion, out-of-range choices ignored), and its selection is kept in
// options.projectSelection. False, with `error` set and `options` unchanged,
// when the file cannot be opened, is not a project file, or holds an output
// name that breaks the name rules (see refused_project_names).
bool load_project_options(const std::string &path, CliOptions &options, std::string &error);

// The entries of `listing` (a directory in its listing order) that a stored
// selection names by position, in listing order; positions outside the
// listing select nothing.
FileListSource select_by_position(const FileListSource &listing,
                                  const std::vector<int32_t> &selection);
