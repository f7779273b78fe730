// SPDX-License-Identifier: GPL-3.0-or-later
// The versions of the picture libraries the program decodes and encodes with.
#pragma once

#include <string>

// One line naming each picture library and its version as the running
// program has it, e.g. "jpeg-turbo 2001005 png 10639 gif 5.2.1 ...": what
// an update compares to tell whether earlier pictures would come out the
// same. Fails never.
std::string picture_library_versions();
