// SPDX-License-Identifier: GPL-3.0-or-later
// The tag registry: start-up tags, ids, duplicates and the photos' tag lists.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "file/report.h"
#include "storage/tags.h"

namespace {

// The registry reports duplicates on the debug output only; switch it on
// before anything in this program writes a debug line.
const bool debugOutputOn = [] {
    // The last argument 1 replaces a value already present in the environment. This runs while the
    // program's global constants are set up, ahead of the test bodies.
    setenv("TESSARINE_DEBUG", "1", 1);
    return true;
}();

// Builds a tag that is not yet registered: the id proposed by tag_create() is overwritten, and the
// caller owns the result until tag_add() accepts it.
std::unique_ptr<Tag> tag_with(int32_t id, const char *name) {
    auto tag = tag_create();
    tag->id = id;
    tag_setname(*tag, name);
    return tag;
}

class TagRegistryTest : public testing::Test {
  protected:
    void SetUp() override {
        // A failed assertion in SetUp makes GoogleTest skip the test body, so no test waits for
        // debug lines that cannot come.
        ASSERT_TRUE(debugOutputOn && debug_output_enabled());
        tags_reset_for_testing();
    }
};

}  // namespace

TEST_F(TagRegistryTest, StartsWithTheTwoStartUpTags) {
    const auto &tags = tags_getlist();
    ASSERT_EQ(tags.size(), 2u);
    EXPECT_EQ(tags[0]->id, 1);
    EXPECT_EQ(*tags[0]->name, "Tag1");
    EXPECT_EQ(*tags[0]->comment, "Comment for test tag one");
    EXPECT_EQ(tags[1]->id, 2);
    EXPECT_EQ(*tags[1]->name, "Tag2");
    EXPECT_EQ(*tags[1]->comment, "Comment for test tag two");
    EXPECT_EQ(tag_findbyid(2), tags[1].get());
    EXPECT_EQ(tag_findbyid(3), nullptr);
}

TEST_F(TagRegistryTest, NewTagsTakeTheLargestRegisteredIdPlusOne) {
    auto first = tag_create();
    EXPECT_EQ(first->id, 3);
    EXPECT_EQ(first->attached, 0);
    EXPECT_EQ(tag_create()->id, 3) << "an unregistered tag takes no id";

    // tag_add() gets the caller's pointer by reference, so it can take the tag over or leave it.
    // The next id follows the largest one, not the latest: after 40 and then 10 it is 41.
    auto big = tag_with(40, "forty");
    tag_add(big);
    auto small = tag_with(10, "ten");
    tag_add(small);
    EXPECT_EQ(tag_create()->id, 41);
    EXPECT_EQ(tags_getlist().back()->id, 10) << "registration order";
    tag_delete(std::move(first));
    tag_delete(nullptr);
}

TEST_F(TagRegistryTest, TheLargestIdWrapsToAnIdTheReaderNeverKeeps) {
    auto top = tag_with(2147483647, "top");
    tag_add(top);
    // No 32-bit id lies above 2147483647, so the next one drops to 0 or below, and the gallery
    // reader discards blocks with such ids.
    EXPECT_LE(tag_create()->id, 0);
}

TEST_F(TagRegistryTest, AnIdAlreadyRegisteredIsRefusedWithADebugLine) {
    ReportCapture capture;
    auto mine = tag_with(1, "Mine");
    tag_add(mine);
    EXPECT_EQ(capture.take_stderr(), "[Storage:Tags]: Duplicate tag encountered:1 Mine\n");
    ASSERT_NE(mine, nullptr) << "the caller keeps a refused tag";
    EXPECT_EQ(*tag_findbyid(1)->name, "Tag1");
    EXPECT_EQ(tags_getlist().size(), 2u);
}

TEST_F(TagRegistryTest, SettersReplaceTheTextWithACopy) {
    auto tag = tag_create();
    std::string text = "Sea";
    const std::string &copy = tag_setname(*tag, text);
    text = "changed";
    EXPECT_EQ(copy, "Sea");
    // The returned reference must be the tag's own string, which is why changing the caller's text
    // afterwards has no effect on it.
    EXPECT_EQ(&copy, &*tag->name);
    EXPECT_EQ(tag_setcomment(*tag, "Cold"), "Cold");
    tag_setname(*tag, "Shore");
    EXPECT_EQ(*tag->name, "Shore");
}

TEST_F(TagRegistryTest, PhotoTagListGrowsInStepsOfEightAndKeepsTheOrder) {
    Photo photo;
    EXPECT_EQ(photo.tagCapacity, 0);
    EXPECT_TRUE(photo.tagIds.empty());
    std::vector<int> expected;
    // 17 ids cross two steps: the capacity is 8 for 1 to 8 ids, 16 for 9 to 16, and 24 from the
    // 17th.
    for (int32_t id = 101; id <= 117; ++id) {
        const int capacityBefore = photo.tagCapacity;
        EXPECT_EQ(photo_addtag(photo, *tag_with(id, "t")), 1);
        expected.push_back(id);
        const int count = static_cast<int>(expected.size());
        // Rounds up to a multiple of 8 by whole-number division: 8 ids give 15 / 8 * 8 = 8, and 9
        // give 16 / 8 * 8 = 16.
        const int wanted = (count + 7) / 8 * 8;
        EXPECT_EQ(photo.tagCapacity, wanted)
            << "after " << count << " ids, from " << capacityBefore;
        // The extra element leaves room for the ending 0 when the list is full: with 8 ids the 0
        // sits at index 8 of 9.
        ASSERT_EQ(photo.tagIds.size(), static_cast<size_t>(photo.tagCapacity) + 1);
        std::vector<int> stored(photo.tagIds.begin(), photo.tagIds.begin() + count);
        EXPECT_EQ(stored, expected);
        EXPECT_EQ(photo.tagIds[count], 0) << "the ending 0";
    }
}

TEST_F(TagRegistryTest, ATagIsAddedToAPhotoOnce) {
    Photo photo;
    const Tag &tag1 = *tag_findbyid(1);
    EXPECT_EQ(photo_addtag(photo, tag1), 1);
    EXPECT_EQ(photo_addtag(photo, *tag_findbyid(2)), 1);
    // The id is already listed, so the call returns 0 and the list stays 1, 2, 0.
    EXPECT_EQ(photo_addtag(photo, tag1), 0);
    EXPECT_EQ(photo.tagIds[0], 1);
    EXPECT_EQ(photo.tagIds[1], 2);
    EXPECT_EQ(photo.tagIds[2], 0);
}

TEST_F(TagRegistryTest, IdsAboveSixteenBitsAreStoredByTheirLowBits) {
    Photo photo;
    auto wide = tag_with(65536 + 5, "wide");
    EXPECT_EQ(photo_addtag(photo, *wide), 1);
    // 65541 is 65536 + 5, so the low 16 bits hold 5.
    EXPECT_EQ(photo.tagIds[0], 5);
    // The stored 5 never equals 65541, so the same tag goes in again, and
    // it blocks the real tag 5.
    EXPECT_EQ(photo_addtag(photo, *wide), 1);
    EXPECT_EQ(photo_addtag(photo, *tag_with(5, "five")), 0);
}
