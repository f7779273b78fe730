// SPDX-License-Identifier: GPL-3.0-or-later
// The kinds of entity of the in-memory gallery database (storage root,
// groups, albums, photos, tags): what the tree functions of entity.h and the
// tag registry of tags.h both work on.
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
