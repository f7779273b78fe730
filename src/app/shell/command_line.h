// SPDX-License-Identifier: GPL-3.0-or-later
// The window program's own options: --help and --version.
#pragma once

class QCoreApplication;

// True when the arguments ask only for information (-h, --help,
// --help-all, -v, --version): the program then answers without a window,
// so it needs no display.
bool asks_for_information(int argc, char **argv);

// Reads the options of `application` (its name, version and translators
// set). Prints the help or the version and ends the program with status 0
// when asked; an unknown option is reported on stderr and ends it with 1.
// Returns when the window should start.
void read_command_line(const QCoreApplication &application);
