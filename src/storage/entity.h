// SPDX-License-Identifier: GPL-3.0-or-later
// The in-memory gallery database: storage root, groups, albums, photos, tags.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Kind codes; the messages of the model print these numbers.
enum EntityType : uint8_t {
    ENTITY_TAG = 1,
    ENTITY_PHOTO = 2,
    ENTITY_ALBUM = 3,
    ENTITY_GROUP = 4,
    ENTITY_STORAGE = 5,
};

struct Tag;
struct Photo;
struct Album;
struct Group;
struct Storage;

// The part every entity shares. An entity that is attached is owned by its
// parent's child list (or, for a tag, by the tag registry); one that is not
// attached is owned by whoever holds its std::unique_ptr.
struct Entity {
    Entity(const Entity &) = delete;
    Entity &operator=(const Entity &) = delete;
    virtual ~Entity() = default;

    uint8_t type;             // one of EntityType
    uint8_t attached = 0;     // 1 while in a parent's list; always 1 for a storage
    Entity *owner = nullptr;  // the parent whose list holds it, none otherwise

  protected:
    explicit Entity(uint8_t kind) : type(kind) {}
};

// A text field: absent until the file (or a setter) gives it a value.
using Text = std::optional<std::string>;

struct Tag : Entity {
    Tag() : Entity(ENTITY_TAG) {}
    Text name;
    Text comment;
    int32_t id = 0;
};

struct Photo : Entity {
    Photo() : Entity(ENTITY_PHOTO) {}
    Text name;
    Text location;  // path of the picture file
    // Tag ids (low 16 bits of each tag's id) in the order added, then 0s up
    // to tagCapacity + 1 slots. Empty, with capacity 0, for a photo without
    // tags.
    std::vector<uint16_t> tagIds;
    int32_t tagCapacity = 0;
    Text comment;
};

struct Album : Entity {
    Album() : Entity(ENTITY_ALBUM) {}
    Text name;
    Text comment;
    std::vector<std::unique_ptr<Photo>> photos;  // attachment order
    int32_t photoCount = 0;
    Text directory;
};

struct Group : Entity {
    Group() : Entity(ENTITY_GROUP) {}
    std::vector<std::unique_ptr<Album>> albums;  // attachment order
    int32_t albumCount = 0;
    Text name;
    Text comment;
    uint8_t folded = 0;
};

struct Storage : Entity {
    Storage() : Entity(ENTITY_STORAGE) { attached = 1; }
    std::vector<std::unique_ptr<Group>> groups;  // attachment order
    // The process-wide tag registry (tags_getlist); not owned.
    const std::vector<std::unique_ptr<Tag>> *tags = nullptr;
};

// Attaches `child` at the tail of `parent`'s list: a group takes albums, an
// album photos, a storage groups and tags (a tag goes to the tag registry,
// which refuses an id it already has). When the child is taken, the list
// owns it and `child` is left empty, with the child marked attached. A null
// parent or child, a child already attached, or a kind the parent does not
// take leaves `child` with the caller; a tag or photo as parent prints
// "unknown entity type:%d\n" on stdout.
void storage_addchild(Entity *parent, std::unique_ptr<Entity> &child);

template <typename Kind>
void storage_addchild(Entity *parent, std::unique_ptr<Kind> &child) {
    std::unique_ptr<Entity> handed(child.release());
    storage_addchild(parent, handed);
    child.reset(static_cast<Kind *>(handed.release()));
}

// Detaches `child` from its list and hands it back to the caller, marked
// not attached; the parent's count goes down when a parent is given. Gives
// none when nothing was detached: a null or unattached child; a photo with
// a null parent (prints "can not detach photo from null parent\n" and the
// photo stays where it is); a tag or storage (prints "unknown entity
// type:%d\n"; a tag stays in the registry but is marked not attached).
std::unique_ptr<Entity> storage_removechild(Entity *parent, Entity *child);

// Deletes an entity the caller owns, with its texts and all its children.
// An entity still marked attached prints "entry still attached. type:%d!\n"
// first (never for a storage). A storage leaves its tags in the registry.
void storage_delete(std::unique_ptr<Entity> entity);

// Deletes an entity that sits in its parent's list: prints the still-attached
// message, takes it out of that list (the count goes down) and deletes it.
// A tag is left to the registry after the message. Does nothing for none or
// for an entity that is in no list (the holder of its unique_ptr owns it).
void storage_delete(Entity *entity);
