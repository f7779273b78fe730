// SPDX-License-Identifier: GPL-3.0-or-later
// The name rules of the index page and the folders, and the output plan:
// names refused before anything is written, and outputs that would land on
// each other renumbered, through the plan and through whole runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "gallery/interface_texts.h"
#include "gallery/plan/output_plan.h"
#include "gallery_test_support.h"
#include "settings/output_name_rules.h"

namespace fs = std::filesystem;
using gallery_test::read_text;
using gallery_test::run_generate;
using gallery_test::ScratchDir;
using gallery_test::write_fake_picture;

namespace {

bool contains(const std::string &text, const std::string &part) {
    return text.find(part) != std::string::npos;
}

// The plan tests keep the relative destination "dst" set here and read it back in the planned
// paths. The tests that run the generator must replace tDstName, and set tSrcName, with folders in
// their scratch directory first, or the output would go to the current directory.
GallerySettings names_of(const std::string &html, const std::string &pictures,
                         const std::string &previews) {
    GallerySettings settings;
    settings.tDstName = "dst";
    settings.tHtmlName = html;
    settings.tPictureDir = pictures;
    settings.tPreviewDir = previews;
    return settings;
}

// Every entry below `root`, with the bytes of each file.
std::map<std::string, std::string> tree_of(const std::string &root) {
    std::map<std::string, std::string> tree;
    for (const auto &entry : fs::recursive_directory_iterator(root)) {
        // Keys are relative to `root`, and a folder gets the fixed text "<dir>", so two snapshots
        // also differ when a run only added an empty folder.
        const std::string path = fs::relative(entry.path(), root).string();
        tree[path] = entry.is_regular_file() ? read_text(entry.path().string()) : "<dir>";
    }
    return tree;
}

}  // namespace

// Passes each value alone to output_name_fault, so clashes between the names do not count here. A
// ".." is refused only as a whole path component: "..a" and "a..b/..." pass, while "a/.." is
// refused although it would end inside the destination. The temporary form is the prefix and
// exactly six characters: "abc123" is refused, "abc1234" is not. The record and the journal are
// refused only at the top of the destination, so "pic/.tessarine-manifest" passes, but the
// temporary form is refused at any depth.
TEST(OutputNameRules, EachNameOnItsOwn) {
    using F = OutputNameField;
    const struct {
        F field;
        const char *value;
        bool refused;
    } cases[] = {
        {F::kHtmlName, "index.html", false},
        {F::kHtmlName, "...", false},
        {F::kHtmlName, ".index", false},
        {F::kHtmlName, "a:b.html", false},
        {F::kHtmlName, "pic/x.html", true},
        {F::kHtmlName, "../top.html", true},
        {F::kHtmlName, "/tmp/x.html", true},
        {F::kHtmlName, "index.html/", true},
        {F::kHtmlName, "..", true},
        {F::kHtmlName, "/", false},  // a missing name: the worker's message
        {F::kPictureDir, "pic", false},
        {F::kPictureDir, "./", false},
        {F::kPictureDir, "./pic/", false},
        {F::kPictureDir, "a/b", false},
        {F::kPictureDir, "a//b/", false},
        {F::kPictureDir, "..a", false},
        {F::kPictureDir, "a..b/...", false},
        {F::kPictureDir, "..", true},
        {F::kPictureDir, "../", true},
        {F::kPictureDir, "../x", true},
        {F::kPictureDir, "a/../b", true},
        {F::kPictureDir, "a/..", true},
        {F::kPreviewDir, "../../x", true},
        {F::kPreviewDir, "/tmp/x", true},
        {F::kPreviewDir, "//x", true},
        {F::kPreviewDir, "./..", true},
        // The run's own files: the record and the journal in the
        // destination, the temporary form anywhere, in either case.
        {F::kHtmlName, ".tessarine-manifest", true},
        {F::kHtmlName, ".tessarine-journal", true},
        {F::kHtmlName, ".TESSARINE-MANIFEST", true},
        {F::kHtmlName, ".tessarine-tmp-abc123", true},
        {F::kHtmlName, ".tessarine-manifest.html", false},
        {F::kHtmlName, ".tessarine-tmp-abc1234", false},
        {F::kPictureDir, ".tessarine-journal", true},
        {F::kPictureDir, "./.tessarine-manifest/", true},
        {F::kPictureDir, "pic/.tessarine-tmp-ABCdef", true},
        {F::kPictureDir, "pic/.tessarine-manifest", false},
        {F::kPreviewDir, ".tessarine-tmp-000000/small", true},
    };
    for (const auto &c : cases) {
        // Only the presence of a refusal is compared; the label and the value are printed because
        // the table has no other description of a row.
        EXPECT_EQ(output_name_fault(c.field, c.value).has_value(), c.refused)
            << output_name_label(c.field) << " " << c.value;
    }
}

// Names are compared without case and without "./", doubled or trailing slashes, so "a//b" and
// "a/b/" are one folder. When the two folders meet, the thumbnail folder is blamed; when the index
// page meets a folder, the index page is. "PREV" against "./prev/small" shows that the first
// component of a nested folder counts too. A folder inside the other, such as "pic/small" in
// "pic", is allowed.
TEST(OutputNameRules, TheThreeNamesTogether) {
    using F = OutputNameField;
    const struct {
        const char *html, *pictures, *previews;
        // The three rows with "/x" or ".." fix the order of checks: index page, then thumbnail
        // folder, then picture folder. With ".." and "/x" both refused, the thumbnail folder is
        // the one reported.
        std::optional<F> refused;  // the field named by the refusal
    } cases[] = {
        {"index.html", "pic", "prev", std::nullopt},
        {"index.html", "pic", "pic/small", std::nullopt},
        {"index.html", "./", "prev", std::nullopt},
        {"pic.html", "pic", "prev", std::nullopt},
        {"index.html", "pic", "./pic/", F::kPreviewDir},
        {"index.html", "PIC", "pic", F::kPreviewDir},
        {"index.html", "./", "./.", F::kPreviewDir},
        {"index.html", "a//b", "a/b/", F::kPreviewDir},
        {"pic", "pic", "prev", F::kHtmlName},
        {"PREV", "pic", "./prev/small", F::kHtmlName},
        // The first refused name in the worker's order of checks.
        {"../top.html", "..", "/x", F::kHtmlName},
        {"index.html", "..", "/x", F::kPreviewDir},
        {"index.html", "..", "prev", F::kPictureDir},
        // A missing name is the worker's to report.
        {"x", "..", "prev", std::nullopt},
    };
    for (const auto &c : cases) {
        const auto refusal = check_output_names(names_of(c.html, c.pictures, c.previews));
        SCOPED_TRACE(std::string(c.html) + " " + c.pictures + " " + c.previews);
        // This has to be fatal: the block below dereferences c.refused whenever a refusal came
        // back, which is valid only if both sides agree that there is one.
        ASSERT_EQ(refusal.has_value(), c.refused.has_value());
        if (refusal) {
            EXPECT_EQ(refusal->field, *c.refused);
            const std::string text = describe_refusal(*refusal);
            EXPECT_TRUE(contains(text, output_name_label(*c.refused))) << text;
            // The message has to quote the refused value itself as well as name the field, so that
            // a user can see which input to change.
            EXPECT_TRUE(contains(text, "\"" + refusal->value + "\"")) << text;
        }
    }
}

// Each name is planned in list order against everything taken so far: index pages, folders, the
// run's own files and the files of earlier entries. The number goes before the last extension and
// rises until all files of the entry are free. For "equal names", the first "a.jpg" stays, the
// second becomes "a_2.jpg", "a 2.jpg" becomes "a02.jpg" by the space rule and clashes with
// nothing, and the last finds "a_2.jpg" taken and ends as "a_3.jpg".
TEST(OutputPlan, NamesTakenEarlierGiveWayToTheNextFreeNumber) {
    const struct {
        const char *what;
        const char *pictures;
        const char *previews;
        // The number of index pages decides which names they take. With 2 pages these are
        // "index.html" and "0index.html", so a picture "1index.html" beside them keeps its name.
        int pages;
        // A picture also claims its page, the name with ".html" added. After "x.jpg.html", a
        // source "x.jpg" is therefore renamed although its own name is free: its page would land
        // on the earlier picture.
        std::vector<std::string> names;
        // Case is kept in the result but ignored in the comparison: after "A.jpg" and "a_2.jpg",
        // the name "A.JPG" cannot become "A_2.JPG" and ends as "A_3.JPG". The number also takes a
        // name out of the temporary form: "a0bcde_2" is longer than six characters.
        std::vector<std::string> planned;
    } cases[] = {
        {"no clash keeps every name",
         "pic",
         "prev",
         1,
         {"b.jpg", "a b.jpg", "b.jpg.txt", "index.html"},
         {"b.jpg", "a0b.jpg", "b.jpg.txt", "index.html"}},
        {"equal names",
         "pic",
         "prev",
         1,
         {"a.jpg", "a.jpg", "a 2.jpg", "a.jpg"},
         {"a.jpg", "a_2.jpg", "a02.jpg", "a_3.jpg"}},
        {"a picture on an earlier page",
         "pic",
         "prev",
         1,
         {"x.jpg", "x.jpg.html"},
         {"x.jpg", "x.jpg_2.html"}},
        {"a page on an earlier picture",
         "pic",
         "prev",
         1,
         {"x.jpg.html", "x.jpg"},
         {"x.jpg.html", "x_2.jpg"}},
        {"a numbered name that a later source also has",
         "pic",
         "prev",
         1,
         {"x.jpg", "x.jpg.html", "x.jpg_2.html"},
         {"x.jpg", "x.jpg_2.html", "x.jpg_2_2.html"}},
        {"names that differ in case only",
         "pic",
         "prev",
         1,
         {"A.jpg", "a.jpg", "A.JPG"},
         {"A.jpg", "a_2.jpg", "A_3.JPG"}},
        {"pictures beside the index pages",
         "./",
         "prev",
         2,
         {"index.html", "0index.html", "1index.html", "INDEX.HTML"},
         {"index_2.html", "0index_2.html", "1index.html", "INDEX_3.HTML"}},
        {"thumbnails beside the index pages", "pic", "./", 1, {"index.html"}, {"index_2.html"}},
        {"a picture where a folder goes",
         "./",
         "prev",
         1,
         {"prev", "prev", "pic"},
         {"prev_2", "prev_3", "pic"}},
        {"a picture where the nested thumbnail folder goes",
         "pic",
         "pic/small",
         1,
         {"small", "small.html"},
         {"small_2", "small.html"}},
        {"a thumbnail where the nested picture folder goes",
         "prev/big",
         "prev",
         1,
         {"big"},
         {"big_2"}},
        {"a folder joined without a \"/\"", "x:", "./", 1, {"y", "x:y"}, {"y", "x:y_2"}},
        {"no name, no files", "pic", "prev", 1, {"", "a.jpg"}, {"", "a.jpg"}},
        // The run's own files are taken before anything, with or without
        // an update: a listed name of theirs (a gallery file's) or one that
        // change_url turns into the temporary form gets the next number.
        {"pictures beside the update record",
         "./",
         "prev",
         1,
         {".tessarine-manifest", ".Tessarine-Journal", ".tessarine-manifest.jpg"},
         {".tessarine-manifest_2", ".Tessarine-Journal_2", ".tessarine-manifest.jpg"}},
        {"the record's names in a folder of their own",
         "pic",
         "prev",
         1,
         {".tessarine-manifest"},
         {".tessarine-manifest"}},
        {"a name that becomes a temporary one",
         "pic",
         "prev",
         1,
         {".tessarine-tmp-a bcde", ".tessarine-tmp-abcdef"},
         {".tessarine-tmp-a0bcde_2", ".tessarine-tmp-abcdef_2"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        OutputPlan plan(names_of("index.html", c.pictures, c.previews), c.pages);
        // Checked before the names are added, since a blocked plan would mean that the pages and
        // folders of the row already clash.
        ASSERT_FALSE(plan.blocked());
        plan.add_pictures(c.names);
        // An empty name still gets an entry, so planned entries and list entries share their
        // index. The check is fatal because the loop below indexes by the expected size.
        ASSERT_EQ(plan.pictures().size(), c.planned.size());
        for (size_t i = 0; i < c.planned.size(); ++i) {
            const PlannedPicture &planned = plan.pictures()[i];
            EXPECT_EQ(planned.name, c.planned[i]) << "entry " << i;
            // An entry without a name has no files, so the rule that ties the page path to the
            // picture path does not apply to it.
            if (!planned.name.empty()) {
                EXPECT_EQ(planned.pagePath, planned.picturePath + ".html");
            }
        }
    }
}

// The "./" stays in the joined path and the trailing "/" of "thumbs/small/" is not doubled. Code
// that compares such paths has to normalise them first, as the random test below does.
TEST(OutputPlan, PathsJoinTheFoldersAsTheyAreGiven) {
    OutputPlan plan(names_of("index.html", "./", "thumbs/small/"), 3);
    plan.add_pictures({"a b.jpg"});
    const PlannedPicture &planned = plan.pictures()[0];
    EXPECT_EQ(planned.thumbnailPath, "dst/thumbs/small/a0b.jpg");
    EXPECT_EQ(planned.picturePath, "dst/./a0b.jpg");
    EXPECT_EQ(planned.pagePath, "dst/./a0b.jpg.html");
    EXPECT_EQ(plan.index_page_paths(),
              (std::vector<std::string>{"dst/index.html", "dst/0index.html", "dst/1index.html"}));
}

// Draws 40 names from a pool of 20, so at least 20 draws repeat an earlier one and renumbering is
// needed in every trial. The check does not predict any name; it only demands that all the files
// of the plan and the two folders stay distinct.
TEST(OutputPlan, NoTwoFilesOfARunShareANameWhateverTheCase) {
    // Names drawn from a few that clash with the pages, the folders, each
    // other's pages and numbered forms, in upper and lower case, and with
    // the files of a folder "p:" (joined without a "/").
    const std::vector<std::string> pool = {
        "x.jpg",      "X.JPG", "x.jpg.html", "x.jpg_2.html", "x_2.jpg", "index.html", "0index.html",
        "INDEX.html", "pic",   "prev",       "PREV",         "a b",     "a0b",        "a0b.html",
        "x.jpg.HTML", "..",    "_..",        "pic.html",     "p:x.jpg", "P:X.JPG"};
    const struct {
        const char *pictures;
        const char *previews;
    } layouts[] = {
        {"pic", "prev"}, {"./", "prev"}, {"pic", "./"}, {"pic", "pic/prev"}, {"p:", "./"}};
    // The seed is fixed and the raw output of the engine is reduced with "%", because std::mt19937
    // gives the same sequence with every standard library while the distributions may not. A
    // failing trial can thus be repeated anywhere.
    std::mt19937 random(12);
    for (const auto &layout : layouts) {
        SCOPED_TRACE(std::string(layout.pictures) + " " + layout.previews);
        for (int trial = 0; trial < 50; ++trial) {
            std::vector<std::string> names;
            for (int i = 0; i < 40; ++i) {
                names.push_back(pool[random() % pool.size()]);
            }
            OutputPlan plan(names_of("index.html", layout.pictures, layout.previews), 3);
            plan.add_pictures(names);
            // Paths as the file system sees them: "dst/./x" is "dst/x".
            const auto key = [](const std::string &path) {
                std::string normal = fs::path(path).lexically_normal().string();
                // Normalising "dst/./" leaves "dst/", which would not compare equal to the folder
                // "dst", so the last "/" is dropped.
                if (normal.back() == '/') {
                    normal.pop_back();
                }
                return fold_case(normal);
            };
            // The folders go in first, so a file planned under the name of one of them is reported
            // like any other double use.
            std::set<std::string> files = {key(std::string("dst/") + layout.pictures),
                                           key(std::string("dst/") + layout.previews)};
            const auto take = [&](const std::string &path) {
                // insert() reports false in `second` when the key was already there, so one set
                // finds clashes between files of any kind.
                EXPECT_TRUE(files.insert(key(path)).second) << path << " taken twice";
            };
            for (const std::string &page : plan.index_page_paths()) {
                take(page);
            }
            for (const PlannedPicture &planned : plan.pictures()) {
                take(planned.thumbnailPath);
                take(planned.picturePath);
                take(planned.pagePath);
            }
        }
    }
}

// Traces three shared files. The index page holds "style.css", so the first becomes "style_2.css".
// "./" is the same folder as "", and case is ignored, so "STYLE_2.css" becomes "STYLE_2_2.css". In
// "prev" the name is still free.
TEST(OutputPlan, SharedFilesComeAfterTheIndexPagesAndBeforeTheEntries) {
    OutputPlan plan(names_of("style.css", "./", "prev"), 1);
    EXPECT_EQ(plan.reserve_shared("", "style.css"), "style_2.css");
    EXPECT_EQ(plan.reserve_shared("./", "STYLE_2.css"), "STYLE_2_2.css");
    EXPECT_EQ(plan.reserve_shared("prev", "style.css"), "style.css");
    plan.add_pictures({"style_2.css", "style.css"});
    // "style_2.css" and "style_2_2.css" are both taken beside the index page, which leaves 3. The
    // next entry finds "style.css" and "style_2.css" taken and also ends with 3.
    EXPECT_EQ(plan.pictures()[0].name, "style_2_3.css");
    EXPECT_EQ(plan.pictures()[1].name, "style_3.css");
}

TEST(OutputPlan, AnIndexPageWithAFoldersNameBlocksTheRun) {
    // The second index page is "0index.html", also the picture folder.
    EXPECT_TRUE(OutputPlan(names_of("index.html", "0index.html", "prev"), 2).blocked());
    // With a single page no "0index.html" is written, so the same folder name does no harm.
    EXPECT_FALSE(OutputPlan(names_of("index.html", "0index.html", "prev"), 1).blocked());
    // Two folders that are one after normalising block the plan as well, whatever the number of
    // pages.
    EXPECT_TRUE(OutputPlan(names_of("index.html", "pic", "./pic"), 1).blocked());
}

TEST(GenerateNames, RefusedNamesEndTheRunBeforeAnythingIsWritten) {
    const struct {
        const char *html, *pictures, *previews;
        Text message;
    } cases[] = {
        {"../top.html", "pic", "prev", Text::kNoHtmlName},
        {"pic/x.html", "pic", "prev", Text::kNoHtmlName},
        {"index.html", "..", "prev", Text::kNoPictureDir},
        {"index.html", "pic", "../../x", Text::kNoPreviewDir},
        {"index.html", "pic", "/tmp/tessarine-never", Text::kNoPreviewDir},
        {"index.html", "pic", "./pic/", Text::kNoPreviewDir},
        {"pic", "pic", "prev", Text::kNoHtmlName},
        {".tessarine-manifest", "pic", "prev", Text::kNoHtmlName},
        {"index.html", ".tessarine-journal", "prev", Text::kNoPictureDir},
        {"index.html", "pic", "./.tessarine-tmp-abcdef", Text::kNoPreviewDir},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.html) + " " + c.pictures + " " + c.previews);
        ScratchDir dir;
        // The destination lies two levels below the scratch directory, so that "../top.html" and
        // even "../../x" would still land inside it, where the comparison of the trees would show
        // them.
        fs::create_directories(dir / "top/src");
        fs::create_directories(dir / "top/dst");
        // The source is called "x.html" so that the index name "pic/x.html" is exactly the path
        // where this picture would be copied.
        write_fake_picture(dir / "top/src/x.html", 40, 30);
        const auto before = tree_of(dir.str());
        GallerySettings settings = names_of(c.html, c.pictures, c.previews);
        settings.tSrcName = dir / "top/src";
        settings.tDstName = dir / "top/dst";
        FileList list = gallery_test::make_list(settings, {"x.html"});
        EXPECT_EQ(run_generate(settings, list).error, interface_text(c.message));
        EXPECT_EQ(tree_of(dir.str()), before);
        // A refused run also leaves the list with a count of zero, not the one entry it was given.
        EXPECT_EQ(list.filesInDir, 0);
        // An absolute name leads out of the scratch directory, where the tree comparison cannot
        // see it, so it needs a check of its own.
        EXPECT_FALSE(fs::exists("/tmp/tessarine-never"));
    }
}

// The three names pass the name check, which knows nothing about the number of pages. The clash
// appears only when the pages are counted, so the run ends with the message for a file that cannot
// be created, and not with one about a name.
TEST(GenerateNames, AnIndexPageThatWouldBeAFolderIsNotCreated) {
    ScratchDir dir;
    fs::create_directories(dir / "src");
    fs::create_directories(dir / "dst");
    GallerySettings settings = names_of("index.html", "0index.html", "prev");
    settings.tSrcName = dir / "src";
    settings.tDstName = dir / "dst";
    // One column and one row make one picture per page, so two pictures need "index.html" and
    // "0index.html", and the latter is also the picture folder.
    settings.picsColumns = 1;
    settings.tColumnsOnPage = 1;
    for (const char *name : {"a.jpg", "b.jpg"}) {
        write_fake_picture(dir / "src" + "/" + name, 40, 30);
    }
    FileList list = gallery_test::make_list(settings, {"a.jpg", "b.jpg"});
    EXPECT_EQ(run_generate(settings, list).error, interface_text(Text::kCannotCreateFile));
    // Not even the folders or the first index page may be left behind, although only the second
    // page clashes.
    EXPECT_TRUE(fs::is_empty(dir / "dst"));
}

TEST(GenerateNames, OutputsThatWouldLandOnEachOtherAllSurvive) {
    // Sources whose outputs would land on each other: each stays its own.
    ScratchDir dir;
    fs::create_directories(dir / "src");
    fs::create_directories(dir / "dst");
    const std::vector<std::string> names = {"index.html", "x.jpg", "x.jpg.html", "X.JPG"};
    // Each source gets its own size, and the copy holds that size as text. "PIC 30 30" in an
    // output therefore proves that it came from the third source, "x.jpg.html".
    int size = 10;
    for (const std::string &name : names) {
        write_fake_picture(dir / "src" + "/" + name, size, size);
        size += 10;
    }
    GallerySettings settings = names_of("index.html", "./", "prev");
    settings.tSrcName = dir / "src";
    settings.tDstName = dir / "dst";
    // Both runs write into the same destination, so the second also has to give the same result
    // over the files of the first.
    for (const int jobs : {1, 4}) {
        SCOPED_TRACE("jobs " + std::to_string(jobs));
        // The list is built anew for each run because the run writes the planned names back into
        // it; the last check of the loop reads one of them.
        FileList list = gallery_test::make_list(settings, names);
        GenerationState state;
        state.jobs = jobs;
        state.pages = 1;
        Generate(settings, list, state, gallery_test::fake_pipeline());
        ASSERT_EQ(state.errorString.load(), nullptr);
        const std::string index = read_text(dir / "dst/index.html");
        EXPECT_TRUE(contains(index, "<html>"));
        EXPECT_EQ(read_text(dir / "dst/index_2.html"), "PIC 10 10");
        EXPECT_EQ(read_text(dir / "dst/x.jpg"), "PIC 20 20");
        EXPECT_EQ(read_text(dir / "dst/x.jpg_2.html"), "PIC 30 30");
        EXPECT_EQ(read_text(dir / "dst/X_2.JPG"), "PIC 40 40");
        // "x.jpg.html" is the page of "x.jpg" here, not a copy of the source with that name. The
        // links must use the planned names, or "Next" would lead back to this very page.
        EXPECT_TRUE(contains(read_text(dir / "dst/x.jpg.html"), "<img src=x.jpg >"));
        EXPECT_TRUE(
            contains(read_text(dir / "dst/x.jpg.html"), "<a href=\"x.jpg_2.html.html\" > Next"));
        EXPECT_TRUE(contains(read_text(dir / "dst/x.jpg_2.html.html"),
                             "<a href=\"x.jpg.html\" > Previous"));
        EXPECT_TRUE(
            contains(read_text(dir / "dst/x.jpg_2.html.html"), "<a href=\"X_2.JPG.html\" > Next"));
        EXPECT_TRUE(
            contains(index, "<a href=\".//index_2.html.html\"><img src=\"prev/index_2.html\""));
        EXPECT_EQ(list.database[3].name, "X_2.JPG");
    }
}
