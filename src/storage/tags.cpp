// SPDX-License-Identifier: GPL-3.0-or-later
// Tag registry: tags in registration order, indexed by id for the lookups.
#include "storage/tags.h"

#include <algorithm>
#include <new>
#include <unordered_map>

#include "file/report.h"
#include "storage/room_for_one.h"

namespace {

struct TagRegistry {
    std::vector<std::unique_ptr<Tag>> tags;
    // Ids are unique within the registry, so the first tag with an id is
    // the only one; the index keeps loading a file of many tags linear.
    std::unordered_map<int32_t, Tag *> byId;
    int32_t largestId = 0;  // meaningful while tags is not empty
};

TagRegistry &registry() {
    static TagRegistry instance;
    return instance;
}

void register_startup_tag(const char *name, const char *comment) {
    std::unique_ptr<Tag> tag = tag_create();
    if (!tag) {
        return;
    }
    tag_setname(*tag, name);
    tag_setcomment(*tag, comment);
    tag_add(tag);
}

void register_startup_tags() {
    TagRegistry &tags = registry();
    tags.tags.clear();
    tags.byId.clear();
    tags.largestId = 0;
    register_startup_tag("Tag1", "Comment for test tag one");
    register_startup_tag("Tag2", "Comment for test tag two");
}

// The start-up tags are in the registry before main runs.
const bool startupTagsRegistered = (register_startup_tags(), true);

}  // namespace

const std::vector<std::unique_ptr<Tag>> &tags_getlist() {
    return registry().tags;
}

std::unique_ptr<Tag> tag_create() {
    const TagRegistry &tags = registry();
    try {
        auto tag = std::make_unique<Tag>();
        // Wraps like the 32-bit field it is (no overflow of a signed int).
        const uint32_t largest = tags.tags.empty() ? 0u : static_cast<uint32_t>(tags.largestId);
        tag->id = static_cast<int32_t>(largest + 1u);
        return tag;
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

void tag_add(std::unique_ptr<Tag> &tag) {
    if (!tag) {
        return;
    }
    TagRegistry &tags = registry();
    if (tags.byId.count(tag->id) != 0) {
        report_debug("[Storage:Tags]: Duplicate tag encountered:%d %s\n", tag->id,
                     tag->name ? tag->name->c_str() : "(null)");
        return;
    }
    try {
        make_room_for_one(tags.tags);
        tags.byId.emplace(tag->id, tag.get());
    } catch (const std::bad_alloc &) {
        return;
    }
    tags.largestId = tags.tags.empty() ? tag->id : std::max(tags.largestId, tag->id);
    tag->attached = 1;
    tags.tags.push_back(std::move(tag));
}

const std::string &tag_setname(Tag &tag, std::string_view text) {
    tag.name = std::string(text);
    return *tag.name;
}

const std::string &tag_setcomment(Tag &tag, std::string_view text) {
    tag.comment = std::string(text);
    return *tag.comment;
}

Tag *tag_findbyid(int32_t id) {
    const TagRegistry &tags = registry();
    const auto found = tags.byId.find(id);
    return found == tags.byId.end() ? nullptr : found->second;
}

void tag_delete(std::unique_ptr<Tag> tag) {
    tag.reset();
}

int photo_addtag(Photo &photo, const Tag &tag) {
    size_t count = 0;
    while (count < photo.tagIds.size() && photo.tagIds[count] != 0) {
        // The stored 16-bit id against the full id: an id above 65535 is
        // never found again, as the file format has it.
        if (static_cast<int64_t>(photo.tagIds[count]) == static_cast<int64_t>(tag.id)) {
            return 0;
        }
        ++count;
    }
    if (static_cast<int64_t>(count) >= static_cast<int64_t>(photo.tagCapacity)) {
        try {
            // Room for 8 more ids plus the ending 0.
            photo.tagIds.resize(count + 9, 0);
        } catch (const std::bad_alloc &) {
            return 0;
        }
        photo.tagCapacity += 8;
    }
    photo.tagIds[count] = static_cast<uint16_t>(tag.id);
    photo.tagIds[count + 1] = 0;
    return 1;
}

void tags_reset_for_testing() {
    register_startup_tags();
}
