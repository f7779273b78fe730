// SPDX-License-Identifier: GPL-3.0-or-later
// Linking, unlinking and deleting entities, and the model's stdout messages.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "file/report.h"
#include "storage/entity.h"
#include "storage/tags.h"

namespace {

// Follows entities as they change owner. storage_addchild empties the caller's unique_ptr when it
// takes a child, and storage_removechild hands a photo or album back with ownership.
// storage_delete accepts either an owned entity or a raw pointer, and reports one that is still
// marked attached. Messages go to stdout, where ReportCapture collects them so that a test can
// compare them step by step. Tags differ: they live in a registry shared by the process and
// outlast the storage they were added to.
std::unique_ptr<Photo> named_photo(const std::string &name) {
    auto photo = std::make_unique<Photo>();
    photo->name = name;
    photo->location = "/pictures/" + name;
    return photo;
}

// Reads each name unchecked, so the photos must have one, as those from named_photo do.
std::vector<std::string> photo_names(const Album &album) {
    std::vector<std::string> names;
    for (const auto &photo : album.photos) {
        names.push_back(*photo->name);
    }
    return names;
}

}  // namespace

TEST(Entities, AlbumKeepsPhotosInAttachOrderAndDetachKeepsTheRest) {
    ReportCapture capture;
    Album album;
    std::vector<Photo *> photos;
    for (const char *name : {"one", "two", "three"}) {
        auto photo = named_photo(name);
        // The raw pointer has to be taken before the attach, which leaves the unique_ptr null. It
        // stays valid for as long as the album owns the photo.
        photos.push_back(photo.get());
        storage_addchild(&album, photo);
        EXPECT_EQ(photo, nullptr) << "the album owns an attached photo";
    }
    EXPECT_EQ(album.photoCount, 3);
    EXPECT_EQ(photo_names(album), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(photos[1]->attached, 1);

    std::unique_ptr<Entity> detached = storage_removechild(&album, photos[1]);
    EXPECT_EQ(capture.take_stdout(), "");
    // An assertion rather than an expectation, because the next line dereferences the result.
    ASSERT_EQ(detached.get(), photos[1]);
    EXPECT_EQ(detached->attached, 0);
    EXPECT_EQ(album.photoCount, 2);
    EXPECT_EQ(photo_names(album), (std::vector<std::string>{"one", "three"}));

    // Detached, it can go into another album.
    Album other;
    // The photo is passed as a plain Entity here, so its kind has to come from the object and not
    // from the pointer's type.
    storage_addchild(&other, detached);
    EXPECT_EQ(detached, nullptr);
    EXPECT_EQ(other.photoCount, 1);
}

TEST(Entities, GroupAlbumCountFollowsEveryAttachAndDetach) {
    Group group;
    std::vector<Album *> albums;
    for (int i = 1; i <= 4; ++i) {
        auto album = std::make_unique<Album>();
        albums.push_back(album.get());
        storage_addchild(&group, album);
        EXPECT_EQ(group.albumCount, i);
    }
    // Frees the first album, so albums[0] must not be dereferenced from here on; albums[1] moves
    // to the front.
    storage_delete(storage_removechild(&group, albums[0]));
    EXPECT_EQ(group.albumCount, 3);
    EXPECT_EQ(group.albums.front().get(), albums[1]);
}

TEST(Entities, ChildrenThatAreNotTakenStayWithTheCaller) {
    ReportCapture capture;
    struct Case {
        const char *what;
        std::unique_ptr<Entity> parent;
        std::unique_ptr<Entity> child;
        std::string output;
    };
    std::vector<Case> cases;
    cases.push_back({"photo into a group", std::make_unique<Group>(), named_photo("p"), ""});
    cases.push_back(
        {"group into an album", std::make_unique<Album>(), std::make_unique<Group>(), ""});
    // The number is the parent's kind, not the child's: 2 for a photo here and 1 for a tag below.
    // Groups and albums can have children, and they refuse the wrong kind without a message.
    cases.push_back({"album into a photo", named_photo("p"), std::make_unique<Album>(),
                     "unknown entity type:2\n"});
    cases.push_back(
        {"photo into a tag", std::make_unique<Tag>(), named_photo("q"), "unknown entity type:1\n"});
    cases.push_back({"no parent", nullptr, named_photo("r"), ""});
    for (Case &c : cases) {
        // Remembered so that the check below can tell that the caller still holds this very
        // object, not merely something non-null.
        Entity *child = c.child.get();
        storage_addchild(c.parent.get(), c.child);
        EXPECT_EQ(capture.take_stdout(), c.output) << c.what;
        EXPECT_EQ(c.child.get(), child) << c.what;
        EXPECT_EQ(child->attached, 0) << c.what;
    }
}

TEST(Entities, AttachedFlagAloneRefusesTheAttach) {
    Album album;
    auto photo = named_photo("p");
    // Set by hand while no parent holds the photo, so the refusal can come only from the flag and
    // not from a search for an owner.
    photo->attached = 1;
    storage_addchild(&album, photo);
    EXPECT_NE(photo, nullptr);
    EXPECT_EQ(album.photoCount, 0);
    photo->attached = 0;
}

TEST(Entities, DetachMessages) {
    ReportCapture capture;
    Album album;
    auto held = named_photo("p");
    Photo *photo = held.get();
    storage_addchild(&album, held);

    EXPECT_EQ(storage_removechild(nullptr, photo), nullptr);
    EXPECT_EQ(capture.take_stdout(), "can not detach photo from null parent\n");
    // A refused detach changes nothing: the photo keeps its flag and the album its count.
    EXPECT_EQ(photo->attached, 1);
    EXPECT_EQ(album.photoCount, 1);

    Tag *tag = tag_findbyid(1);
    ASSERT_NE(tag, nullptr);
    Storage storage;
    // Null comes back because the registry, not the caller, goes on owning the tag. The number in
    // the message is the child's kind here, 1 for a tag and 5 for a storage, unlike in
    // storage_addchild.
    EXPECT_EQ(storage_removechild(&storage, tag), nullptr);
    EXPECT_EQ(storage_removechild(nullptr, &storage), nullptr);
    EXPECT_EQ(capture.take_stdout(), "unknown entity type:1\nunknown entity type:5\n");
    EXPECT_EQ(tag_findbyid(1), tag) << "the registry keeps its tag";
    EXPECT_EQ(tag->attached, 0);
    EXPECT_EQ(storage.attached, 1);
    // Detached, the tag is no longer reported as still attached.
    storage_delete(static_cast<Entity *>(tag));
    EXPECT_EQ(capture.take_stdout(), "");
    // Even storage_delete leaves the tag in the registry, at the same address.
    EXPECT_EQ(tag_findbyid(1), tag);
    // The test has changed a tag that the whole process shares, so the registry is reset for the
    // tests that follow.
    tags_reset_for_testing();
}

TEST(Entities, DeletingAnAttachedPhotoReportsItAndTakesItOutOfItsAlbum) {
    ReportCapture capture;
    Album album;
    std::vector<Photo *> photos;
    for (const char *name : {"one", "two", "three"}) {
        auto photo = named_photo(name);
        photos.push_back(photo.get());
        storage_addchild(&album, photo);
    }
    // Passes a raw pointer to a photo the album still owns. The photo is reported and removed from
    // the album, so photos[1] dangles afterwards and only its neighbours may be read.
    storage_delete(photos[1]);
    EXPECT_EQ(capture.take_stdout(), "entry still attached. type:2!\n");
    // The album holds nothing freed: AddressSanitizer would object here.
    EXPECT_EQ(album.photoCount, 2);
    EXPECT_EQ(photo_names(album), (std::vector<std::string>{"one", "three"}));
}

TEST(Entities, DeletingAnOwnedEntityMarkedAttachedReportsItsKind) {
    ReportCapture capture;
    auto album = std::make_unique<Album>();
    // No parent holds this album; the flag alone brings on the message, with 3 as the album's
    // kind.
    album->attached = 1;
    storage_delete(std::move(album));
    EXPECT_EQ(capture.take_stdout(), "entry still attached. type:3!\n");
}

TEST(Entities, DeletingAStorageDeletesEverythingQuietlyAndKeepsTheTags) {
    ReportCapture capture;
    tags_reset_for_testing();
    auto storage = std::make_unique<Storage>();
    storage->tags = &tags_getlist();
    // Builds 2 groups of 3 albums with 4 photos each, 24 photos in all. Children are filled before
    // they are attached, because attaching empties the local pointer.
    for (int g = 0; g < 2; ++g) {
        auto group = std::make_unique<Group>();
        group->name = "group";
        for (int a = 0; a < 3; ++a) {
            auto album = std::make_unique<Album>();
            album->name = "album";
            for (int p = 0; p < 4; ++p) {
                auto photo = named_photo("p");
                // This pointer is not handed to the storage and goes out of scope with each round;
                // the photo refers to its tags by id.
                std::unique_ptr<Tag> tag = tag_create();
                photo_addtag(*photo, *tag);
                storage_addchild(album.get(), photo);
            }
            storage_addchild(group.get(), album);
        }
        storage_addchild(storage.get(), group);
    }
    auto tag = tag_create();
    tag_setname(*tag, "kept");
    // The id is saved first, since handing the tag over leaves the pointer null, and the tag is
    // looked up by id after the storage is gone.
    const int32_t id = tag->id;
    storage_addchild(storage.get(), tag);
    EXPECT_EQ(tag, nullptr);

    storage_delete(std::move(storage));
    // Children deleted along with their parent are still attached at that point, yet no "entry
    // still attached" message may appear for them.
    EXPECT_EQ(capture.take_stdout(), "");
    ASSERT_NE(tag_findbyid(id), nullptr);
    EXPECT_EQ(*tag_findbyid(id)->name, "kept");
}
