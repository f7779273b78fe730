// SPDX-License-Identifier: GPL-3.0-or-later
// The CLI's messages and names through the terminal escaping.
#include "cli/cli_output.h"

#include "file/report.h"
#include "file/terminal_text.h"

std::string inert_line(const std::string &text) {
    return terminal_safe(text) + "\n";
}

void report_cli_message(const std::string &text) {
    report_stderr(inert_line("tessarine-cli: " + text));
}
