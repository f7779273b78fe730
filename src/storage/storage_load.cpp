// SPDX-License-Identifier: GPL-3.0-or-later
// The gallery file's header check and body loop, and opening the file.
#include "storage/storage_load.h"

#include <new>

#include "file/regular_file.h"
#include "storage/block_readers.h"
#include "storage/gallery_lines.h"
#include "storage/tags.h"

namespace {

// The header: "SGST" on the first line with words, then "1" on the next
// line. A file that ends before either still counts as a gallery file.
bool read_header(GalleryLineReader &reader) {
    int read = readline(reader);
    while (read == 1 && reader.numLineWords < 1) {
        read = readline(reader);
    }
    if (read == 1 && !line_key_is(reader, "SGST")) {
        return false;
    }
    if (readline(reader) == 1 && (reader.numLineWords < 1 || reader.linewords[0] != "1")) {
        return false;
    }
    return true;
}

void read_body(GalleryLineReader &reader, Storage &storage) {
    while (readline(reader) == 1) {
        if (line_key_is(reader, "Tag")) {
            std::unique_ptr<Tag> tag = tag_parse(reader);
            storage_addchild(&storage, tag);
            // A tag the registry refused (its id is taken) stays with us.
            tag_delete(std::move(tag));
        } else if (line_key_is(reader, "Group")) {
            std::unique_ptr<Group> group = group_parse(reader);
            storage_addchild(&storage, group);
            if (group) {
                storage_delete(std::move(group));
            }
        }
    }
}

}  // namespace

std::unique_ptr<Storage> storage_parse(std::unique_ptr<Storage> storage, std::FILE *file) {
    GalleryLineReader reader(file);
    if (!read_header(reader)) {
        return storage;
    }
    if (!storage) {
        try {
            storage = std::make_unique<Storage>();
        } catch (const std::bad_alloc &) {
            return nullptr;
        }
        storage->tags = &tags_getlist();
    }
    try {
        read_body(reader, *storage);
    } catch (const std::bad_alloc &) {
        // Memory ran out between blocks: keep the blocks read so far.
    }
    return storage;
}

std::unique_ptr<Storage> storage_load(std::unique_ptr<Storage> storage, const std::string &path) {
    const FileStream file = open_regular_file(path);
    if (!file) {
        return storage;
    }
    return storage_parse(std::move(storage), file.get());
}
