// SPDX-License-Identifier: GPL-3.0-or-later
// Listing the plain files of a directory in the order users expect.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

// One entry of a directory listing.
struct DirectoryEntry {
    std::string name;
    std::string comment;  // user.xdg.comment, at most 79 bytes
    uint64_t size = 0;
    std::time_t modified = 0;
};

// True when `a` sorts before `b` the way a file manager sorts names: runs of
// digits compare by value, letters without regard to case, and names that
// are still equal fall back to plain byte order so the order is total.
bool natural_less(const std::string &a, const std::string &b);

// Every entry of `directory` that is not a directory (symbolic links are
// followed to decide), no temporary output name and no update record
// (safe_output.h), sorted with natural_less. With `with_comments` each
// entry's comment is read too. An unreadable directory gives an empty list.
std::vector<DirectoryEntry> list_plain_files(const std::string &directory, bool with_comments);
