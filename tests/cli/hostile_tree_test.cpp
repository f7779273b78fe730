// SPDX-License-Identifier: GPL-3.0-or-later
// tessarine-cli --recursive over hostile trees: a folder link planted in
// the source that leads out of it, with and without --follow-links, and
// trees deeper than a run can hold, by the album path limit and by the
// open files the run may have. Each folder left out is named and counted.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "../settings/temp_folder.h"
#include "cli_child.h"
#include "codecs/jpeg/jpeg_writer.h"

namespace fs = std::filesystem;

namespace {

using cli_test::Outcome;

bool contains(const std::string &text, const std::string &part) {
    return text.find(part) != std::string::npos;
}

class CliHostileTree : public testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(src_);
        std::vector<unsigned char> rgb(32 * 24 * 3, 90);
        ASSERT_EQ(write_JPEG_file(rgb.data(), picture_.c_str(), 90, 32, 24), std::nullopt);
        fs::copy_file(picture_, src_ + "/top.jpg");
    }
    // A chain too deep for one path is taken apart before the folder is.
    void TearDown() override {
        if (fs::is_directory(src_ + "/d")) {
            remove_deep_chain();
        }
    }
    Outcome run(const std::vector<std::string> &arguments, rlim_t openFilesLimit = 0) {
        return cli_test::run_to_end(arguments, folder_.path() / "stderr.txt", 0, openFilesLimit);
    }
    // A chain of `levels` folders named `name` below the source, a picture
    // in each; returns the path of each level, the first first.
    std::vector<std::string> make_chain(int levels, const std::string &name) {
        std::vector<std::string> chain;
        std::string folder = src_;
        for (int level = 1; level <= levels; ++level) {
            folder += "/" + name;
            fs::create_directory(folder);
            fs::copy_file(picture_, folder + "/p.jpg");
            chain.push_back(folder);
        }
        return chain;
    }
    // `levels` folders named "d", one in the other below the source, a
    // picture in each: made from the bottom up by renames, as no path to
    // the deepest would be taken whole.
    void make_deep_chain(int levels) {
        const fs::path below = folder_.path() / "below";
        const fs::path level = folder_.path() / "level";
        fs::create_directory(below);
        fs::copy_file(picture_, below / "p.jpg");
        for (int made = 1; made < levels; ++made) {
            fs::create_directory(level);
            fs::copy_file(picture_, level / "p.jpg");
            fs::rename(below, level / "d");
            fs::rename(level, below);
        }
        fs::rename(below, src_ + "/d");
    }
    // Takes a chain of "d" folders apart from the top, for the same reason.
    void remove_deep_chain() {
        const fs::path top = folder_.path() / "top";
        const fs::path rest = folder_.path() / "rest";
        fs::rename(src_ + "/d", top);
        while (fs::exists(top / "d")) {
            fs::rename(top / "d", rest);
            fs::remove_all(top);
            fs::rename(rest, top);
        }
        fs::remove_all(top);
    }
    TempFolder folder_;
    std::string picture_ = (folder_.path() / "picture.jpg").string();
    std::string src_ = (folder_.path() / "src").string();
    std::string dst_ = (folder_.path() / "dst").string();
};

}  // namespace

TEST_F(CliHostileTree, AFolderLinkOutOfTheSourceIsNamedUnlessFollowLinksIsGiven) {
    const fs::path secret = folder_.path() / "private";
    fs::create_directory(secret);
    fs::copy_file(picture_, secret / "secret.jpg");
    fs::create_directory_symlink(secret, src_ + "/holiday");
    fs::create_directory_symlink("/etc", src_ + "/etc_link");
    const Outcome kept = run({"--recursive", "--verbose", src_, dst_});
    ASSERT_EQ(kept.status, 0) << kept.err;
    EXPECT_TRUE(contains(kept.err, "tessarine-cli: skipped " + src_ +
                                       "/holiday: a link out of the source, not followed\n"))
        << kept.err;
    EXPECT_TRUE(contains(kept.err, "skipped " + src_ + "/etc_link: a link out of the source"))
        << kept.err;
    EXPECT_TRUE(contains(kept.err, "1 picture written, 0 files skipped, 2 folders skipped; "))
        << kept.err;
    EXPECT_FALSE(fs::exists(dst_ + "/holiday"));
    EXPECT_FALSE(fs::exists(dst_ + "/etc_link"));
    // Without --verbose the count still says it.
    fs::remove_all(dst_);
    const Outcome quiet = run({"--recursive", src_, dst_});
    ASSERT_EQ(quiet.status, 0) << quiet.err;
    EXPECT_FALSE(contains(quiet.err, "skipped " + src_)) << quiet.err;
    EXPECT_TRUE(contains(quiet.err, ", 2 folders skipped; ")) << quiet.err;

    fs::remove_all(dst_);
    fs::remove(src_ + "/etc_link");
    const Outcome followed = run({"--recursive", "--follow-links", "--verbose", src_, dst_});
    ASSERT_EQ(followed.status, 0) << followed.err;
    EXPECT_TRUE(contains(followed.err, "2 pictures written, 0 files skipped; ")) << followed.err;
    EXPECT_EQ(read_bytes(dst_ + "/holiday/pic/secret.jpg"), read_bytes(secret / "secret.jpg"));
}

// 2,100 nested folders, deeper than any path the system takes whole: the
// first ~330 levels were the end of such a tree, without a word. Now every
// level within the album path limit (and the open files) is an album, and
// the first folder below the deepest one reached is named and counted.
TEST_F(CliHostileTree, ADeepTreeIsWalkedAsFarAsARunHoldsAndTheRestIsCounted) {
    constexpr int kLevels = 2100;
    make_deep_chain(kLevels);
    std::vector<std::string> chain;
    for (std::string folder = src_; chain.size() < kLevels;) {
        folder += "/d";
        chain.push_back(folder);
    }
    const auto firstPast = std::find_if(chain.begin(), chain.end(),
                                        [](const std::string &path) { return path.size() > 999; });
    ASSERT_GT(firstPast - chain.begin(), 400);
    const Outcome outcome = run({"--recursive", "--verbose", src_, dst_});
    ASSERT_EQ(outcome.status, 0) << outcome.err.substr(0, 2000);
    EXPECT_FALSE(contains(outcome.err, "could not")) << outcome.err.substr(0, 2000);
    size_t reached = 0;
    while (reached < chain.size() &&
           fs::exists(dst_ + chain[reached].substr(src_.size()) + "/index.html")) {
        ++reached;
    }
    // As deep as the path limit allows, unless the open files end it first.
    ASSERT_GT(reached, 120u);
    ASSERT_LE(chain.begin() + static_cast<long>(reached), firstPast);
    const std::string why = chain.begin() + static_cast<long>(reached) == firstPast
                                ? "path too long"
                                : "too deep below the source";
    EXPECT_TRUE(contains(outcome.err, "skipped " + chain[reached] + ": " + why + "\n"))
        << why << "\n"
        << outcome.err.substr(0, 2000);
    EXPECT_TRUE(contains(outcome.err, ", 1 folder skipped; ")) << outcome.err.substr(0, 2000);
}

// With few descriptors the run goes as deep as they allow and names the
// first folder below: no output of a level fails for want of one.
TEST_F(CliHostileTree, ATreeDeeperThanTheOpenFilesAllowIsCutWithAWord) {
    const std::vector<std::string> chain = make_chain(120, "d");
    const Outcome outcome = run({"--recursive", "--verbose", "--jobs", "2", src_, dst_}, 400);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_FALSE(contains(outcome.err, "could not")) << outcome.err;
    int albums = 0;
    while (
        albums < static_cast<int>(chain.size()) &&
        fs::exists(dst_ + chain[static_cast<size_t>(albums)].substr(src_.size()) + "/pic/p.jpg")) {
        ++albums;
    }
    ASSERT_GT(albums, 10);
    ASSERT_LT(albums, static_cast<int>(chain.size()));
    EXPECT_TRUE(contains(outcome.err, "skipped " + chain[static_cast<size_t>(albums)] +
                                          ": too deep below the source\n"))
        << outcome.err;
    EXPECT_TRUE(contains(outcome.err, std::to_string(albums + 1) +
                                          " pictures written, 0 files skipped, 1 folder skipped"))
        << outcome.err;
}
