// SPDX-License-Identifier: GPL-3.0-or-later
// The records of the picture list: their capacities and the records of a
// directory's files.
#include "gallery/plan/file_entry.h"

#include <new>

#include "file/directory_scan.h"
#include "file/path_join.h"
#include "file/utf8_text.h"

namespace {

// Cuts by bytes, so it can split a multi-byte character; the comment goes through cut_at_character
// for that reason.
std::string cut(const std::string &text, size_t capacity) {
    return text.size() <= capacity ? text : text.substr(0, capacity);
}

}  // namespace

void cut_to_capacity(FileEntry &entry) {
    entry.name = cut(entry.name, kMaxEntryName);
    entry.comment = cut_at_character(entry.comment, kMaxEntryComment);
    entry.path = cut(entry.path, kMaxEntryPath);
}

int nrFilesInDir(const std::string &directory, std::span<FileEntry> list, int index) {
    std::vector<DirectoryEntry> files;
    try {
        files = list_plain_files(directory, !list.empty());
    } catch (const std::bad_alloc &) {
        return -1;
    }
    // A negative `index` stores nothing but still lets the files be counted. With `index` 3 and
    // five records, the first two files go to slots 3 and 4 and the third ends the loop.
    for (size_t i = 0; i < files.size() && index >= 0; ++i) {
        const size_t slot = static_cast<size_t>(index) + i;
        if (slot >= list.size()) {
            break;
        }
        FileEntry &entry = list[slot];
        entry.name = files[i].name;
        entry.path = AddPart(directory, files[i].name);
        entry.comment = files[i].comment;
        cut_to_capacity(entry);
    }
    // The number found, which can exceed the number stored when the list runs out.
    return static_cast<int>(files.size());
}
