// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of tessarine-cli: its options, parsed into settings.
#pragma once

#include <string>
#include <vector>

#include "cli/cli_request.h"

// The outcome of parsing: ready to run, or a usage error and its reason.
struct CliParseResult {
    bool ok = true;
    std::string error;  // one line, without the program name
};

// Parses `arguments` (without the program name) into `options`, correcting
// numbers as the window does (sizes of 0 or less become 10, columns and
// rows below 1 become 1). Both "--name VALUE" and "--name=VALUE" work;
// "--" ends the options. With --project FILE (wherever it stands) the
// project's settings are the starting values and every other option
// overrides them; SOURCE and DESTINATION may then be left out. A project
// that cannot be read is a usage error. With --gallery FILE only
// DESTINATION is given; a gallery file that cannot be read, or an --album
// it does not have, is a usage error, and so are output names that break
// the name rules (check_output_names), from options or a project alike.
CliParseResult parse_cli_options(const std::vector<std::string> &arguments, CliOptions &options);

// The --help text: usage line and one line per option with its default.
std::string cli_help_text();
