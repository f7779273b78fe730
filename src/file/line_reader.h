// SPDX-License-Identifier: GPL-3.0-or-later
// Reading one line of a settings file into a bounded line buffer.
#pragma once

#include <cstdio>
#include <string>

// Bytes of one line that are kept; the settings files' longest value (a path
// of 255 bytes) fits many times over.
inline constexpr size_t kLineCapacity = 1023;

// Reads the next line of `file` into `line` (emptied first), without its line
// feed. Every other byte, a carriage return or a zero byte included, is kept
// unchanged. A line longer than `capacity` bytes keeps its first `capacity`
// bytes and the rest of it, up to and including its line feed, is skipped,
// so the next call reads the next line. Returns 1 when a line feed ended the
// line, 0 when the end of the file (or a read error) did.
int freadLine(std::string &line, std::FILE *file, size_t capacity = kLineCapacity);
