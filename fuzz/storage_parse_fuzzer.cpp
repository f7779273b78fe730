// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the gallery file reader: any bytes are read without a fault, and
// the database read keeps the model's invariants.
#include <cstdint>
#include <cstdlib>

#include "memory_file.h"
#include "storage/entity.h"
#include "storage/gallery_lines.h"
#include "storage/storage_load.h"
#include "storage/tags.h"

namespace {

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// A text the reader set holds at most one line piece.
void check_text(const Text &text) {
    require(!text || text->size() <= kMaxLineBytes);
}

void check_photo(const Photo &photo, const Album &album) {
    require(photo.owner == &album && photo.attached == 1);
    require(photo.name.has_value() && photo.location.has_value());
    check_text(photo.name);
    check_text(photo.location);
    check_text(photo.comment);
    require(photo.tagCapacity % 8 == 0);
    require(photo.tagIds.size() == (photo.tagCapacity == 0 ? 0u : size_t(photo.tagCapacity) + 1));
    require(photo.tagIds.empty() || photo.tagIds.back() == 0);
}

void check_storage(const Storage &storage) {
    require(storage.tags == &tags_getlist());
    for (const auto &group : storage.groups) {
        require(group->owner == &storage && group->name.has_value());
        check_text(group->name);
        require(group->albumCount == static_cast<int32_t>(group->albums.size()));
        for (const auto &album : group->albums) {
            require(album->owner == group.get() && album->name.has_value());
            check_text(album->name);
            check_text(album->directory);
            require(album->photoCount == static_cast<int32_t>(album->photos.size()));
            for (const auto &photo : album->photos) {
                check_photo(*photo, *album);
            }
        }
    }
    for (const auto &tag : tags_getlist()) {
        require(tag->id > 0 && tag->name.has_value() && tag->name->size() <= kMaxWordBytes);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // Every input starts from the start-up registry, so the registry does
    // not grow over the whole run.
    tags_reset_for_testing();
    std::unique_ptr<Storage> storage = storage_parse(nullptr, open_memory(data, size).get());
    if (storage) {
        check_storage(*storage);
        storage_delete(std::move(storage));
    }
    return 0;
}
