// SPDX-License-Identifier: GPL-3.0-or-later
// The list of pictures one generation works through.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "settings/gallery_settings.h"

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

// `database` holds filesInDir + 2 records once the list is built; it is
// empty (none) before and after deleteFileList.
struct FileList {
    std::vector<FileEntry> database;
    int filesInDir = 0;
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

void initFileList(FileList &list);
void deleteFileList(FileList &list);

// Builds the list from settings.sgGallery and `source`; sets sgAlbumPos for
// a gallery source. Expects an empty list.
void createFileList(FileList &list, GallerySettings &settings, const FileListSource &source);

// Number of plain files in `directory`. When `list` is not empty, fills its
// records from `index` on (never beyond its end) with name, path (directory
// joined with the name) and the file's comment. -1 when the scan cannot
// start for want of memory; a directory that cannot be read counts 0.
int nrFilesInDir(const std::string &directory, std::span<FileEntry> list, int index);
