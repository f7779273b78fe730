// SPDX-License-Identifier: GPL-3.0-or-later
// The records of the picture list and what a list is made from, shared by
// the list itself and the sources that fill it.
#pragma once

#include <span>
#include <string>
#include <vector>

// Capacities of the entry texts, in bytes, without the terminator.
inline constexpr size_t kMaxEntryName = 999;
inline constexpr size_t kMaxEntryComment = 79;  // cut between characters
inline constexpr size_t kMaxEntryPath = 999;

// One picture: its (output) name, its comment and, for gallery sources, the
// full source path. `filled` is false for the two empty records that follow
// the last picture: they have no name.
struct FileEntry {
    std::string name;
    std::string comment;
    std::string path;
    bool filled = false;
};

// A selected entry of the directory list, in list order.
struct SelectedFile {
    std::string name;
    std::string comment;
};

// What the window (or the CLI) supplies to createFileList.
struct FileListSource {
    std::vector<SelectedFile> selected;  // directory source
    std::string galleryPath;             // gallery source: the gallery file
    int albumPos = 0;                    // active album-list position
    std::string albumText;               // text of the album-list entry there
};

// Cuts the entry's texts to their capacities (the comment between
// characters).
void cut_to_capacity(FileEntry &entry);

// Number of plain files in `directory`. When `list` is not empty, fills its
// records from `index` on (never beyond its end) with name, path (directory
// joined with the name) and the file's comment. -1 when the scan cannot
// start for want of memory; a directory that cannot be read counts 0.
int nrFilesInDir(const std::string &directory, std::span<FileEntry> list, int index);
