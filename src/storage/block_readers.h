// SPDX-License-Identifier: GPL-3.0-or-later
// Readers of the tag, group, album and photo blocks of a gallery file.
#pragma once

#include <memory>

#include "storage/entity.h"
#include "storage/gallery_lines.h"

// Each reader starts after the block's opening line and reads through its
// closing line. It returns the block's entity when it is complete (a tag
// with an id > 0 and a name, a group or album with a name, a photo with a
// name and a location), and none otherwise: an incomplete block, the end of
// the file inside the block, or memory running out (the lines that are left
// of the block then go to the enclosing level). Blocks inside are attached
// as soon as they close, so children keep file order.
std::unique_ptr<Tag> tag_parse(GalleryLineReader &reader);
std::unique_ptr<Group> group_parse(GalleryLineReader &reader);
std::unique_ptr<Album> album_parse(GalleryLineReader &reader);
std::unique_ptr<Photo> photo_parse(GalleryLineReader &reader);
