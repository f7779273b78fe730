// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and writing single text and number lines of the settings files.
#include "settings/settings_lines.h"

#include "file/line_reader.h"
#include "settings/number_text.h"

namespace {

// A line as a gadget would take it: up to its first zero byte.
std::string until_zero_byte(std::string line) {
    // For "ab", a zero byte and "cd", find gives 2 and the line becomes "ab"; without a zero byte
    // the size stays unchanged.
    line.resize(line.find('\0') == std::string::npos ? line.size() : line.find('\0'));
    return line;
}

}  // namespace

SettingsFile open_settings_file(const std::string &path) {
    return open_regular_file(path);
}

std::optional<std::string> read_text_line(std::FILE *file) {
    std::string line;
    freadLine(line, file);
    line = until_zero_byte(std::move(line));
    if (line.empty()) {
        return std::nullopt;
    }
    // Only a line that is exactly the mark counts: "#1", or "#" followed by a carriage return,
    // stays ordinary text.
    if (line == kEmptyTextMark) {
        return std::string();
    }
    return line;
}

std::optional<int32_t> read_number_line(std::FILE *file) {
    std::string line;
    freadLine(line, file);
    line = until_zero_byte(std::move(line));
    if (line.empty()) {
        return std::nullopt;
    }
    // The empty-text mark has no special role in a number line: "#" reads as 0, not as absent.
    return leading_number(line);
}

void append_text_line(std::string &out, const std::optional<std::string> &text) {
    if (text) {
        // The explicit length 2 keeps the zero byte in the search set; a plain C string would end
        // before it. When neither byte is found, substr gets npos and takes the whole text.
        const std::string kept = text->substr(0, text->find_first_of(std::string("\n\0", 2)));
        // An empty line would read back as absent, so a present empty text needs the mark.
        out += kept.empty() ? std::string(kEmptyTextMark) : kept;
    }
    out += '\n';
}

void append_number_line(std::string &out, const std::optional<int32_t> &number) {
    if (number) {
        out += std::to_string(*number);
    }
    out += '\n';
}

void append_component_line(std::string &out, const std::optional<uint32_t> &component) {
    append_number_line(
        out, component ? std::optional<int32_t>(static_cast<int32_t>(*component)) : std::nullopt);
}

std::optional<uint32_t> component_from_number(const std::optional<int32_t> &number) {
    if (!number) {
        return std::nullopt;
    }
    // The cast wraps modulo 2^32, undoing append_component_line: -16777216 becomes 0xFF000000.
    return static_cast<uint32_t>(*number);
}
