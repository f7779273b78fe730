// SPDX-License-Identifier: GPL-3.0-or-later
// Albums of folders: the tree of a gallery with sub-folders (sub-albums at
// the same place, up links, a sub-folder named like an output, hidden
// folders, loops and the destination inside the source passed over), the
// sub-album cells in the grid, covers and counts, and a flat folder that
// comes out as it always did.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "file/directory_scan.h"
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
    // all selected.
    gallery_test::RunReport run(const std::string &destination, GallerySettings settings = {}) {
        fs::create_directories(destination);
        settings.tSrcName = source;
        settings.tDstName = destination;
        settings.includeSubfolders = true;
        std::vector<std::string> names;
        for (const DirectoryEntry &entry : list_plain_files(source, false)) {
            names.push_back(entry.name);
        }
        FileList list = make_list(settings, names);
        return run_generate(settings, list);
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
