// SPDX-License-Identifier: GPL-3.0-or-later
// Albums of folders: the tree of a gallery with sub-folders (sub-albums at
// the same place, up links, a sub-folder named like an output, hidden
// folders, loops and the destination inside the source passed over), the
// sub-album cells in the grid, covers and counts, and a flat folder that
// comes out as it always did; folder links out of the source, and trees
// deeper than a run holds, named and counted.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "file/directory_scan.h"
#include "gallery/plan/album_tree.h"
#include "gallery/plan/skip_reason.h"
#include "gallery_test_support.h"

namespace fs = std::filesystem;
using gallery_test::make_list;
using gallery_test::read_text;
using gallery_test::run_generate;
using gallery_test::ScratchDir;
using gallery_test::tree_of;
using gallery_test::write_fake_picture;

namespace {

bool contains(const std::string &text, const std::string &part) {
    return text.find(part) != std::string::npos;
}

// A source tree of fake pictures; `run` makes its gallery.
struct SourceTree {
    ScratchDir dir;
    std::string source = dir / "src";
    explicit SourceTree(const std::vector<std::string> &pictures) {
        fs::create_directory(source);
        for (const std::string &path : pictures) {
            fs::create_directories(fs::path(source + "/" + path).parent_path());
            write_fake_picture(source + "/" + path, 20, 20);
        }
    }
    // Runs with sub-folders into `destination`, the source's own files
    // all selected; `onSignal` as run_generate's.
    gallery_test::RunReport run(const std::string &destination, GallerySettings settings = {},
                                const std::function<void(GenerationState &)> &onSignal = {}) {
        fs::create_directories(destination);
        settings.tSrcName = source;
        settings.tDstName = destination;
        settings.includeSubfolders = true;
        std::vector<std::string> names;
        for (const DirectoryEntry &entry : list_plain_files(source, false)) {
            names.push_back(entry.name);
        }
        FileList list = make_list(settings, names);
        return run_generate(settings, list, onSignal);
    }
};

// The paths of a tree, files and folders alike.
std::set<std::string> paths_of(const fs::path &root) {
    std::set<std::string> paths;
    for (const auto &[path, bytes] : tree_of(root)) {
        paths.insert(path);
    }
    return paths;
}

const char kUpRow[] =
    "<table><tr>\n<td align=\"middle\"><a href=\"../index.html\">Up</a></td>\n</tr>\n</table>\n";

}  // namespace

TEST(Albums, SubFoldersBecomeAlbumsAtTheSamePlace) {
    SourceTree tree({"top.pic", "Trip/b1.pic", "Trip/b2.pic", "Trip/Day 1/c1.pic", "pic/d1.pic",
                     ".hidden/h1.pic", "gallery/old.pic"});
    // A loop back to the source, and a second way into Trip.
    fs::create_directory_symlink(tree.source, tree.source + "/Trip/loop");
    fs::create_directory_symlink(tree.source + "/Trip", tree.source + "/again");
    // The destination lies inside the source: never an album of its own.
    const std::string destination = tree.source + "/gallery";
    const auto report = tree.run(destination);
    ASSERT_EQ(report.error, nullptr) << report.ending;

    const std::set<std::string> expected = {
        "index.html", "pic", "pic/top.pic", "pic/top.pic.html", "prev", "prev/top.pic",
        // the sub-folder "pic" keeps clear of the picture folder
        "pic_2", "pic_2/index.html", "pic_2/pic", "pic_2/pic/d1.pic", "pic_2/pic/d1.pic.html",
        "pic_2/prev", "pic_2/prev/d1.pic",
        // "again" and "Trip" are one folder: only the first in name order
        "again", "again/index.html", "again/pic", "again/pic/b1.pic", "again/pic/b1.pic.html",
        "again/pic/b2.pic", "again/pic/b2.pic.html", "again/prev", "again/prev/b1.pic",
        "again/prev/b2.pic", "again/Day 1", "again/Day 1/index.html", "again/Day 1/pic",
        "again/Day 1/pic/c1.pic", "again/Day 1/pic/c1.pic.html", "again/Day 1/prev",
        "again/Day 1/prev/c1.pic",
        // the destination's own earlier picture, in its folder: passed over
        "old.pic"};
    EXPECT_EQ(paths_of(destination), expected);

    // Sub-albums first, each linking to its index page with its cover.
    const std::string top = read_text(destination + "/index.html");
    const size_t again = top.find(
        "<td align=center valign=bottom><a href=\"again/index.html\"><img "
        "src=\"again/prev/b1.pic\" alt=\"again\" border=0></a><br><a "
        "href=\"again/index.html\"><font face=\"Verdana,Arial\" size=2>again (3)</font></a></td>");
    const size_t pic = top.find("<a href=\"pic_2/index.html\"><img src=\"pic_2/prev/d1.pic\"");
    const size_t picture = top.find("<a href=\"pic/top.pic.html\">");
    ASSERT_NE(again, std::string::npos) << top;
    ASSERT_NE(pic, std::string::npos) << top;
    EXPECT_TRUE(again < pic && pic < picture);
    EXPECT_TRUE(contains(top, ">pic (1)</font>"));
    EXPECT_FALSE(contains(top, "Up</a>")) << "the top album has no parent";

    // Each sub-album links up; the nested one to its own parent.
    const std::string trip = read_text(destination + "/again/index.html");
    EXPECT_TRUE(contains(trip, kUpRow)) << trip;
    EXPECT_TRUE(contains(trip, "<a href=\"Day%201/index.html\">"));
    EXPECT_TRUE(contains(read_text(destination + "/again/Day 1/index.html"), kUpRow));
    // Its picture pages stay within it.
    EXPECT_TRUE(
        contains(read_text(destination + "/again/pic/b1.pic.html"), "href=\"../index.html\""));
}

TEST(Albums, AlbumCellsComeFirstAndCountInTheGrid) {
    // Three albums and two pictures at 2 x 1 a page: three pages, the
    // third album sharing the second page with the first picture.
    SourceTree tree({"x1.pic", "x2.pic", "A/a.pic", "B/b.pic", "C/c.pic"});
    GallerySettings settings;
    settings.picsColumns = 2;
    settings.tColumnsOnPage = 1;
    const std::string destination = tree.dir / "dst";
    ASSERT_EQ(tree.run(destination, settings).error, nullptr);
    const std::string first = read_text(destination + "/index.html");
    const std::string second = read_text(destination + "/0index.html");
    const std::string third = read_text(destination + "/1index.html");
    EXPECT_TRUE(contains(first, "A/index.html") && contains(first, "B/index.html"));
    EXPECT_FALSE(contains(first, "pic/x1.pic.html"));
    EXPECT_TRUE(contains(second, "C/index.html") && contains(second, "pic/x1.pic.html"));
    EXPECT_TRUE(contains(third, "pic/x2.pic.html"));
    EXPECT_FALSE(fs::exists(destination + "/2index.html"));
    EXPECT_TRUE(contains(third, ">Prev</a>"));
}

TEST(Albums, CoversAndCountsReachUpThroughEmptyAlbums) {
    // "Years" has no picture of its own: its cover is its first
    // sub-album's, its count everything below it.
    SourceTree tree({"Years/2020/a.pic", "Years/2020/b.pic", "Years/2021/c.pic"});
    fs::create_directory(tree.source + "/Empty");
    gallery_test::write_text(tree.source + "/Empty/notes.txt", "no picture");
    const std::string destination = tree.dir / "dst";
    ASSERT_EQ(tree.run(destination).error, nullptr);
    const std::string top = read_text(destination + "/index.html");
    EXPECT_TRUE(contains(top, "<img src=\"Years/2020/prev/a.pic\" alt=\"Years\"")) << top;
    EXPECT_TRUE(contains(top, ">Years (3)</font>"));
    // An album without a picture anywhere has a name and no cover.
    EXPECT_TRUE(contains(top,
                         "<td align=center valign=bottom><a href=\"Empty/index.html\"><font "
                         "face=\"Verdana,Arial\" size=2>Empty (0)</font></a></td>"))
        << top;
}

TEST(Albums, AFlatFolderComesOutAsWithoutSubFolders) {
    SourceTree tree({"a.pic", "b.pic", "c.pic"});
    GallerySettings settings;
    settings.tPictures = ThumbnailTitles::kWithTitles;
    ASSERT_EQ(tree.run(tree.dir / "with", settings).error, nullptr);
    settings.tSrcName = tree.source;
    settings.tDstName = tree.dir / "without";
    fs::create_directory(settings.tDstName);
    FileList list = make_list(settings, {"a.pic", "b.pic", "c.pic"});
    ASSERT_EQ(run_generate(settings, list).error, nullptr);
    EXPECT_EQ(tree_of(tree.dir / "with"), tree_of(tree.dir / "without"));
}

TEST(Albums, ARunIntoTheSourceTakesNoOutputForAnAlbum) {
    // Destination = source: a second run must not take the first run's
    // picture and thumbnail folders for albums.
    SourceTree tree({"a.pic", "Sub/b.pic"});
    ASSERT_EQ(tree.run(tree.source).error, nullptr);
    const auto first = tree_of(tree.source);
    ASSERT_EQ(tree.run(tree.source).error, nullptr);
    EXPECT_EQ(tree_of(tree.source), first);
    EXPECT_TRUE(fs::exists(tree.source + "/Sub/index.html"));
    EXPECT_FALSE(fs::exists(tree.source + "/pic/index.html"));
    EXPECT_FALSE(fs::exists(tree.source + "/pic_2"));
}

TEST(Albums, ModernPagesShowAlbumsAsCardsWithAnUpLink) {
    SourceTree tree({"a.pic", "Sub/b.pic"});
    GallerySettings settings;
    settings.pageStyle = PageStyle::kModern;
    const std::string destination = tree.dir / "dst";
    const auto report = tree.run(destination, settings);
    ASSERT_EQ(report.error, nullptr) << report.ending;
    const std::string top = read_text(destination + "/index.html");
    EXPECT_TRUE(contains(top,
                         "<figure class=\"album\">\n<a class=\"frame\" "
                         "href=\"Sub/index.html\"><img src=\"Sub/prev/b.pic.jpg\""))
        << top;
    EXPECT_TRUE(contains(top,
                         "<span class=\"name\">Sub</span><span class=\"comment\">1 "
                         "picture</span>"));
    const std::string sub = read_text(destination + "/Sub/index.html");
    EXPECT_TRUE(contains(sub,
                         "<nav class=\"up\"><a href=\"../index.html\" "
                         "data-key=\"Escape\">Up</a></nav>"))
        << sub;
    EXPECT_TRUE(fs::exists(destination + "/Sub/style.css"));
}

namespace {

bool named_skipped(const gallery_test::RunReport &report, const std::string &path, SkipReason why) {
    for (const auto &[skippedPath, reason] : report.skipped) {
        if (skippedPath == path && reason == why) {
            return true;
        }
    }
    return false;
}

bool holds_a_name_with(const fs::path &root, const std::string &part) {
    for (const auto &[path, bytes] : tree_of(root)) {
        if (contains(path, part)) {
            return true;
        }
    }
    return false;
}

}  // namespace

// A link planted in the source, to a folder outside it, must not publish
// that folder: it is named and counted instead, unless links are to be
// followed. Links within the source, loops and second ways to a folder are
// passed over as ever, either way.
TEST(Albums, AFolderLinkOutOfTheSourceIsFollowedOnlyWhenAsked) {
    SourceTree tree({"a.pic", "Trip/b.pic"});
    const std::string outside = tree.dir / "private";
    fs::create_directories(outside + "/deeper");
    write_fake_picture(outside + "/secret.pic", 20, 20);
    write_fake_picture(outside + "/deeper/secret2.pic", 20, 20);
    fs::create_directory_symlink(outside, tree.source + "/holiday");
    fs::create_directory_symlink("../../private/deeper", tree.source + "/Trip/relative");
    fs::create_directory_symlink("Trip", tree.source + "/within");
    fs::create_directory_symlink("..", tree.source + "/Trip/up");
    for (const bool follow : {false, true}) {
        SCOPED_TRACE(follow ? "links followed" : "links not followed");
        GallerySettings settings;
        settings.followLinks = follow;
        const std::string destination = tree.dir / (follow ? "followed" : "kept");
        const auto report = tree.run(destination, settings);
        ASSERT_EQ(report.error, nullptr) << report.ending;
        // "Trip" and "within" are one folder: only the first in name order.
        EXPECT_TRUE(fs::exists(destination + "/Trip/pic/b.pic"));
        EXPECT_FALSE(fs::exists(destination + "/within"));
        EXPECT_FALSE(fs::exists(destination + "/Trip/up"));
        if (follow) {
            EXPECT_EQ(report.foldersSkipped, 0);
            EXPECT_TRUE(report.skipped.empty());
            EXPECT_EQ(report.picturesWritten, 4);
            EXPECT_TRUE(fs::exists(destination + "/holiday/pic/secret.pic"));
            // The second way into "deeper" is passed over.
            EXPECT_TRUE(fs::exists(destination + "/holiday/deeper/pic/secret2.pic"));
            EXPECT_FALSE(fs::exists(destination + "/Trip/relative"));
        } else {
            EXPECT_EQ(report.foldersSkipped, 2);
            ASSERT_EQ(report.skipped.size(), 2u);
            EXPECT_TRUE(
                named_skipped(report, tree.source + "/holiday", SkipReason::link_out_of_source));
            EXPECT_TRUE(named_skipped(report, tree.source + "/Trip/relative",
                                      SkipReason::link_out_of_source));
            EXPECT_EQ(report.picturesWritten, 2);
            EXPECT_FALSE(holds_a_name_with(destination, "secret"));
            EXPECT_FALSE(fs::exists(destination + "/holiday"));
            EXPECT_FALSE(contains(read_text(destination + "/index.html"), "holiday"));
        }
    }
}

// A tree deeper than the album path allows: every folder within the limit
// is an album with its picture, the first past it is named and counted,
// and the walk and the runs neither recurse on the stack per folder nor
// keep more open than a level needs (the tests run under ASan too).
TEST(Albums, FoldersPastThePathLimitAreNamedAndCounted) {
    SourceTree tree({"top.pic"});
    std::string folder = tree.source;
    int levelsWithin = 0;
    std::string firstPast;
    for (int level = 1; level <= 400; ++level) {
        folder += "/dd";
        fs::create_directory(folder);
        write_fake_picture(folder + "/p.pic", 20, 20);
        if (folder.size() <= kMaxAlbumPath) {
            levelsWithin = level;
        } else if (firstPast.empty()) {
            firstPast = folder;
        }
    }
    ASSERT_FALSE(firstPast.empty());
    ASSERT_GT(levelsWithin, 250);
    const std::string destination = tree.dir / "dst";
    const auto report = tree.run(destination);
    ASSERT_EQ(report.error, nullptr) << report.ending;
    EXPECT_EQ(report.unwritten, 0);
    EXPECT_EQ(report.foldersSkipped, 1);
    // The folder first, before any picture; then the deepest albums'
    // pictures whose page paths are too long, each named too.
    ASSERT_FALSE(report.skipped.empty());
    EXPECT_EQ(report.skipped[0].first, firstPast);
    EXPECT_EQ(report.skipped[0].second, SkipReason::path_too_long);
    int picturesSkipped = 0;
    for (size_t i = 1; i < report.skipped.size(); ++i) {
        EXPECT_TRUE(report.skipped[i].first.ends_with("/dd/p.pic")) << report.skipped[i].first;
        EXPECT_EQ(report.skipped[i].second, SkipReason::path_too_long);
        ++picturesSkipped;
    }
    EXPECT_EQ(report.picturesWritten + picturesSkipped, 1 + levelsWithin);
    EXPECT_GT(report.picturesWritten, 250);
    std::string deepest = destination;
    for (int level = 1; level <= levelsWithin; ++level) {
        deepest += "/dd";
    }
    EXPECT_TRUE(fs::exists(deepest + "/index.html"));
    EXPECT_FALSE(fs::exists(deepest + "/dd"));
}

// A folder the walk took, swapped for a link out of the source once the
// run is under way (after the first album's picture, before the second
// album runs): the run does not read what the link leads to, and names
// the folder as skipped.
TEST(Albums, AFolderSwappedForALinkOutDuringTheRunIsNotRead) {
    SourceTree tree({"top.pic", "A/a.pic", "B/b.pic"});
    const std::string outside = tree.dir / "private";
    fs::create_directory(outside);
    write_fake_picture(outside + "/secret.pic", 20, 20);
    bool swapped = false;
    const std::string destination = tree.dir / "dst";
    // The first signal is the first album's picture, made after the walk.
    const auto report = tree.run(destination, {}, [&](GenerationState &) {
        if (swapped) {
            return;
        }
        swapped = true;
        fs::rename(tree.source + "/B", tree.dir / "B-moved");
        fs::create_directory_symlink(outside, tree.source + "/B");
    });
    ASSERT_TRUE(swapped);
    ASSERT_EQ(report.error, nullptr) << report.ending;
    EXPECT_FALSE(holds_a_name_with(destination, "secret"));
    EXPECT_FALSE(holds_a_name_with(destination, "b.pic"));
    EXPECT_TRUE(fs::exists(destination + "/A/pic/a.pic"));
    EXPECT_EQ(report.picturesWritten, 2);
    EXPECT_EQ(report.foldersSkipped, 1);
    const std::vector<std::pair<std::string, SkipReason>> named{
        {tree.source + "/B", SkipReason::folder_changed}};
    EXPECT_EQ(report.skipped, named);
}

TEST(AlbumTree, FoldersBelowTheDepthLimitAreNamedNotWalked) {
    SourceTree tree({"a/b/c/d/p.pic", "a/x/p.pic"});
    AlbumWalkRules rules;
    rules.maxDepth = 2;
    const AlbumTree walked = album_tree(tree.source, rules);
    ASSERT_EQ(walked.skipped.size(), 1u);
    EXPECT_EQ(walked.skipped[0].path, tree.source + "/a/b/c");
    EXPECT_EQ(walked.skipped[0].why, SkipReason::too_deep);
    ASSERT_EQ(walked.root.albums.size(), 1u);
    const AlbumNode &a = walked.root.albums[0];
    ASSERT_EQ(a.albums.size(), 2u);
    EXPECT_EQ(a.albums[0].folderName, "b");
    EXPECT_TRUE(a.albums[0].albums.empty());
    EXPECT_EQ(a.albums[1].folderName, "x");
    EXPECT_EQ(files_below(walked.root), 1);
}
