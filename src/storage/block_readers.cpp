// SPDX-License-Identifier: GPL-3.0-or-later
// The block readers: one function per block kind, keys matched per line.
#include "storage/block_readers.h"

#include <new>

#include "storage/tags.h"

namespace {

// Runs a block reader; memory running out drops the block at once.
template <typename Reader>
auto dropping_on_exhaustion(Reader read) -> decltype(read()) {
    // The part-built block is held by a unique_ptr inside the reader, so unwinding frees it. The
    // caller sees the same null as for an incomplete block. Each nested block has its own handler,
    // so a photo that runs out of memory does not by itself end its album.
    try {
        return read();
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

// Reads the next line of a block; false at the end of the file.
bool next_block_line(GalleryLineReader &reader) {
    // Any result other than 1 ends the block, which the callers treat as a block without its
    // closing line.
    return readline(reader) == 1;
}

// "TAGS": ids separated by single spaces, looked up in the registry.
void read_tag_list(GalleryLineReader &reader, Photo &photo) {
    const std::string_view line = reader.line;
    // Skips the four letters of the key and one separator: with firstWordStart 2, the ids start at
    // index 7. A line holding the key alone puts this at or past the end, and the loop does not
    // run.
    size_t position = reader.firstWordStart + 4 + 1;
    while (position < line.size()) {
        int32_t id = 0;
        // Text that is not a number ends the list, but tags already added stay on the photo.
        if (parse_decimal(line.substr(position), id) == 0) {
            return;
        }
        // Unknown ids are passed over, so the tags must be in the registry before the photos that
        // name them are read.
        if (const Tag *tag = tag_findbyid(id)) {
            photo_addtag(photo, *tag);
        }
        // `position` may already rest on a space, so the search starts one further; otherwise it
        // would find the same space forever. In "TAGS 3 12" it goes from 5 to 6, parse_decimal is
        // handed " 12", and the next search finds nothing.
        const size_t space = line.find(' ', position + 1);
        if (space == std::string_view::npos) {
            return;
        }
        position = space;
    }
}

}  // namespace

std::unique_ptr<Tag> tag_parse(GalleryLineReader &reader) {
    return dropping_on_exhaustion([&reader]() -> std::unique_ptr<Tag> {
        // A new, zero-filled tag: a block without an "ID" line keeps id 0 and
        // is dropped, rather than taking the next free id, which a later
        // tag of the file may name on its own "ID" line.
        auto tag = std::make_unique<Tag>();
        // Lines with an unknown key are skipped, and a repeated "ID" overwrites the earlier one.
        while (next_block_line(reader)) {
            if (line_key_is(reader, "ID")) {
                tag->id = number_value(reader);
            } else if (line_key_is(reader, "Name")) {
                tag_setname(*tag, word_value(reader));
            } else if (line_key_is(reader, "Comment")) {
                tag_setcomment(*tag, word_value(reader));
            } else if (line_key_is(reader, "End")) {
                // The comment is optional. The tag is only returned, not registered here; that is
                // left to the caller.
                if (tag->id > 0 && tag->name) {
                    return tag;
                }
                return nullptr;
            }
        }
        // The file ended before "End", so even a tag with id and name is dropped.
        return nullptr;
    });
}

// Expects the line that opens the block to be consumed already, as album_parse does. This block's
// keys are in capitals, its closing "END" included, unlike those of albums and groups.
std::unique_ptr<Photo> photo_parse(GalleryLineReader &reader) {
    return dropping_on_exhaustion([&reader]() -> std::unique_ptr<Photo> {
        auto photo = std::make_unique<Photo>();
        while (next_block_line(reader)) {
            if (line_key_is(reader, "NAME")) {
                photo->name = rest_of_line(reader, "NAME");
            } else if (line_key_is(reader, "LOCATION")) {
                photo->location = rest_of_line(reader, "LOCATION");
            } else if (line_key_is(reader, "COMMENT")) {
                photo->comment = rest_of_line(reader, "COMMENT");
            } else if (line_key_is(reader, "TAGS")) {
                read_tag_list(reader, *photo);
            } else if (line_key_is(reader, "END")) {
                // Checked only at the end, so the keys may come in any order.
                if (photo->name && photo->location) {
                    return photo;
                }
                return nullptr;
            }
        }
        return nullptr;
    });
}

std::unique_ptr<Album> album_parse(GalleryLineReader &reader) {
    return dropping_on_exhaustion([&reader]() -> std::unique_ptr<Album> {
        auto album = std::make_unique<Album>();
        while (next_block_line(reader)) {
            if (line_key_is(reader, "Name")) {
                album->name = rest_of_line(reader, "Name");
            } else if (line_key_is(reader, "Directory")) {
                album->directory = rest_of_line(reader, "Directory");
            } else if (line_key_is(reader, "Photo")) {
                // photo_parse reads on from the same reader through the photo's own "END", so this
                // loop resumes on the line after it.
                std::unique_ptr<Photo> photo = photo_parse(reader);
                // A dropped photo arrives here as null, so storage_addchild has to accept that;
                // the album itself goes on.
                storage_addchild(album.get(), photo);
            } else if (line_key_is(reader, "End")) {
                if (album->name) {
                    return album;
                }
                // Without a name the album goes to storage_delete along with the photos added so
                // far.
                storage_delete(std::move(album));
                return nullptr;
            }
        }
        storage_delete(std::move(album));
        return nullptr;
    });
}

std::unique_ptr<Group> group_parse(GalleryLineReader &reader) {
    return dropping_on_exhaustion([&reader]() -> std::unique_ptr<Group> {
        auto group = std::make_unique<Group>();
        while (next_block_line(reader)) {
            if (line_key_is(reader, "Name")) {
                group->name = rest_of_line(reader, "Name");
            } else if (line_key_is(reader, "Folded")) {
                // The key's presence is the whole value; nothing after it on the line is read.
                group->folded = 1;
            } else if (line_key_is(reader, "Album")) {
                // Albums nest as photos do in album_parse: the inner reader consumes its own
                // "End", so the "End" seen below belongs to the group.
                std::unique_ptr<Album> album = album_parse(reader);
                storage_addchild(group.get(), album);
            } else if (line_key_is(reader, "End")) {
                if (group->name) {
                    return group;
                }
                storage_delete(std::move(group));
                return nullptr;
            }
        }
        // A file cut short loses the whole open group, including albums that were already
        // complete.
        storage_delete(std::move(group));
        return nullptr;
    });
}
