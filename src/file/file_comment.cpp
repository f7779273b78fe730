// SPDX-License-Identifier: GPL-3.0-or-later
// File comments through the freedesktop user.xdg.comment extended attribute.
#include "file/file_comment.h"

#include <sys/xattr.h>

#include <array>
#include <cerrno>

#include "file/utf8_text.h"

namespace {

constexpr const char *kCommentAttribute = "user.xdg.comment";

// The kept part of an attribute's bytes: up to its first NUL, then cut to
// kMaxFileComment bytes without splitting a UTF-8 character.
std::string kept_comment(std::string_view bytes) {
    return cut_at_character(bytes.substr(0, bytes.find('\0')), kMaxFileComment);
}

}  // namespace

std::string read_file_comment(const std::string &path) {
    // One byte more than kept, so that a longer attribute is seen and cut;
    // the cut looks at the bytes past it to keep a character whole.
    std::array<char, kMaxFileComment + 1> buffer{};
    const ssize_t length = getxattr(path.c_str(), kCommentAttribute, buffer.data(), buffer.size());
    if (length <= 0) {
        // ERANGE (a longer attribute): read it whole, keep the start.
        if (length < 0 && errno == ERANGE) {
            const ssize_t full = getxattr(path.c_str(), kCommentAttribute, nullptr, 0);
            if (full > 0) {
                std::string whole(static_cast<size_t>(full), '\0');
                const ssize_t got =
                    getxattr(path.c_str(), kCommentAttribute, whole.data(), whole.size());
                if (got > 0) {
                    whole.resize(static_cast<size_t>(got));
                    return kept_comment(whole);
                }
            }
        }
        return {};
    }
    return kept_comment(std::string_view(buffer.data(), static_cast<size_t>(length)));
}

bool write_file_comment(const std::string &path, const std::string &comment) {
    std::error_code ignored;
    return write_file_comment(path, comment, ignored);
}

bool write_file_comment(const std::string &path, const std::string &comment,
                        std::error_code &failure) {
    const std::string kept = cut_at_character(comment, kMaxFileComment);
    if (setxattr(path.c_str(), kCommentAttribute, kept.data(), kept.size(), 0) != 0) {
        failure = std::error_code(errno, std::generic_category());
        return false;
    }
    failure.clear();
    return true;
}
