// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures of a gallery database file: its albums, counted and filled.
#include "gallery/plan/gallery_source.h"

#include <functional>

#include "file/utf8_text.h"
#include "storage/storage_load.h"

namespace {

// Calls `visit` for each album taken from the database: every album when
// albumPos is 0; otherwise only the albumPos-th in walk order (first
// group's albums first), and only when its name is the album list's text.
void for_each_taken_album(const Storage &storage, const FileListSource &source,
                          const std::function<void(const Album &)> &visit) {
    int number = 0;
    for (const auto &group : storage.groups) {
        for (const auto &album : group->albums) {
            ++number;
            if (source.albumPos == 0) {
                visit(*album);
            } else if (number == source.albumPos) {
                if (album->name == source.albumText) {
                    visit(*album);
                }
                return;
            }
        }
    }
}

std::unique_ptr<Storage> load_gallery(const FileListSource &source) {
    if (source.galleryPath.empty()) {
        return nullptr;
    }
    return storage_load(nullptr, source.galleryPath);
}

std::string cut(const std::string &text, size_t capacity) {
    return text.size() <= capacity ? text : text.substr(0, capacity);
}

// A scan that could not start (-1) counts as no files.
int files_of_directory(const std::string &directory, std::span<FileEntry> records, int index) {
    const int found = nrFilesInDir(directory, records, index);
    return found < 0 ? 0 : found;
}

}  // namespace

int count_gallery_pictures(GallerySettings &settings, const FileListSource &source) {
    settings.sgAlbumPos = source.albumPos;
    std::unique_ptr<Storage> storage = load_gallery(source);
    if (!storage) {
        return 0;
    }
    int count = 0;
    for_each_taken_album(*storage, source, [&count](const Album &album) {
        if (album.directory) {
            count += files_of_directory(*album.directory, {}, 0);
        } else {
            count += static_cast<int>(album.photos.size());
        }
    });
    storage_delete(std::move(storage));
    return count;
}

void fill_gallery_pictures(const GallerySettings &, const FileListSource &source,
                           std::span<FileEntry> records) {
    // The file is read again: the records were counted from the first read,
    // so a file changed in between must not fill more than was counted.
    std::unique_ptr<Storage> storage = load_gallery(source);
    if (!storage) {
        return;
    }
    size_t index = 0;
    for_each_taken_album(*storage, source, [&index, records](const Album &album) {
        if (index >= records.size()) {
            return;
        }
        if (album.directory) {
            index += static_cast<size_t>(
                files_of_directory(*album.directory, records, static_cast<int>(index)));
            return;
        }
        for (const auto &photo : album.photos) {
            if (index >= records.size()) {
                return;
            }
            FileEntry &entry = records[index++];
            entry.name = cut(photo->name.value_or(""), kMaxEntryName);
            entry.comment = cut_at_character(photo->comment.value_or(" "), kMaxEntryComment);
            entry.path = cut(photo->location.value_or(""), kMaxEntryPath);
            entry.filled = true;
        }
    });
    storage_delete(std::move(storage));
}

std::vector<std::string> list_gallery_albums(const std::string &galleryPath) {
    std::vector<std::string> names;
    std::unique_ptr<Storage> storage = storage_load(nullptr, galleryPath);
    if (!storage) {
        return names;
    }
    for (const auto &group : storage->groups) {
        for (const auto &album : group->albums) {
            names.push_back(album->name.value_or(""));
        }
    }
    storage_delete(std::move(storage));
    return names;
}
