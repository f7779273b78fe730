// SPDX-License-Identifier: GPL-3.0-or-later
// The CLI's lines for the user: every name in them shown inert.
#pragma once

#include <cstdio>
#include <string>

// Prints "tessarine-cli: " and `text` on a line of its own on `stream`,
// with `text`'s control characters and broken UTF-8 escaped
// (terminal_safe): names from folders and files cannot drive the terminal.
void print_cli_message(std::FILE *stream, const std::string &text);

// The same line as print_cli_message, on standard error through the
// program's report module.
void report_cli_message(const std::string &text);

// Prints `text` escaped the same way, followed by a newline.
void print_inert_line(std::FILE *stream, const std::string &text);
