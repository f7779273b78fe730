// SPDX-License-Identifier: GPL-3.0-or-later
// Building and freeing the list of pictures of one generation.
#include "gallery/plan/file_list.h"

#include <algorithm>
#include <new>

#include "gallery/plan/gallery_source.h"

// Builds a picture list by counting first, allocating once and then filling the records in place.
// For a gallery source the count and the fill each load the file, so the span handed to the fill
// is what holds it to the counted size. Both sources end in the same cut to capacity.
void initFileList(FileList &list) {
    list.database.clear();
    list.filesInDir = 0;
}

void deleteFileList(FileList &list) {
    // A fresh vector gives the memory back, whereas clear() would keep the capacity.
    list.database = std::vector<FileEntry>();
    list.filesInDir = 0;
}

void createFileList(FileList &list, GallerySettings &settings, const FileListSource &source) {
    const bool gallery = settings.sgGallery == PictureSource::kGalleryFile;
    const int counted = gallery ? count_gallery_pictures(settings, source)
                                : static_cast<int>(source.selected.size());
    const int count = std::max(0, counted);
    try {
        // Three pictures give five records, the last two left unfilled; a count of 0 still gives
        // two.
        list.database.assign(static_cast<size_t>(count) + 2, FileEntry{});
    } catch (const std::bad_alloc &) {
        deleteFileList(list);
        return;
    }
    list.filesInDir = count;
    const std::span<FileEntry> records(list.database.data(), static_cast<size_t>(count));
    for (FileEntry &entry : records) {
        entry.filled = true;
    }
    if (gallery) {
        fill_gallery_pictures(settings, source, records);
    } else {
        for (size_t i = 0; i < records.size(); ++i) {
            records[i].name = source.selected[i].name;
            records[i].comment = source.selected[i].comment;
        }
    }
    for (FileEntry &entry : records) {
        cut_to_capacity(entry);
    }
}
