// SPDX-License-Identifier: GPL-3.0-or-later
// HTML text escaping with numeric references, and URL percent-encoding.
#include "styles/common/html_escape.h"

#include <cstdint>
#include <string_view>

#include "file/utf8_text.h"

namespace {

// Length of the valid UTF-8 sequence at text[i] (2 to 4) and its code
// point, or 0 when the bytes there are not a valid multi-byte sequence.
size_t decode_utf8(const std::string &text, size_t i, uint32_t &code) {
    const size_t length = utf8_sequence_length(std::string_view(text).substr(i));
    // A length below 2 is not a multi-byte sequence. `code` is left untouched here, so callers
    // must set it themselves when 0 comes back.
    if (length < 2) {
        return 0;
    }
    // The lead byte keeps 5, 4 or 3 bits of the code point.
    code = static_cast<unsigned char>(text[i]) & (0x7Fu >> length);
    // Each following byte adds its low 6 bits. For the bytes C3 A9, the lead gives 0xC3 & 0x1F =
    // 3, and (3 << 6) | 0x29 = 233, the code point of é.
    for (size_t k = 1; k < length; ++k) {
        code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
    }
    return length;
}

// `code` as UTF-8.
void append_utf8(std::string &out, uint32_t code) {
    // The reverse of decode_utf8: 233 is below 0x800 and becomes 0xC0 | 3 = C3 and 0x80 | 0x29 =
    // A9. The replacement character U+FFFD takes the three-byte branch and becomes EF BF BD.
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Code points an HTML document must not hold as text: controls other than
// tab, line feed and carriage return, and noncharacters.
bool forbidden_in_html(uint32_t code) {
    if (code == '\t' || code == '\n' || code == '\r') {
        return false;
    }
    // The mask in the last test drops the bits above the low 16, so it catches the final two code
    // points of every plane: U+FFFE and U+FFFF as well as U+1FFFE and U+1FFFF.
    return code < 0x20 || (code >= 0x7F && code <= 0x9F) || (code >= 0xFDD0 && code <= 0xFDEF) ||
           (code & 0xFFFE) == 0xFFFE;
}

// "/" counts as allowed so that whole paths can be encoded in one call with their separators kept.
bool is_url_safe(unsigned char byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
           byte == '~' || byte == '/';
}

}  // namespace

// The output holds ASCII only, so it reads the same under the iso-8859-1 charset that
// page_document_head declares. The apostrophe is not escaped, so attribute values made with this
// belong between double quotes.
std::string html_escape(const std::string &text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            switch (byte) {
                case '&':
                    out += "&amp;";
                    break;
                case '<':
                    out += "&lt;";
                    break;
                case '>':
                    out += "&gt;";
                    break;
                case '"':
                    out += "&quot;";
                    break;
                default:
                    out += static_cast<char>(byte);
            }
            ++i;
            continue;
        }
        uint32_t code = 0;
        size_t length = decode_utf8(text, i, code);
        // A stray byte is taken as its own code point and skipped alone: a lone E9 gives "&#233;",
        // the same as the valid pair C3 A9.
        if (length == 0) {
            code = byte;
            length = 1;
        }
        out += "&#" + std::to_string(code) + ";";
        i += length;
    }
    return out;
}

// Works byte by byte, so é in UTF-8 becomes "%C3%A9". Encode a text only once: a second pass would
// turn each "%" into "%25".
std::string url_encode(const std::string &text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // char may be signed; without the cast, bytes from 0x80 up could be negative and index
        // outside kHex.
        const unsigned char byte = static_cast<unsigned char>(c);
        if (is_url_safe(byte)) {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
    return out;
}

std::string html_escape_utf8(const std::string &text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        uint32_t code = static_cast<unsigned char>(text[i]);
        size_t length = 1;
        if (code >= 0x80) {
            length = decode_utf8(text, i, code);
            // `code` is set again from the byte, so that this branch does not depend on what a
            // failed decode leaves in it.
            if (length == 0) {
                code = static_cast<unsigned char>(text[i]);
                length = 1;
            }
        }
        // Must come before the switch: its `continue` statements go straight to the next round of
        // the loop, which has no increment of its own.
        i += length;
        switch (code) {
            case '&':
                out += "&amp;";
                continue;
            case '<':
                out += "&lt;";
                continue;
            case '>':
                out += "&gt;";
                continue;
            case '"':
                out += "&quot;";
                continue;
            case '\'':
                out += "&#39;";
                continue;
            default:
                break;
        }
        // Stray bytes pass this test as well. A lone E9 is written as é, but a lone 85 stands for
        // a control character and becomes U+FFFD.
        append_utf8(out, forbidden_in_html(code) ? 0xFFFD : code);
    }
    return out;
}
