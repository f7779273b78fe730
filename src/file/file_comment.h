// SPDX-License-Identifier: GPL-3.0-or-later
// File comments, kept with each file as the user.xdg.comment attribute.
#pragma once

#include <string>
#include <system_error>

// Longest comment kept, in bytes.
inline constexpr size_t kMaxFileComment = 79;

// The comment of `path`, up to its first NUL and cut to kMaxFileComment
// bytes (cut_at_character: a UTF-8 character is never split, a Latin-1
// comment is cut at that byte); empty when the file has none or its file
// system keeps no attributes.
std::string read_file_comment(const std::string &path);

// Stores `comment` (cut to kMaxFileComment bytes as read_file_comment cuts)
// as the comment of `path`.
// Returns false when the attribute cannot be written (no xattr support,
// no permission, an immutable file).
bool write_file_comment(const std::string &path, const std::string &comment);

// The same, with the system's reason in `failure` when it returns false
// (cleared when it returns true).
bool write_file_comment(const std::string &path, const std::string &comment,
                        std::error_code &failure);
