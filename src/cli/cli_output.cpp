// SPDX-License-Identifier: GPL-3.0-or-later
// Printing of the CLI's messages and names through the terminal escaping.
#include "cli/cli_output.h"

#include "file/report.h"
#include "file/terminal_text.h"

void print_inert_line(std::FILE *stream, const std::string &text) {
    const std::string line = terminal_safe(text);
    std::fprintf(stream, "%s\n", line.c_str());
}

void report_cli_message(const std::string &text) {
    report_stderr(terminal_safe("tessarine-cli: " + text) + "\n");
}

void print_cli_message(std::FILE *stream, const std::string &text) {
    print_inert_line(stream, "tessarine-cli: " + text);
}
