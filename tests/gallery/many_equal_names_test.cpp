// SPDX-License-Identifier: GPL-3.0-or-later
// Output names of lists full of clashes: thousands of equal names (a
// gallery file can hold them) get their numbers without a search from 2
// each time, and the names are the same as that plain search gives.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "gallery/plan/output_names.h"
#include "gallery/plan/output_plan.h"

namespace {

// The rule read plainly: the first of stem_2.ext, stem_3.ext, ... that no
// earlier entry has taken.
std::vector<std::string> plain_search(const std::vector<std::string> &names) {
    std::vector<std::string> output;
    std::unordered_set<std::string> taken;
    for (const std::string &name : names) {
        std::string candidate = name;
        change_url(candidate);
        candidate = as_path_component(candidate);
        if (taken.contains(candidate)) {
            const size_t dot = candidate.rfind('.');
            const bool ext = dot != std::string::npos && dot > 0;
            const std::string stem = ext ? candidate.substr(0, dot) : candidate;
            const std::string tail = ext ? candidate.substr(dot) : "";
            int number = 2;
            while (taken.contains(stem + "_" + std::to_string(number) + tail)) {
                ++number;
            }
            candidate = stem + "_" + std::to_string(number) + tail;
        }
        taken.insert(candidate);
        output.push_back(candidate);
    }
    return output;
}

TEST(ManyEqualNames, ClashesAndTakenNumbersGiveThePlainSearchsNames) {
    // Names drawn from a few that clash with each other, with the numbered
    // forms and after the space and "/" rules.
    const std::vector<std::string> pool = {"a.jpg",   "a_2.jpg", "a_3.jpg", "a 2.jpg", "a02.jpg",
                                           "a",       "a_2",     "a_2_2",   ".jpg",    "a/b.jpg",
                                           "a_b.jpg", "..",      "_..",     "a_10.jpg"};
    std::mt19937 random(9);
    for (int trial = 0; trial < 200; ++trial) {
        std::vector<std::string> names;
        for (int i = 0; i < 300; ++i) {
            names.push_back(pool[random() % pool.size()]);
        }
        ASSERT_EQ(assign_output_names(names), plain_search(names)) << "trial " << trial;
    }
}

TEST(ManyEqualNames, FiftyThousandEqualNamesAreAllDistinct) {
    const std::vector<std::string> names(50000, "IMG_0001.JPG");
    const std::vector<std::string> output = assign_output_names(names);
    EXPECT_EQ(output.front(), "IMG_0001.JPG");
    EXPECT_EQ(output[1], "IMG_0001_2.JPG");
    EXPECT_EQ(output.back(), "IMG_0001_50000.JPG");
    EXPECT_EQ(std::set<std::string>(output.begin(), output.end()).size(), names.size());
}

TEST(ManyEqualNames, TheRunsPlanNumbersFiftyThousandNamesInAnyCase) {
    // Upper and lower case take turns: one clash for the plan, which folds
    // case, so the numbers count on across both.
    std::vector<std::string> names;
    for (int i = 0; i < 50000; ++i) {
        names.push_back(i % 2 == 0 ? "IMG_0001.JPG" : "img_0001.jpg");
    }
    GallerySettings settings;
    settings.tPictureDir = "./";
    OutputPlan plan(settings, 1);
    plan.add_pictures(names);
    EXPECT_EQ(plan.pictures().front().name, "IMG_0001.JPG");
    EXPECT_EQ(plan.pictures()[1].name, "img_0001_2.jpg");
    EXPECT_EQ(plan.pictures().back().name, "img_0001_50000.jpg");
}

}  // namespace
