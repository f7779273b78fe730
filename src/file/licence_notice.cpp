// SPDX-License-Identifier: GPL-3.0-or-later
// The version notice: the program's licence is GPL-3.0-or-later, and a
// user who asks for the version learns that too, as GNU programs say it.
#include "file/licence_notice.h"

std::string licence_notice(const std::string &program) {
    std::string text = program;
    text += " " TESSARINE_VERSION
            "\n"
            "Copyright (C) 2026 The Tessarine developers\n"
            "License GPLv3+: GNU GPL version 3 or later "
            "<https://gnu.org/licenses/gpl.html>.\n"
            "This is free software: you are free to change and redistribute it.\n"
            "There is NO WARRANTY, to the extent permitted by law.\n";
    return text;
}
