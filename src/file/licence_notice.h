// SPDX-License-Identifier: GPL-3.0-or-later
// The lines both programs print for --version: name, version and licence.
#pragma once

#include <string>

// "PROGRAM VERSION" and the GNU licence notice, each line ending in "\n".
std::string licence_notice(const std::string &program);
