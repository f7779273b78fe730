// SPDX-License-Identifier: GPL-3.0-or-later
// The process-wide tag registry and the photos' tag lists.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "storage/entity_kinds.h"

// The registered tags in registration order. It holds "Tag1" (id 1) and
// "Tag2" (id 2) from before main on, gains the tags of every loaded file,
// and lives for the whole run.
const std::vector<std::unique_ptr<Tag>> &tags_getlist();

// A new, unregistered tag whose id is the largest registered id + 1 (1 when
// the registry is empty). None when memory runs out.
std::unique_ptr<Tag> tag_create();

// Registers `tag` at the tail of the registry, which then owns it and leaves
// `tag` empty. A tag whose id is already registered is refused: the debug
// output gets "[Storage:Tags]: Duplicate tag encountered:%d %s\n" and the
// caller keeps the tag. Nothing happens for none.
void tag_add(std::unique_ptr<Tag> &tag);

// Replace the tag's name / comment with a copy of `text`; return the copy.
const std::string &tag_setname(Tag &tag, std::string_view text);
const std::string &tag_setcomment(Tag &tag, std::string_view text);

// The registered tag with this id, or none.
Tag *tag_findbyid(int32_t id);

// Releases a tag that was never registered, with its texts. Nothing happens
// for none.
void tag_delete(std::unique_ptr<Tag> tag);

// Adds the tag's id (its low 16 bits) at the end of the photo's tag list,
// growing the capacity in steps of 8. Returns 1 when added, 0 when a stored
// id equals the tag's full id already or memory ran out (photo unchanged).
int photo_addtag(Photo &photo, const Tag &tag);

// Puts the registry back to its start-up content ("Tag1" and "Tag2"). The
// program never calls it; tests and the fuzzer do, to start each case from
// the same registry. Photos keep plain ids, so no pointer is left dangling.
void tags_reset_for_testing();
