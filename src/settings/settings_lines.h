// SPDX-License-Identifier: GPL-3.0-or-later
// The line forms shared by the project and colour files: texts and numbers.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "file/regular_file.h"

// An open settings file, closed when it goes.
using SettingsFile = FileStream;

// Opens `path` for reading in binary mode. Only a regular file (or a link to
// one) is opened: a directory, a pipe or a device gives null, so that no
// endless or blocking source is ever read as a settings file.
SettingsFile open_settings_file(const std::string &path);

// The empty-text mark: an empty text is written as this line.
inline constexpr const char *kEmptyTextMark = "#";

// Reads the next line of `file` as a text value: nullopt when the line is
// empty or the file has ended (the gadget keeps its value), "" for the
// empty-text mark, otherwise the line's bytes. A text ends at a zero byte,
// as a gadget's text does; a carriage return stays part of it.
std::optional<std::string> read_text_line(std::FILE *file);

// Reads the next line of `file` as a number: nullopt when the line is empty
// or the file has ended, otherwise its leading decimal number (0 when it has
// none; saturated to the signed 32-bit range).
std::optional<int32_t> read_number_line(std::FILE *file);

// Appends a text line: the text up to its first line feed or zero byte (a
// single-line field holds neither), "#" when that is empty, an empty line
// for an absent value (which reads back as absent).
void append_text_line(std::string &out, const std::optional<std::string> &text);

// Appends a number line in signed decimal, or an empty line when absent.
void append_number_line(std::string &out, const std::optional<int32_t> &number);

// The same for a colour component: its 32 bits written as a signed number,
// so 0xFFFFFFFF is written as -1.
void append_component_line(std::string &out, const std::optional<uint32_t> &component);

// A number read from a file as the colour component with the same 32 bits.
std::optional<uint32_t> component_from_number(const std::optional<int32_t> &number);
