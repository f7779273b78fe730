// SPDX-License-Identifier: GPL-3.0-or-later
// The CLI's lines for the user: every name in them shown inert, and every
// one of them written through the program's report module, so that a test
// captures them as the user sees them.
#pragma once

#include <string>

// `text` with its control characters and broken UTF-8 escaped
// (terminal_safe), followed by a newline: names from folders and files
// cannot drive the terminal.
std::string inert_line(const std::string &text);

// "tessarine-cli: " and `text` as an inert_line, on standard error.
void report_cli_message(const std::string &text);
