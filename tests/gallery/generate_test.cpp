// SPDX-License-Identifier: GPL-3.0-or-later
// The worker's sequence: name checks and messages, the picture loop,
// skipped pictures, aborts, output names and what it never writes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "gallery/interface_texts.h"
#include "gallery_test_support.h"

namespace fs = std::filesystem;
using gallery_test::read_text;
using gallery_test::run_generate;
using gallery_test::ScratchDir;
using gallery_test::write_fake_picture;
using gallery_test::write_text;

namespace {

bool contains(const std::string &text, const std::string &part) {
    return text.find(part) != std::string::npos;
}

// The search resumes one character after each match, so overlapping matches count separately: "aa"
// is found twice in "aaa".
size_t count_of(const std::string &text, const std::string &part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// A source folder with fake pictures and an empty destination.
struct Album {
    // Declared first, so the directory exists before the constructor body fills it and is removed
    // last.
    ScratchDir dir;
    GallerySettings settings;
    explicit Album(const std::vector<std::string> &pictures = {}) {
        fs::create_directory(dir / "src");
        fs::create_directory(dir / "dst");
        for (const std::string &name : pictures) {
            // Every picture starts as 40 x 30, which is why an unchanged copy reads "PIC 40 30" in
            // the tests below. A test that needs to tell two sources apart writes one of them
            // again in another size.
            write_fake_picture(src(name), 40, 30);
        }
        settings.tSrcName = dir / "src";
        settings.tDstName = dir / "dst";
    }
    // The slash operator binds tighter than plus: dir / "src" yields a string first, and the rest
    // is plain concatenation. The name may therefore contain subfolders.
    std::string src(const std::string &name) const { return dir / "src" + "/" + name; }
    std::string dst(const std::string &name) const { return dir / "dst" + "/" + name; }
    // A page that was not written reads as empty text, so where its absence matters the tests ask
    // fs::exists.
    std::string page(const std::string &name) const { return read_text(dst(name)); }
};

// The start of an entry's cell on the index page. It takes the output name, after spaces and
// clashes are resolved, and assumes the picture folder is "pic"; a test with another folder spells
// out its link itself.
std::string cell_of(const std::string &name) {
    return "<td align=center valign=bottom><a href=\"pic/" + name + ".html\">";
}

}  // namespace

// Not only empty names count as missing: "/" as source and single letters for the other names are
// refused too. The last case leaves out two names at once and expects the HTML name's message,
// which pins the order of the checks.
TEST(GenerateMessages, MissingNamesInCheckOrder) {
    using Name = std::string GallerySettings::*;
    // Pointers to members let each row of the table name the setting it spoils, so one loop body
    // serves all the cases.
    const struct {
        const char *what;
        std::vector<std::pair<Name, std::string>> names;
        Text message;
    } cases[] = {
        {"source", {{&GallerySettings::tSrcName, "/"}}, Text::kNoSource},
        {"destination A", {{&GallerySettings::tDstName, "A"}}, Text::kNoDestination},
        {"html name", {{&GallerySettings::tHtmlName, "x"}}, Text::kNoHtmlName},
        {"preview dir", {{&GallerySettings::tPreviewDir, ""}}, Text::kNoPreviewDir},
        {"picture dir", {{&GallerySettings::tPictureDir, "p"}}, Text::kNoPictureDir},
        {"both html and picture dir",
         {{&GallerySettings::tHtmlName, ""}, {&GallerySettings::tPictureDir, ""}},
         Text::kNoHtmlName},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Album album({"a.jpg"});
        for (const auto &[name, value] : c.names) {
            album.settings.*name = value;
        }
        FileList list = gallery_test::make_list(album.settings, {"a.jpg"});
        const auto report = run_generate(album.settings, list);
        EXPECT_EQ(report.error, interface_text(c.message));
        // A refused run leaves an empty list and no index page, yet it still sends one signal and
        // ends with tIsWorking at 0, so whoever waits for the end is told.
        EXPECT_TRUE(list.database.empty());
        EXPECT_EQ(list.filesInDir, 0);
        EXPECT_EQ(report.isWorkingAtEnd, 0);
        EXPECT_EQ(report.signals, 1);
        EXPECT_FALSE(fs::exists(album.dst("index.html")));
    }
}

TEST(GenerateMessages, MessagesComeFromTheTranslatedTable) {
    Album album;
    album.settings.tHtmlName = "";
    // Static, because the table is handed a pointer to this text. The comparison at the end is
    // between addresses, so it holds only if the run reports this very array.
    static const char translated[] = "Kein Name der HTML-Datei!";
    set_interface_text(Text::kNoHtmlName, translated);
    FileList list = gallery_test::make_list(album.settings, {});
    const auto report = run_generate(album.settings, list);
    // The table is shared by the whole process, so the texts are put back before the check and
    // later tests see the usual ones. The report still points at the translated array.
    reset_interface_texts();
    EXPECT_EQ(report.error, translated);
}

// With the pictures taken from a gallery file, an empty source name is no error. The entry's own
// path says what to read, and its name only decides the output: "photo one.jpg" becomes
// "photo0one.jpg" with the content of elsewhere.jpg.
TEST(GenerateMessages, GallerySourceNeedsNoSourceName) {
    Album album;
    write_fake_picture(album.dir / "elsewhere.jpg", 20, 20);
    album.settings.sgGallery = PictureSource::kGalleryFile;
    album.settings.tSrcName = "";
    FileList list;
    // The database is larger than the number of pictures on purpose: filesInDir says how many
    // entries are valid, and the two spare ones must not be treated as pictures.
    list.database.resize(3);
    list.filesInDir = 1;
    list.database[0] = {"photo one.jpg", "from the album", album.dir / "elsewhere.jpg", true};
    const auto report = run_generate(album.settings, list);
    EXPECT_EQ(report.error, nullptr);
    EXPECT_TRUE(fs::exists(album.dst("pic/photo0one.jpg.html")));
    EXPECT_EQ(read_text(album.dst("pic/photo0one.jpg")), "PIC 20 20");
}

TEST(GenerateMessages, DirectoriesThatCannotBeOpened) {
    {
        SCOPED_TRACE("neither source nor destination");
        Album album;
        album.settings.tSrcName = album.dir / "no-such-source";
        album.settings.tDstName = album.dir / "no-such-destination";
        FileList list = gallery_test::make_list(album.settings, {});
        // With both folders missing the run ends on the source's message; a missing destination
        // alone gives kCannotCreateFile, as the last block shows.
        EXPECT_EQ(run_generate(album.settings, list).error, interface_text(Text::kCouldNotLock));
        EXPECT_FALSE(fs::exists(album.dir / "no-such-destination"));
    }
    {
        SCOPED_TRACE("the source only");
        Album album;
        album.settings.tSrcName = album.dir / "no-such-source";
        FileList list = gallery_test::make_list(album.settings, {});
        EXPECT_EQ(run_generate(album.settings, list).error, interface_text(Text::kCouldNotLock));
    }
    {
        SCOPED_TRACE("a destination that is not there is not created");
        Album album({"a.jpg"});
        album.settings.tDstName = album.dir / "missing/deeper";
        FileList list = gallery_test::make_list(album.settings, {"a.jpg"});
        // The missing destination is noticed when the index page cannot be created. Not even the
        // first missing parent may appear, unlike the picture and preview folders inside a
        // destination, which are created with their parents.
        EXPECT_EQ(run_generate(album.settings, list).error,
                  interface_text(Text::kCannotCreateFile));
        EXPECT_FALSE(fs::exists(album.dir / "missing"));
    }
}

// The message a run ends on names the file it is about and the reason,
// after the text as it stands.
TEST(GenerateMessages, TheEndingMessageNamesTheFileAndTheReason) {
    struct Case {
        const char *what;
        // A plain function pointer is enough, since none of the lambdas in the table captures
        // anything.
        void (*prepare)(Album &);
        std::string ending;  // after the album's folder is put for "DIR"
    };
    const Case cases[] = {
        {"no source folder", [](Album &album) { album.settings.tSrcName = album.dir / "gone"; },
         "Could not lock the directory! DIR/gone: No such file or directory"},
        {"no destination folder",
         [](Album &album) { album.settings.tDstName = album.dir / "missing/deeper"; },
         "Cannot create file! index.html: No such file or directory"},
        {"a later index page in the way",
         [](Album &album) { fs::create_directories(album.dst("0index.html/full")); },
         "Cannot create file! 0index.html: Is a directory"},
        {"nothing wrong", [](Album &) {}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Album album({"a.jpg", "b.jpg"});
        // One column and one row make one picture a page, so two pictures need a second page, and
        // the run gets as far as the blocked 0index.html.
        album.settings.picsColumns = 1;
        album.settings.tColumnsOnPage = 1;
        c.prepare(album);
        FileList list = gallery_test::make_list(album.settings, {"a.jpg", "b.jpg"});
        std::string expected = c.ending;
        if (const size_t at = expected.find("DIR"); at != std::string::npos) {
            // The scratch directory has a different name each time, so the table holds a
            // placeholder that is filled in here.
            expected.replace(at, 3, album.dir.path().string());
        }
        EXPECT_EQ(run_generate(album.settings, list).ending, expected);
    }
}

// Pages are named index.html, 0index.html, 1index.html and so on. With one picture a page, the run
// stops at the second of three: the first is already closed properly, and the third is not begun.
TEST(GenerateMessages, LaterIndexPageThatCannotBeCreated) {
    Album album({"a.jpg", "b.jpg", "c.jpg"});
    album.settings.picsColumns = 1;
    album.settings.tColumnsOnPage = 1;
    fs::create_directory(album.dst("0index.html"));  // blocks page 2
    FileList list = gallery_test::make_list(album.settings, {"a.jpg", "b.jpg", "c.jpg"});
    const auto report = run_generate(album.settings, list);
    EXPECT_EQ(report.error, interface_text(Text::kCannotCreateFile));
    // Page 1 is complete, with its footer and close.
    EXPECT_TRUE(contains(album.page("index.html"), "</table>\n</div>\n</body>\n</html>\n"));
    EXPECT_FALSE(fs::exists(album.dst("1index.html")));
    EXPECT_EQ(report.isWorkingAtEnd, 0);
}

TEST(GenerateMessages, CopyFailuresAreShownAndTheRunGoesOn) {
    Album album({"a.jpg", "b.jpg"});
    fs::create_directories(album.dst("pic/a.jpg"));  // the copy cannot replace a directory
    FileList list = gallery_test::make_list(album.settings, {"a.jpg", "b.jpg"});
    const auto report = run_generate(album.settings, list);
    // A failed copy is shown but does not end the run. The entry a.jpg keeps its cell, because its
    // HTML page is a separate file in the same folder and could still be written.
    EXPECT_EQ(report.error, nullptr);
    ASSERT_EQ(report.shown.size(), 1u);
    EXPECT_EQ(report.shown[0], interface_text(Text::kCannotWriteDestination));
    const std::string index = album.page("index.html");
    EXPECT_TRUE(contains(index, cell_of("a.jpg")));
    EXPECT_TRUE(contains(index, cell_of("b.jpg")));
    EXPECT_EQ(read_text(album.dst("pic/b.jpg")), "PIC 40 30");
}

TEST(GenerateMessages, SourceGoneBeforeTheCopy) {
    Album album;
    PicturePipeline pipeline = gallery_test::fake_pipeline();
    // Decodes, then removes the source, so the copy finds it gone.
    pipeline.loadRows = [](int source, const char *path, RowSink &sink, const LoadHintRule *rule) {
        // Removing the name does not disturb the open descriptor, so the rows can still be read
        // from it, while the later copy, which goes by the path, finds nothing.
        std::filesystem::remove(path);
        return gallery_test::fake_load_rows(source, path, sink, rule);
    };
    write_text(album.src("ghost.jpg"), "PIC 8 8");
    FileList list = gallery_test::make_list(album.settings, {"ghost.jpg"});
    GenerationState state;
    std::vector<WorkerMessage> shown;
    state.showMessage = [&](const WorkerMessage &message) { shown.push_back(message); };
    Generate(album.settings, list, state, pipeline);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, interface_text(Text::kCannotFindSource));
    // The source lies outside the destination: named by its whole path.
    EXPECT_EQ(shown[0].file, album.src("ghost.jpg"));
    EXPECT_EQ(shown[0].reason, "No such file or directory");
    EXPECT_EQ(state.counts.unwrittenOutputs, 1);
}

// Each file of the gallery that cannot be written is one message, naming
// the file inside the destination and the system's reason, and one count
// of unwrittenOutputs; the run goes on to the next picture. A picture
// counts as written only with all its files; an entry without its page
// has no cell either, so that nothing links to the missing page.
TEST(GenerateMessages, UnwrittenFilesAreCountedAndNamedWithTheirReason) {
    struct Case {
        const char *what;
        const char *blocked;  // made a plain file in the destination
        PictureFiles tJpeg;
        std::vector<std::string> lines;
        int written;  // pictures with every file
        bool cells;   // the index page shows them
    };
    // Held as a string so that the table can append the file and the reason to it.
    const std::string cannot = interface_text(Text::kCannotWriteDestination);
    const Case cases[] = {
        {"all written", nullptr, PictureFiles::kAsLoaded, {}, 2, true},
        {"thumbnails",
         "prev",
         PictureFiles::kAsLoaded,
         {cannot + " prev/a.jpg: Not a directory", cannot + " prev/b.jpg: Not a directory"},
         0,
         true},
        {"copies and pages",
         "pic",
         PictureFiles::kAsLoaded,
         {cannot + " pic/a.jpg: Not a directory", cannot + " pic/a.jpg.html: Not a directory",
          cannot + " pic/b.jpg: Not a directory", cannot + " pic/b.jpg.html: Not a directory"},
         0,
         false},
        {"re-encoded pictures and pages",
         "pic",
         PictureFiles::kReencoded,
         {cannot + " pic/a.jpg: Not a directory", cannot + " pic/a.jpg.html: Not a directory",
          cannot + " pic/b.jpg: Not a directory", cannot + " pic/b.jpg.html: Not a directory"},
         0,
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Album album({"a.jpg", "b.jpg"});
        if (c.blocked != nullptr) {
            // A plain file where a folder is needed makes everything beneath it fail with "Not a
            // directory", which gives the same reason for each output.
            write_text(album.dst(c.blocked), "in the way");
        }
        album.settings.tJpeg = c.tJpeg;
        FileList list = gallery_test::make_list(album.settings, {"a.jpg", "b.jpg"});
        const auto report = run_generate(album.settings, list);
        EXPECT_EQ(report.error, nullptr);
        std::vector<std::string> lines;
        for (const WorkerMessage &message : report.messages) {
            lines.push_back(message_line(message));
        }
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(report.unwritten, static_cast<int>(c.lines.size()));
        EXPECT_EQ(report.counts.picturesWritten, c.written);
        // Failures are counted by picture and unwritten outputs by file: with "pic" blocked, two
        // pictures give four unwritten files but only two failed pictures.
        EXPECT_EQ(report.counts.picturesFailed, 2 - c.written);
        EXPECT_EQ(report.counts.filesSkipped, 0);
        // The run went on: both entries, or neither, have their cells.
        EXPECT_EQ(contains(album.page("index.html"), cell_of("a.jpg")), c.cells);
        EXPECT_EQ(contains(album.page("index.html"), cell_of("b.jpg")), c.cells);
    }
}

// The entry that does not exist is signalled like the others, so progress reaches the end of the
// list. The hook sees the indexes 0, 1 and 2; the fourth signal comes once the work is over and is
// only counted.
TEST(GenerateLoop, ProgressSignalsAfterEveryPictureAndAtTheEnd) {
    Album album({"a.jpg", "c.jpg"});
    std::vector<int> seen;
    FileList list = gallery_test::make_list(album.settings, {"a.jpg", "not-there.jpg", "c.jpg"});
    const auto report = run_generate(album.settings, list,
                                     [&](GenerationState &state) { seen.push_back(state.fileNr); });
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(report.signals, 4);
    EXPECT_EQ(report.isWorkingAtEnd, 0);
}

TEST(GenerateLoop, SkippedPicturesKeepTheirPlace) {
    Album album({"a.jpg", "c.jpg", "d.jpg"});
    write_text(album.src("notes.txt"), "not a picture");
    album.settings.picsColumns = 2;
    // With two columns, notes.txt takes the second place of row one although it gets no cell, so
    // c.jpg opens row two instead of moving up.
    FileList list =
        gallery_test::make_list(album.settings, {"a.jpg", "notes.txt", "c.jpg", "d.jpg"});
    EXPECT_EQ(run_generate(album.settings, list).error, nullptr);
    const std::string index = album.page("index.html");
    // Row one holds a.jpg alone; the row still closes after two pictures.
    EXPECT_TRUE(contains(index, "<table>\n<tr>\n" + cell_of("a.jpg")));
    EXPECT_TRUE(contains(index, "</td>\n</tr>\n<tr>\n" + cell_of("c.jpg")));
    EXPECT_FALSE(contains(index, "notes.txt"));
    EXPECT_FALSE(fs::exists(album.dst("pic/notes.txt.html")));
    EXPECT_FALSE(fs::exists(album.dst("prev/notes.txt")));
    // Neighbours link past the entry without a page.
    EXPECT_TRUE(contains(album.page("pic/c.jpg.html"), "<a href=\"a.jpg.html\" > Previous"));
    EXPECT_TRUE(contains(album.page("pic/a.jpg.html"), "<a href=\"c.jpg.html\" > Next"));
}

TEST(GenerateLoop, ThumbnailBelowOnePixelSkipsThePicture) {
    Album album;
    write_fake_picture(album.src("wide.jpg"), 2000, 10);
    write_fake_picture(album.src("ok.jpg"), 1000, 750);
    album.settings.tScaleprv = ThumbnailScale::kSameWidth;
    // At a width of 100, the 2000 x 10 picture would be half a pixel high (10 x 100 / 2000), so it
    // gets neither copy nor page. The 1000 x 750 one comes out as 100 x 75.
    album.settings.tPreviewWidth = 100;
    FileList list = gallery_test::make_list(album.settings, {"wide.jpg", "ok.jpg"});
    EXPECT_EQ(run_generate(album.settings, list).error, nullptr);
    EXPECT_FALSE(fs::exists(album.dst("pic/wide.jpg")));
    EXPECT_FALSE(fs::exists(album.dst("pic/wide.jpg.html")));
    EXPECT_EQ(read_text(album.dst("prev/ok.jpg")), "JPEG 100 75 q100");
}

TEST(GenerateLoop, SpacesInNamesAndTheListRewrittenInPlace) {
    Album album({"my pic.jpg", "z.jpg"});
    FileList list = gallery_test::make_list(album.settings, {"z.jpg", "my pic.jpg"});
    EXPECT_EQ(run_generate(album.settings, list).error, nullptr);
    // Spaces become zeros in each output name. The thumbnail of this 40 x 30 picture is 50 x 50,
    // so the default scaling does not keep the proportions.
    EXPECT_EQ(read_text(album.dst("prev/my0pic.jpg")), "JPEG 50 50 q100");
    EXPECT_EQ(read_text(album.dst("pic/my0pic.jpg")), "PIC 40 30");
    EXPECT_TRUE(fs::exists(album.dst("pic/my0pic.jpg.html")));
    // The first picture's page already links to the second by its output name, although that
    // picture is handled later.
    EXPECT_TRUE(contains(album.page("pic/z.jpg.html"), "<a href=\"my0pic.jpg.html\" > Next"));
    // The caller's list holds the output name after the run, in place of the one it was built
    // with.
    EXPECT_EQ(list.database[1].name, "my0pic.jpg");
}

TEST(GenerateLoop, LongUtf8CommentsShowNoHalfCharacter) {
    Album album({"a.jpg"});
    album.settings.tPictures = ThumbnailTitles::kWithTitles;
    album.settings.tCommPage = PictureText::kFilenameAndComment;
    album.settings.tCommSubpage = PictureText::kFilenameAndComment;
    std::string comment;  // 40 x "é": 80 bytes, one more than a comment keeps
    for (int i = 0; i < 40; ++i) {
        comment += "\xc3\xa9";
    }
    // Cutting 80 bytes to 79 splits the last two-byte character. Its first byte, 0xC3 or 195, must
    // be dropped as well, which leaves 39 whole characters on each page.
    FileList list = gallery_test::make_list(album.settings, {"a.jpg"}, {comment});
    EXPECT_EQ(run_generate(album.settings, list).error, nullptr);
    for (const std::string page : {"index.html", "pic/a.jpg.html"}) {
        const std::string html = album.page(page);
        EXPECT_EQ(count_of(html, "&#233;"), 39u) << page;
        EXPECT_FALSE(contains(html, "&#195;")) << page << ": the first byte of a cut character";
    }
}

TEST(GenerateLoop, EqualOutputNamesGetDistinctFiles) {
    Album album({"a b.jpg", "a0b.jpg"});
    // Written again as 60 x 60, so that the content of each output shows which source it came
    // from.
    write_fake_picture(album.src("a0b.jpg"), 60, 60);
    FileList list = gallery_test::make_list(album.settings, {"a b.jpg", "a0b.jpg"});
    EXPECT_EQ(run_generate(album.settings, list).error, nullptr);
    EXPECT_EQ(read_text(album.dst("pic/a0b.jpg")), "PIC 40 30");
    // "a b.jpg" turns into a0b.jpg and takes that name first, so the picture really called a0b.jpg
    // gets "_2" before its extension. Links and cells must follow the changed name.
    EXPECT_EQ(read_text(album.dst("pic/a0b_2.jpg")), "PIC 60 60");
    EXPECT_TRUE(contains(album.page("pic/a0b.jpg.html"), "<a href=\"a0b_2.jpg.html\" > Next"));
    EXPECT_TRUE(contains(album.page("index.html"), cell_of("a0b_2.jpg")));
}

TEST(GenerateLoop, ReencodedPictureKeepsItsName) {
    Album album;
    write_fake_picture(album.src("photo.png"), 400, 300);
    album.settings.tJpeg = PictureFiles::kReencoded;
    // From 400 x 300, the default percentage gives half of each side. The default width of 50
    // gives a height of 37.5, cut to 37.
    for (const auto &[mode, expected] : {std::pair{PictureScale::kNone, "JPEG 400 300 q100"},
                                         std::pair{PictureScale::kPercent, "JPEG 200 150 q100"},
                                         std::pair{PictureScale::kSameWidth, "JPEG 50 37 q100"}}) {
        album.settings.tScale = mode;
        FileList list = gallery_test::make_list(album.settings, {"photo.png"});
        EXPECT_EQ(run_generate(album.settings, list).error, nullptr);
        // The file keeps its .png name although the JPEG writer made its content. Each mode's run
        // replaces the output of the one before.
        EXPECT_EQ(read_text(album.dst("pic/photo.png")), expected)
            << "tScale " << choice_number(mode);
    }
}

TEST(GenerateLoop, PictureDirectoryWithParentsAndDeeperBackLinks) {
    Album album({"a.jpg"});
    album.settings.tPictureDir = "pics/2004";
    album.settings.tPreviewDir = "thumbs/small";
    FileList list = gallery_test::make_list(album.settings, {"a.jpg"});
    EXPECT_EQ(run_generate(album.settings, list).error, nullptr);
    EXPECT_TRUE(fs::exists(album.dst("thumbs/small/a.jpg")));
    // The link back needs one "../" for each level of the picture folder, so "pics/2004" takes
    // two.
    EXPECT_TRUE(contains(album.page("pics/2004/a.jpg.html"), "href=\"../../index.html\""));
    EXPECT_TRUE(contains(album.page("index.html"),
                         "<a href=\"pics/2004/a.jpg.html\"><img src=\"thumbs/small/a.jpg\""));
}

TEST(GenerateLoop, RowsBelowOneCountAsOne) {
    Album album({"a.jpg", "b.jpg", "c.jpg"});
    album.settings.picsColumns = 2;
    // Zero rows count as one, so a page holds two pictures and c.jpg moves to the second page.
    album.settings.tColumnsOnPage = 0;
    FileList list = gallery_test::make_list(album.settings, {"a.jpg", "b.jpg", "c.jpg"});
    EXPECT_EQ(run_generate(album.settings, list).error, nullptr);
    EXPECT_TRUE(contains(album.page("0index.html"), cell_of("c.jpg")));
    EXPECT_EQ(compute_pages(3, 2, 0), 2);
    // Even an empty list has one page. At 5 x 5 a page takes 25 pictures, so 25 still fit on one
    // and the 26th needs a second.
    EXPECT_EQ(compute_pages(0, 5, 5), 1);
    EXPECT_EQ(compute_pages(25, 5, 5), 1);
    EXPECT_EQ(compute_pages(26, 5, 5), 2);
}

TEST(GenerateLoop, FullLastPageOpensNoFurtherPage) {
    // Four pictures at two a page fill both pages exactly, the case in which a page switch after
    // the last picture would open an empty third page.
    Album album({"a.jpg", "b.jpg", "c.jpg", "d.jpg"});
    album.settings.picsColumns = 2;
    album.settings.tColumnsOnPage = 1;
    album.settings.tPageMenu = PageMenu::kBoth;
    FileList list = gallery_test::make_list(album.settings, {"a.jpg", "b.jpg", "c.jpg", "d.jpg"});
    EXPECT_EQ(run_generate(album.settings, list).error, nullptr);
    EXPECT_FALSE(fs::exists(album.dst("1index.html")));
    const std::string last = album.page("0index.html");
    EXPECT_FALSE(contains(last, "Next"));
    // Pins the exact end of a full last page: the empty row opened after d.jpg, then the menu row
    // with its Prev link.
    EXPECT_TRUE(contains(
        last,
        "alt=\"prev/d.jpg\" border=0></a></td>\n</tr>\n<tr>\n</tr>\n</table>\n<br>\n<table>\n"
        "</tr>\n<tr>\n<td align=\"middle\"><a href=\"index.html\">Prev"));
}

TEST(GenerateLoop, OverlongPathSkipsOnlyThatPicture) {
    Album album({"a.jpg", "b.jpg"});
    // Each folder name stays below the usual limit of 255 bytes, while the five together make a
    // path of more than 1000 characters that the file system can still create.
    const std::string longDir = std::string(200, 'd') + "/" + std::string(200, 'e') + "/" +
                                std::string(200, 'f') + "/" + std::string(200, 'g') + "/" +
                                std::string(200, 'h');
    fs::create_directories(album.src(longDir));
    const std::string longName = longDir + "/x.jpg";
    write_fake_picture(album.src(longName), 10, 10);
    album.settings.picsColumns = 3;
    FileList list = gallery_test::make_list(album.settings, {"a.jpg", longName, "b.jpg"});
    EXPECT_EQ(run_generate(album.settings, list).error, nullptr);
    const std::string index = album.page("index.html");
    EXPECT_TRUE(contains(index, cell_of("a.jpg")));
    EXPECT_TRUE(contains(index, cell_of("b.jpg")));
    // Two cells in all: the overlong entry has none, and its neighbours on both sides keep theirs.
    EXPECT_EQ(count_of(index, "<td align=center valign=bottom>"), 2u);
}

TEST(GenerateLoop, ExistingOutputsAreReplacedNotFollowed) {
    Album album({"a.jpg"});
    write_text(album.dir / "outside.txt", "keep me");
    fs::create_directories(album.dst("prev"));
    fs::create_directories(album.dst("pic"));
    write_text(album.dst("prev/a.jpg"), "old thumbnail");
    // Both links lead out of the destination. Writing through either one would change outside.txt.
    fs::create_symlink(album.dir / "outside.txt", album.dst("pic/a.jpg"));
    fs::create_symlink(album.dir / "outside.txt", album.dst("pic/a.jpg.html"));
    FileList list = gallery_test::make_list(album.settings, {"a.jpg"});
    EXPECT_EQ(run_generate(album.settings, list).error, nullptr);
    EXPECT_EQ(read_text(album.dst("prev/a.jpg")), "JPEG 50 50 q100");
    EXPECT_EQ(read_text(album.dst("pic/a.jpg")), "PIC 40 30");
    EXPECT_FALSE(fs::is_symlink(album.dst("pic/a.jpg.html")));
    // This is the check that matters for the copy: pic/a.jpg would read the same had the link been
    // followed, but outside.txt would then have lost its text.
    EXPECT_EQ(read_text(album.dir / "outside.txt"), "keep me");
}

TEST(GenerateLoop, NeverWritesOverASource) {
    Album album({"a.jpg", "b.jpg"});
    album.settings.tDstName = album.settings.tSrcName;
    // With the destination equal to the source and "./" as picture folder, each copy would land on
    // its own original. Such pictures are left out altogether, without cell or thumbnail, and the
    // run still ends without an error.
    album.settings.tPictureDir = "./";
    FileList list = gallery_test::make_list(album.settings, {"a.jpg", "b.jpg"});
    EXPECT_EQ(run_generate(album.settings, list).error, nullptr);
    EXPECT_EQ(read_text(album.src("a.jpg")), "PIC 40 30");
    EXPECT_EQ(read_text(album.src("b.jpg")), "PIC 40 30");
    EXPECT_FALSE(contains(read_text(album.src("index.html")), "<td align=center valign=bottom>"));
    EXPECT_FALSE(fs::exists(album.src("prev/a.jpg")));
}

TEST(GenerateLoop, IndexPageNamedLikeASourceIsNotWritten) {
    Album album({"index.html"});
    album.settings.tDstName = album.settings.tSrcName;
    FileList list = gallery_test::make_list(album.settings, {"index.html"});
    // The only source picture bears the name of the first index page. The run ends with an error
    // rather than replace it.
    EXPECT_EQ(run_generate(album.settings, list).error, interface_text(Text::kCannotCreateFile));
    EXPECT_EQ(read_text(album.src("index.html")), "PIC 40 30");
}

TEST(GenerateLoop, SecondRunIntoTheSourceFolderReplacesItsOwnPages) {
    Album album({"a.jpg", "b.jpg"});
    album.settings.tDstName = album.settings.tSrcName;
    // Here index.html is in the second list as well, but it holds the first run's page and not a
    // picture, so the run may replace it.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        // The second run lists the first run's index pages as files too.
        std::vector<std::string> names;
        for (const auto &entry : fs::directory_iterator(album.settings.tSrcName)) {
            // Takes files only, which leaves out the folders the first run created.
            if (entry.is_regular_file()) {
                names.push_back(entry.path().filename().string());
            }
        }
        // Directory order is unspecified; sorting gives both runs a fixed order.
        std::sort(names.begin(), names.end());
        FileList list = gallery_test::make_list(album.settings, names);
        EXPECT_EQ(run_generate(album.settings, list).error, nullptr);
        EXPECT_TRUE(contains(read_text(album.src("index.html")), cell_of("a.jpg")));
        EXPECT_EQ(read_text(album.src("a.jpg")), "PIC 40 30");
        EXPECT_EQ(read_text(album.src("pic/b.jpg")), "PIC 40 30");
    }
}

TEST(GenerateAbort, BeforeTheFirstPicture) {
    Album album({"a.jpg", "b.jpg"});
    FileList list = gallery_test::make_list(album.settings, {"a.jpg", "b.jpg"});
    GenerationState state;
    // Set before the start, because the hook of run_generate would not be called until the first
    // picture is done.
    state.tQuit = 1;
    Generate(album.settings, list, state, gallery_test::fake_pipeline());
    EXPECT_EQ(state.errorString, nullptr);
    const std::string index = album.page("index.html");
    // An abort is no error: the index page is still written, with an empty row and its closing
    // parts, but no picture is touched.
    EXPECT_TRUE(contains(index, "<table>\n<tr>\n</tr>\n</table>\n<br>\n<table>\n<tr>\n"));
    EXPECT_FALSE(fs::exists(album.dst("pic/a.jpg")));
    EXPECT_EQ(list.database[0].name, "a.jpg");
}

TEST(GenerateAbort, BetweenPicturesFinishesThePictureInHand) {
    std::vector<std::string> names;
    for (char c = 'a'; c < 'a' + 10; ++c) {
        names.push_back(std::string(1, c) + " x.jpg");
    }
    Album album(names);
    album.settings.picsColumns = 1;
    // Ten pictures at two a page would need five pages. The third picture, c, is the first on page
    // two, so the abort falls in the middle of a page.
    album.settings.tColumnsOnPage = 2;
    album.settings.tPageMenu = PageMenu::kBoth;
    FileList list = gallery_test::make_list(album.settings, names);
    const auto report = run_generate(album.settings, list, [](GenerationState &state) {
        // The signal for index 2 comes after c is finished, so c has all its files and d is not
        // begun.
        if (state.fileNr == 2) {
            state.tQuit = 1;
        }
    });
    EXPECT_EQ(report.error, nullptr);
    EXPECT_TRUE(fs::exists(album.dst("pic/c0x.jpg.html")));
    EXPECT_FALSE(fs::exists(album.dst("pic/d0x.jpg")));
    EXPECT_FALSE(fs::exists(album.dst("1index.html")));
    // Page 2 is closed with its Prev row; its top menu still points on.
    const std::string second = album.page("0index.html");
    // The top menu was written when the page was opened, before the abort, so it keeps its link to
    // a page that is not created.
    EXPECT_TRUE(contains(second, "<a href=\"1index.html\">Next</a>"));
    EXPECT_TRUE(contains(second,
                         "</tr>\n<tr>\n<td align=\"middle\"><a href=\"index.html\">Prev"
                         "</a></td>\n</tr>\n<tr>\n<tr>\n<td align=\"middle\"><font"));
    EXPECT_TRUE(contains(second, "</html>\n"));
    EXPECT_EQ(list.database[2].name, "c0x.jpg");
    // An entry takes its output name when its turn comes: c was renamed, while d still has its
    // space.
    EXPECT_EQ(list.database[3].name, "d x.jpg");
}
