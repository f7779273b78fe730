// File comments through the freedesktop user.xdg.comment extended attribute.
#include "file/file_comment.h"

#include <sys/xattr.h>

#include <algorithm>
#include <array>
#include <cerrno>

namespace {
constexpr const char *kCommentAttribute = "user.xdg.comment";
}

std::string read_file_comment(const std::string &path) {
    // One byte more than kept, so that a longer attribute is seen and cut.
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
                    whole.resize(std::min(static_cast<size_t>(got), kMaxFileComment));
                    return whole.substr(0, whole.find('\0'));
                }
            }
        }
        return {};
    }
    std::string comment(buffer.data(), std::min(static_cast<size_t>(length), kMaxFileComment));
    return comment.substr(0, comment.find('\0'));
}

bool write_file_comment(const std::string &path, const std::string &comment) {
    const std::string kept = comment.substr(0, kMaxFileComment);
    return setxattr(path.c_str(), kCommentAttribute, kept.data(), kept.size(), 0) == 0;
}
