// SPDX-License-Identifier: GPL-3.0-or-later
// Path join and the natural order of directory listings.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "file/directory_scan.h"
#include "file/path_join.h"

// Checks how AddPart joins a folder and a name, and how natural_less orders names when handed to
// std::sort. A slash is added only where the folder part is not empty and does not already end in
// a slash or colon.
TEST(PathJoin, SeparatorRule) {
    EXPECT_EQ(AddPart("", "a.jpg"), "a.jpg");
    EXPECT_EQ(AddPart("dir", "a.jpg"), "dir/a.jpg");
    EXPECT_EQ(AddPart("dir/", "a.jpg"), "dir/a.jpg");
    EXPECT_EQ(AddPart("Work:", "a.jpg"), "Work:a.jpg");
    EXPECT_EQ(AddPart("/", "x"), "/x");
}

TEST(NaturalOrder, NumbersByValueLettersWithoutCase) {
    std::vector<std::string> names = {"img10.jpg", "IMG2.jpg",  "img1.jpg", "b.png",
                                      "A.png",     "img02.jpg", "a.png"};
    std::sort(names.begin(), names.end(), natural_less);
    // std::sort does not keep the order of equal elements, so this fixed result relies on
    // natural_less separating near twins such as A.png and a.png.
    const std::vector<std::string> expected = {"A.png",    "a.png",     "b.png",    "img1.jpg",
                                               "IMG2.jpg", "img02.jpg", "img10.jpg"};
    EXPECT_EQ(names, expected);
}
