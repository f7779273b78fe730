// SPDX-License-Identifier: GPL-3.0-or-later
// Text made inert for a terminal: names from a folder or a file shown as
// they are, without the control sequences they may carry.
#pragma once

#include <string>
#include <string_view>

// `text` with every byte that a terminal could act on written as `\xHH`
// (two lower-case hex digits): the C0 controls (tab and newline too), DEL,
// the C1 controls (U+0080 to U+009F, each byte of their UTF-8 form) and
// every byte that is not part of valid UTF-8 (overlong forms, surrogates
// and code points past U+10FFFF included). Printable UTF-8 passes
// unchanged. A backslash is doubled only where it would otherwise read as
// the start of an escape, that is when the next character written is an
// "x" or a backslash; so `C:\dir` stays as it is, while a name holding the
// four characters `\x1b` shows as `\\x1b`, apart from an escaped ESC. The
// result always reads back to the original bytes. Never fails.
std::string terminal_safe(std::string_view text);
