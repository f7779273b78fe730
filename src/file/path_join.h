// SPDX-License-Identifier: GPL-3.0-or-later
// The path join used for every file-system path the program builds.
#pragma once

#include <string>

// `first` joined with `second`: a "/" goes between them unless `first` is
// empty or ends in "/" or ":".
std::string AddPart(const std::string &first, const std::string &second);
