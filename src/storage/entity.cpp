// SPDX-License-Identifier: GPL-3.0-or-later
// Linking, unlinking and deleting the entities of a gallery database.
#include "storage/entity.h"

#include <algorithm>
#include <string>

#include "file/report.h"
#include "storage/room_for_one.h"
#include "storage/tags.h"

namespace {

// The model's messages go to standard output, one line each.
void report(const char *message) {
    report_stdout(message);
}

void report_unknown_type(uint8_t type) {
    report_stdout("unknown entity type:" + std::to_string(type) + "\n");
}

void report_still_attached(uint8_t type) {
    report_stdout("entry still attached. type:" + std::to_string(type) + "!\n");
}

template <typename Kind>
Kind *as(Entity *entity, uint8_t type) {
    return entity != nullptr && entity->type == type ? static_cast<Kind *>(entity) : nullptr;
}

// Appends `child` (known to be of kind Kind) to `list`; the list owns it.
template <typename Kind>
void append(std::vector<std::unique_ptr<Kind>> &list, Entity *parent,
            std::unique_ptr<Entity> &child) {
    make_room_for_one(list);
    child->owner = parent;
    child->attached = 1;
    list.emplace_back(static_cast<Kind *>(child.release()));
}

// Takes `child` out of `list`; empty when it is not there.
template <typename Kind>
std::unique_ptr<Entity> unlink(std::vector<std::unique_ptr<Kind>> &list, Entity *child) {
    const auto found = std::find_if(list.begin(), list.end(),
                                    [child](const auto &held) { return held.get() == child; });
    if (found == list.end()) {
        return nullptr;
    }
    std::unique_ptr<Entity> detached(found->release());
    list.erase(found);
    detached->owner = nullptr;
    detached->attached = 0;
    return detached;
}

// Empties `list` and deletes its entities one by one from the head, each
// detached first. Linear, where detaching each through the list's head
// would not be.
template <typename Kind>
void delete_children(std::vector<std::unique_ptr<Kind>> &list) {
    std::vector<std::unique_ptr<Kind>> children = std::move(list);
    list.clear();
    for (auto &child : children) {
        child->owner = nullptr;
        child->attached = 0;
        storage_delete(std::unique_ptr<Entity>(child.release()));
    }
}

}  // namespace

void storage_addchild(Entity *parent, std::unique_ptr<Entity> &child) {
    if (parent == nullptr || !child || child->attached != 0) {
        return;
    }
    if (Group *group = as<Group>(parent, ENTITY_GROUP)) {
        if (child->type == ENTITY_ALBUM) {
            append(group->albums, parent, child);
            group->albumCount = static_cast<int32_t>(group->albums.size());
        }
    } else if (Album *album = as<Album>(parent, ENTITY_ALBUM)) {
        if (child->type == ENTITY_PHOTO) {
            append(album->photos, parent, child);
            album->photoCount += 1;
        }
    } else if (Storage *storage = as<Storage>(parent, ENTITY_STORAGE)) {
        if (child->type == ENTITY_TAG) {
            std::unique_ptr<Tag> tag(static_cast<Tag *>(child.release()));
            tag_add(tag);
            child.reset(tag.release());
        } else if (child->type == ENTITY_GROUP) {
            append(storage->groups, parent, child);
        }
    } else {
        report_unknown_type(parent->type);
    }
}

std::unique_ptr<Entity> storage_removechild(Entity *parent, Entity *child) {
    if (child == nullptr || child->attached == 0) {
        return nullptr;
    }
    switch (child->type) {
        case ENTITY_GROUP:
            if (Storage *storage = as<Storage>(child->owner, ENTITY_STORAGE)) {
                return unlink(storage->groups, child);
            }
            break;
        case ENTITY_ALBUM:
            if (Group *group = as<Group>(child->owner, ENTITY_GROUP)) {
                std::unique_ptr<Entity> detached = unlink(group->albums, child);
                if (detached && parent != nullptr) {
                    group->albumCount -= 1;
                }
                return detached;
            }
            break;
        case ENTITY_PHOTO:
            if (parent == nullptr) {
                report("can not detach photo from null parent\n");
                return nullptr;
            }
            if (Album *album = as<Album>(child->owner, ENTITY_ALBUM)) {
                std::unique_ptr<Entity> detached = unlink(album->photos, child);
                if (detached) {
                    album->photoCount -= 1;
                }
                return detached;
            }
            break;
        default:
            report_unknown_type(child->type);
            // A tag stays in the registry, which owns it, but counts as
            // detached from then on; a storage is always attached.
            if (child->type == ENTITY_TAG) {
                child->attached = 0;
            }
            break;
    }
    return nullptr;
}

void storage_delete(std::unique_ptr<Entity> entity) {
    if (!entity) {
        return;
    }
    if (entity->type != ENTITY_STORAGE && entity->attached != 0) {
        report_still_attached(entity->type);
    }
    // Texts and tag ids go with the entity; children are detached and
    // deleted first, so no child ever outlives its parent's list.
    if (Album *album = as<Album>(entity.get(), ENTITY_ALBUM)) {
        delete_children(album->photos);
        album->photoCount = 0;
    } else if (Group *group = as<Group>(entity.get(), ENTITY_GROUP)) {
        delete_children(group->albums);
        group->albumCount = 0;
    } else if (Storage *storage = as<Storage>(entity.get(), ENTITY_STORAGE)) {
        delete_children(storage->groups);
    }
}

void storage_delete(Entity *entity) {
    if (entity == nullptr || entity->type == ENTITY_STORAGE) {
        return;
    }
    if (entity->type == ENTITY_TAG) {
        // A registered tag belongs to the registry for the whole run.
        if (entity->attached != 0) {
            report_still_attached(entity->type);
        }
        return;
    }
    if (entity->owner == nullptr || entity->attached == 0) {
        return;
    }
    report_still_attached(entity->type);
    // Take it out of its parent's list so the list holds nothing freed; the
    // parent's count follows, as a detach through the parent would do.
    std::unique_ptr<Entity> detached = storage_removechild(entity->owner, entity);
    storage_delete(std::move(detached));
}
