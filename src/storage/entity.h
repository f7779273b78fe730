// SPDX-License-Identifier: GPL-3.0-or-later
// The in-memory gallery database: attaching, detaching and deleting the
// entities of its tree (entity_kinds.h).
#pragma once

#include <memory>

#include "storage/entity_kinds.h"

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
