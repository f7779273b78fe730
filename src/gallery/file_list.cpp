// SPDX-License-Identifier: GPL-3.0-or-later
// Building and freeing the list of pictures of one generation.
#include "gallery/file_list.h"

#include <algorithm>
#include <new>

#include "file/directory_scan.h"
#include "file/path_join.h"
#include "file/utf8_text.h"
#include "gallery/gallery_source.h"

namespace {

std::string cut(const std::string &text, size_t capacity) {
    return text.size() <= capacity ? text : text.substr(0, capacity);
}

// Keeps a record's texts within their capacities.
void cut_to_capacity(FileEntry &entry) {
    entry.name = cut(entry.name, kMaxEntryName);
    // The comment alone is cut between characters, so valid UTF-8 is not split; the name and the
    // path are cut at a plain byte count.
    entry.comment = cut_at_character(entry.comment, kMaxEntryComment);
    entry.path = cut(entry.path, kMaxEntryPath);
}

}  // namespace

void initFileList(FileList &list) {
    list.database.clear();
    list.filesInDir = 0;
}

void deleteFileList(FileList &list) {
    // Assigning a new vector gives the memory back, which the clear() in initFileList does not.
    list.database = std::vector<FileEntry>();
    list.filesInDir = 0;
}

void createFileList(FileList &list, GallerySettings &settings, const FileListSource &source) {
    const bool gallery = settings.sgGallery == PictureSource::kGalleryFile;
    const int counted = gallery ? count_gallery_pictures(settings, source)
                                : static_cast<int>(source.selected.size());
    // A negative count is treated as no pictures, which also keeps the cast to size_t below from
    // becoming huge.
    const int count = std::max(0, counted);
    try {
        // Two records more than the pictures are made: 3 pictures give 5 records, while filesInDir
        // stays 3. When memory runs out, the list is left empty and the caller gets no other sign.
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
        // Outside a gallery file the count is the size of `selected`, so the index stays within
        // both.
        for (size_t i = 0; i < records.size(); ++i) {
            records[i].name = source.selected[i].name;
            records[i].comment = source.selected[i].comment;
        }
    }
    for (FileEntry &entry : records) {
        cut_to_capacity(entry);
    }
}

// Returns the number of files found, not the number stored, or -1 when memory runs out during the
// listing. An empty `list` only counts, and a negative `index` stores nothing. With 5 records,
// index 3 and 4 files, slots 3 and 4 are filled and 4 is returned.
int nrFilesInDir(const std::string &directory, std::span<FileEntry> list, int index) {
    std::vector<DirectoryEntry> files;
    try {
        files = list_plain_files(directory, !list.empty());
    } catch (const std::bad_alloc &) {
        return -1;
    }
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
    return static_cast<int>(files.size());
}
