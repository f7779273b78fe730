// SPDX-License-Identifier: GPL-3.0-or-later
// The list of pictures one generation works through.
#pragma once

#include <vector>

#include "gallery/plan/file_entry.h"
#include "settings/gallery_settings.h"

// `database` holds filesInDir + 2 records once the list is built; it is
// empty (none) before and after deleteFileList.
struct FileList {
    std::vector<FileEntry> database;
    int filesInDir = 0;
};

void initFileList(FileList &list);
void deleteFileList(FileList &list);

// Builds the list from settings.sgGallery and `source`; sets sgAlbumPos for
// a gallery source. Expects an empty list.
void createFileList(FileList &list, GallerySettings &settings, const FileListSource &source);
