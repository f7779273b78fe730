// SPDX-License-Identifier: GPL-3.0-or-later
// The modern page style through whole runs: HTML5 index and picture pages,
// their shared stylesheet and script, the thumbnails, 2x thumbnails and web
// versions, hostile names, neighbours and the JPEG quality of both styles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "file/utf8_text.h"
#include "gallery/plan/output_plan.h"
#include "gallery_test_support.h"
#include "styles/modern/modern_names.h"

namespace fs = std::filesystem;
using gallery_test::make_list;
using gallery_test::read_text;
using gallery_test::run_generate;
using gallery_test::ScratchDir;
using gallery_test::write_fake_picture;
using gallery_test::write_text;

namespace {

bool contains(const std::string &text, const std::string &part) {
    return text.find(part) != std::string::npos;
}

// A source folder and a destination for modern runs of fake pictures.
struct ModernGallery {
    ScratchDir dir;
    GallerySettings settings;

    // The destination is made here, so a test may put something in its way before the run.
    ModernGallery() {
        fs::create_directory(dir / "src");
        settings.tSrcName = dir / "src";
        settings.tDstName = dir / "dst";
        settings.pageStyle = PageStyle::kModern;
        fs::create_directory(settings.tDstName);
    }
    void picture(const std::string &name, int width, int height) const {
        write_fake_picture(settings.tSrcName + "/" + name, width, height);
    }
    // Lists the names in the given order; the source files have to be there already. Comments go
    // by position, and there may be fewer of them than names.
    gallery_test::RunReport run(const std::vector<std::string> &names,
                                const std::vector<std::string> &comments = {}) {
        FileList list = make_list(settings, names, comments);
        return run_generate(settings, list);
    }
    // Reads any file of the destination. For fake pictures that is a short text such as "JPEG 240
    // 120 q85", which lets tests compare sizes and quality as strings.
    std::string page(const std::string &relative) const {
        return read_text(settings.tDstName + "/" + relative);
    }
    bool exists(const std::string &relative) const {
        return fs::exists(settings.tDstName + "/" + relative);
    }
};

// The values of every `attribute` in `html`, in order.
std::vector<std::string> attribute_values(const std::string &html, const std::string &attribute) {
    std::vector<std::string> values;
    // The whitespace before the name keeps `src` from matching inside `data-src`, and the `="`
    // after it keeps `src` apart from `srcset`. There is one pass for each kind of whitespace, so
    // values after a space come before all those after a newline.
    for (const char space : {' ', '\n'}) {
        const std::string opening = std::string(1, space) + attribute + "=\"";
        for (size_t at = html.find(opening); at != std::string::npos;
             at = html.find(opening, at + 1)) {
            const size_t start = at + opening.size();
            values.push_back(html.substr(start, html.find('"', start) - start));
        }
    }
    return values;
}

// The first start tag of `tag` in `html` that holds `part`, whole.
std::string element_with(const std::string &html, const std::string &tag, const std::string &part) {
    // The space after the name keeps "a" from matching "<article".
    const std::string opening = "<" + tag + " ";
    for (size_t at = html.find(opening); at != std::string::npos; at = html.find(opening, at + 1)) {
        // Cut at the next '>', so a raw '>' inside an attribute value would end the element early.
        // With no '>' at all, npos + 1 is 0 and the length wraps, which takes the rest of the
        // text.
        const std::string element = html.substr(at, html.find('>', at) + 1 - at);
        if (contains(element, part)) {
            return element;
        }
    }
    // Empty means that no such tag exists; the neighbour test uses this to tell a missing link.
    return "";
}

// Whether `url` starts with a scheme ("name:"), so that it would leave the
// gallery's folder.
bool has_scheme(const std::string &url) {
    const size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0 ||
        !std::isalpha(static_cast<unsigned char>(url[0]))) {
        return false;
    }
    // Up to the first colon a scheme has only letters, digits, '+', '-' and '.'. "javascript:x"
    // passes, while in "pic/a:b" the slash comes first and makes it a relative path.
    for (size_t i = 0; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(url[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') {
            return false;
        }
    }
    return true;
}

bool valid_utf8(const std::string &text) {
    for (size_t i = 0; i < text.size();) {
        const size_t length = utf8_sequence_length(std::string_view(text).substr(i));
        // A length of 0 marks an invalid sequence. It also has to end the loop, which would not
        // advance otherwise.
        if (length == 0) {
            return false;
        }
        i += length;
    }
    return true;
}

}  // namespace

// Two pictures a page make three pages of the five: index.html, 0index.html and 1index.html. "%d"
// in the title becomes the page's number counted from 1, and the ampersand is escaped.
TEST(ModernPages, IndexPagesAreHtml5WithTheirTitleAsHeadingAndPageLinks) {
    ModernGallery g;
    g.settings.tSiteTitle = "Trip %d & more";
    g.settings.picsColumns = 2;
    g.settings.tColumnsOnPage = 1;
    g.settings.tPageMenu = PageMenu::kBoth;
    for (const char *name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"}) {
        g.picture(name, 100, 80);
    }
    const auto report = g.run({"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"});
    EXPECT_EQ(report.error, nullptr);
    EXPECT_EQ(report.unwritten, 0);
    // The second page is the one with neighbours on both sides, so it shows every kind of page
    // link, and its own number is plain text.
    const std::string middle = g.page("0index.html");
    for (const char *part :
         {"<!doctype html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n",
          "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">",
          "<title>Trip 2 &amp; more</title>", "<h1>Trip 2 &amp; more</h1>",
          "<link rel=\"stylesheet\" href=\"style.css\">", "<script src=\"gallery.js\" defer>",
          "<a href=\"index.html\" rel=\"prev\" data-key=\"ArrowLeft\">Prev</a>",
          "<a href=\"index.html\">1</a>", "<span aria-current=\"page\">2</span>",
          "<a href=\"1index.html\">3</a>",
          "<a href=\"1index.html\" rel=\"next\" data-key=\"ArrowRight\">Next</a>"}) {
        EXPECT_TRUE(contains(middle, part)) << part;
    }
    // Links at the top and at the bottom; the first page has no Prev, the
    // last no Next, and a single line of numbers each.
    EXPECT_EQ(attribute_values(middle, "data-key").size(), 4u);
    // Checked by the end of the link text, as "Prev" alone could appear elsewhere in the page.
    EXPECT_FALSE(contains(g.page("index.html"), "Prev</a>"));
    EXPECT_FALSE(contains(g.page("1index.html"), "Next</a>"));
    EXPECT_TRUE(contains(g.page("1index.html"), "<title>Trip 3 &amp; more</title>"));
    // The classic footer's addresses are gone: nothing leaves the folder.
    for (const char *page : {"index.html", "0index.html", "1index.html", "pic/c.jpg.html"}) {
        EXPECT_FALSE(contains(g.page(page), "http")) << page;
        EXPECT_TRUE(contains(g.page(page), "<!doctype html>")) << page;
    }
}

// With one page there is no number to put in, so "%d" stays as typed.
TEST(ModernPages, ASinglePageKeepsPercentDInItsTitleAndHasNoPageLinks) {
    ModernGallery g;
    g.settings.tSiteTitle = "100%d";
    g.picture("a.jpg", 10, 10);
    g.run({"a.jpg"});
    const std::string index = g.page("index.html");
    EXPECT_TRUE(contains(index, "<title>100%d</title>"));
    EXPECT_TRUE(contains(index, "<h1>100%d</h1>"));
    EXPECT_FALSE(contains(index, "<nav"));
}

TEST(ModernPages, WithoutASiteTitleThePageHasTheProgramsNameAndNoHeading) {
    ModernGallery g;
    // A title of a single space counts as none.
    g.settings.tSiteTitle = " ";
    g.picture("a.jpg", 10, 10);
    g.run({"a.jpg"});
    const std::string index = g.page("index.html");
    EXPECT_TRUE(contains(index, "<title>Tessarine</title>"));
    EXPECT_FALSE(contains(index, "<h1>"));
}

TEST(ModernPages, TheStylesheetHoldsTheColoursAndTheThumbnailBox) {
    ModernGallery g;
    // One colour has single-digit parts, which need their leading zeros, and two are given in
    // decimal: 10, 20, 30 becomes 0a141e, and 255, 0, 128 becomes ff0080.
    g.settings.col1 = ColorTriple{0x01, 0x02, 0x03};
    g.settings.col2 = ColorTriple{10, 20, 30};
    g.settings.col3 = ColorTriple{255, 0, 128};
    g.settings.col4 = ColorTriple{0, 0, 0};
    g.settings.modernThumbnailBox = 180;
    g.picture("a.jpg", 10, 10);
    g.run({"a.jpg"});
    const std::string css = g.page("style.css");
    for (const char *part : {"--background: #010203;", "--link: #0a141e;", "--visited: #ff0080;",
                             "--text: #000000;", "--thumbnail: 180px;"}) {
        EXPECT_TRUE(contains(css, part)) << part;
    }
    // The script has to know the same key names that the pages put into their data-key attributes.
    const std::string script = g.page("gallery.js");
    for (const char *key : {"ArrowLeft", "ArrowRight", "Escape"}) {
        EXPECT_TRUE(contains(script, key)) << key;
    }
}

// Five shapes of picture go through one run. The table holds the name and content of every derived
// file, or "" where none may be made.
TEST(ModernPages, ThumbnailsFitTheBoxWithA2xVersionAndAWebVersionWhereNeeded) {
    ModernGallery g;
    g.settings.modernPictureBox = 500;
    // The longer side of a thumbnail is at most 240 and of a 2x one 480, and nothing is enlarged.
    // 480 x 240 just reaches a 2x version; 300 x 200 is over 240 but under 480 and gets none. The
    // web version comes only above the box of 500: 1000 x 500 becomes 500 x 250. A JPEG's
    // thumbnail ends in .jpg whatever its own extension, and other formats get .jpg appended.
    const struct {
        const char *name;
        int width, height;
        const char *thumbnail;    // in prev/, with what it holds
        const char *thumbnail2x;  // "" for none
        const char *webVersion;   // in pic/; "" for none
    } cases[] = {
        {"wide.jpg", 1000, 500, "wide.jpg=JPEG 240 120 q85", "wide.2x.jpg=JPEG 480 240 q85",
         "wide.web.jpg=JPEG 500 250 q85"},
        {"tall.png", 300, 600, "tall.png.jpg=JPEG 120 240 q85", "tall.png.2x.jpg=JPEG 240 480 q85",
         "tall.png.web.jpg=JPEG 250 500 q85"},
        {"fits.JPEG", 480, 240, "fits.jpg=JPEG 240 120 q85", "fits.2x.jpg=JPEG 480 240 q85", ""},
        {"small.jpg", 300, 200, "small.jpg=JPEG 240 160 q85", "", ""},
        {"tiny.gif", 50, 20, "tiny.gif.jpg=JPEG 50 20 q85", "", ""},
    };
    std::vector<std::string> names;
    for (const auto &c : cases) {
        g.picture(c.name, c.width, c.height);
        names.push_back(c.name);
    }
    g.run(names);
    // `expected` is "name=content", split at the first '='. When it is empty, `otherwise` names
    // the file that must be absent, taken from the same function that names the outputs.
    const auto expect_file = [&](const std::string &folder, const std::string &expected,
                                 const std::string &otherwise) {
        if (expected.empty()) {
            EXPECT_FALSE(g.exists(folder + otherwise)) << otherwise;
            return;
        }
        const size_t equals = expected.find('=');
        EXPECT_EQ(g.page(folder + expected.substr(0, equals)), expected.substr(equals + 1));
    };
    for (const auto &c : cases) {
        const ModernFileNames files = modern_file_names(c.name);
        expect_file("prev/", c.thumbnail, files.thumbnail);
        expect_file("prev/", c.thumbnail2x, files.thumbnail2x);
        expect_file("pic/", c.webVersion, files.webVersion);
        // Even a picture with a web version keeps its original beside it, as the page links to it.
        EXPECT_EQ(g.page(std::string("pic/") + c.name),
                  "PIC " + std::to_string(c.width) + " " + std::to_string(c.height))
            << "the original is copied as it is";
    }
    const std::string index = g.page("index.html");
    // Whole tags are compared, so an extra or missing attribute fails too. The small picture must
    // have no srcset, since it has no 2x file to point to.
    EXPECT_EQ(element_with(index, "img", "prev/wide.jpg"),
              "<img src=\"prev/wide.jpg\" srcset=\"prev/wide.2x.jpg 2x\" width=\"240\" "
              "height=\"120\" alt=\"wide.jpg\" loading=\"lazy\">");
    EXPECT_EQ(element_with(index, "img", "prev/small.jpg"),
              "<img src=\"prev/small.jpg\" width=\"240\" height=\"160\" alt=\"small.jpg\" "
              "loading=\"lazy\">");
    // One image for each picture, all loaded lazily.
    EXPECT_EQ(attribute_values(index, "loading").size(), std::size(cases));

    const std::string widePage = g.page("pic/wide.jpg.html");
    EXPECT_EQ(element_with(widePage, "img", "src"),
              "<img src=\"wide.web.jpg\" width=\"500\" height=\"250\" alt=\"wide.jpg\">");
    // The 12 bytes are the length of the fake file itself, "PIC 1000 500".
    EXPECT_TRUE(contains(widePage, "<a href=\"wide.jpg\">Original</a> 1000 \u00d7 500, 12 bytes"));
    const std::string fitsPage = g.page("pic/fits.JPEG.html");
    // At 480 x 240 the picture is within the box, so the page shows the original directly and
    // needs no link to it.
    EXPECT_EQ(element_with(fitsPage, "img", "src"),
              "<img src=\"fits.JPEG\" width=\"480\" height=\"240\" alt=\"fits.JPEG\">");
    EXPECT_FALSE(contains(fitsPage, "Original"));
}

// The index shows name and comment, the picture page only the comment, and one of the two pictures
// has no comment.
TEST(ModernPages, CaptionsAndAltShowTheSourcesOwnNameOrComment) {
    ModernGallery g;
    g.settings.tPictures = ThumbnailTitles::kWithTitles;
    g.settings.tCommPage = PictureText::kFilenameAndComment;
    g.settings.tCommSubpage = PictureText::kComment;
    g.picture("my summer pic.jpg", 20, 20);
    g.picture("b.jpg", 20, 20);
    g.run({"my summer pic.jpg", "b.jpg"}, {"At the lake", ""});
    const std::string index = g.page("index.html");
    // Spaces become "0" in the output names, while captions and titles keep the source's own
    // spelling.
    EXPECT_TRUE(contains(index, "href=\"pic/my0summer0pic.jpg.html\""));
    EXPECT_TRUE(contains(index,
                         "<figcaption><span class=\"name\">my summer pic.jpg</span>"
                         "<span class=\"comment\">At the lake</span></figcaption>"));
    // The comment serves as alt text where there is one, and the file name where there is none.
    EXPECT_TRUE(contains(index, "alt=\"At the lake\""));
    EXPECT_TRUE(contains(index, "alt=\"b.jpg\""));
    const std::string page = g.page("pic/my0summer0pic.jpg.html");
    EXPECT_TRUE(contains(page, "<title>my summer pic.jpg</title>"));
    EXPECT_TRUE(contains(page, "<p class=\"caption\"><span class=\"comment\">At the lake</span>"));
    // Only the comment, and there is none: no caption at all.
    EXPECT_FALSE(contains(g.page("pic/b.jpg.html"), "<figcaption>"));
}

TEST(ModernPages, HostileNamesAndCommentsStayTextAndNoSchemeReachesALink) {
    ModernGallery g;
    g.settings.tPictures = ThumbnailTitles::kWithTitles;
    g.settings.tCommPage = PictureText::kFilenameAndComment;
    g.settings.tCommSubpage = PictureText::kFilenameAndComment;
    // Names that would end an attribute, open a tag or read as a scheme if written raw, then bytes
    // that are not UTF-8, and control characters. The tag uses a backslash because a file name
    // cannot hold a slash.
    const std::vector<std::string> names = {"javascript:alert(1)",
                                            "\"><script>alert(2)<\\script>.jpg",
                                            "a' onerror='x.jpg",
                                            "caf\xe9.jpg",  // Latin-1, not UTF-8
                                            "d\xc3\xa9j\xc3\xa0.jpg",
                                            "ctl\x01\x7f\xc2\x85.jpg"};
    // Only the first two pictures get comments: one with markup, one that already looks escaped.
    const std::vector<std::string> comments = {"<img src=x onerror=alert(3)>", "&amp; \"q\" 'a'"};
    for (const std::string &name : names) {
        g.picture(name, 30, 20);
    }
    const auto report = g.run(names, comments);
    EXPECT_EQ(report.unwritten, 0);
    std::vector<std::string> pages = {"index.html"};
    for (const auto &entry : fs::directory_iterator(g.settings.tDstName + "/pic")) {
        if (entry.path().extension() == ".html") {
            pages.push_back("pic/" + entry.path().filename().string());
        }
    }
    // Makes sure that every picture has its page, so the loop below does not pass by looking at
    // too few.
    ASSERT_EQ(pages.size(), names.size() + 1);
    for (const std::string &page : pages) {
        const std::string html = g.page(page);
        // The pages declare UTF-8, so the Latin-1 name must have been converted on its way into
        // the text.
        EXPECT_TRUE(valid_utf8(html)) << page;
        EXPECT_FALSE(contains(html, "<script>")) << page;
        EXPECT_FALSE(contains(html, "<img src=x")) << page;
        EXPECT_FALSE(contains(html, "onerror='")) << page;
        EXPECT_FALSE(contains(html, "\x01")) << page;
        // At 30 x 20 these pictures have no 2x version. A srcset with its " 2x" would fail the
        // check for spaces below.
        for (const char *attribute : {"href", "src", "srcset"}) {
            for (const std::string &value : attribute_values(html, attribute)) {
                EXPECT_FALSE(has_scheme(value)) << page << ": " << value;
                // rfind from position 0 finds only a match at the very start. A link starting with
                // "//" names another host although it has no scheme.
                EXPECT_NE(value.rfind("//", 0), 0u) << page << ": " << value;
                EXPECT_EQ(value.find_first_of("<>\"' "), std::string::npos) << value;
            }
        }
    }
    const std::string index = g.page("index.html");
    // The colon is percent-encoded and the folder comes first, so the name can no longer be read
    // as a scheme.
    EXPECT_TRUE(contains(index, "href=\"pic/javascript%3Aalert%281%29.html\""));
    EXPECT_TRUE(contains(index,
                         "<span class=\"name\">&quot;&gt;&lt;script&gt;alert(2)&lt;\\"
                         "script&gt;.jpg</span>"));
    EXPECT_TRUE(contains(index, "&lt;img src=x onerror=alert(3)&gt;"));
    // The ampersand of a typed "&amp;" is escaped again, so the reader sees the comment as it was
    // typed.
    EXPECT_TRUE(contains(index, "&amp;amp; &quot;q&quot; &#39;a&#39;"));
    EXPECT_TRUE(contains(index, "<span class=\"name\">caf\xc3\xa9.jpg</span>"));
    EXPECT_TRUE(contains(index, "<span class=\"name\">d\xc3\xa9j\xc3\xa0.jpg</span>"));
    // Three replacement characters: one for the byte 01, one for 7f and one for the two bytes c2
    // 85, which are a single control character.
    EXPECT_TRUE(contains(index, "ctl\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd.jpg"));
    // The link keeps the raw byte E9, because that is the name of the file on disk; only the text
    // shown is converted to UTF-8.
    EXPECT_TRUE(contains(index, "href=\"pic/caf%E9.jpg.html\""));
    EXPECT_TRUE(contains(g.page("pic/caf\xe9.jpg.html"), "<title>caf\xc3\xa9.jpg</title>"));
}

// The pages hold a.jpg and junk.txt, then c.jpg and d.jpg, then e.jpg. The junk entry keeps its
// place in the list, so c.jpg is still on the second page, but no link leads to it.
TEST(ModernPages, NeighboursSkipUnwrittenEntriesAndEscapeLeadsToTheHoldingPage) {
    ModernGallery g;
    g.settings.picsColumns = 2;
    g.settings.tColumnsOnPage = 1;
    g.picture("a.jpg", 10, 10);
    write_text(g.settings.tSrcName + "/junk.txt", "not a picture");
    g.picture("c.jpg", 10, 10);
    g.picture("d.jpg", 10, 10);
    g.picture("e.jpg", 10, 10);
    g.run({"a.jpg", "junk.txt", "c.jpg", "d.jpg", "e.jpg"});
    // The next link of a.jpg jumps over the junk to c.jpg, and d.jpg links to e.jpg although that
    // one is on another index page. The ends of the list have no link on their outer side.
    const struct {
        const char *page;
        const char *previous;  // "" for none
        const char *next;
        const char *index;
    } cases[] = {
        {"a.jpg", "", "c.jpg.html", "../index.html"},
        {"c.jpg", "a.jpg.html", "d.jpg.html", "../0index.html"},
        {"d.jpg", "c.jpg.html", "e.jpg.html", "../0index.html"},
        {"e.jpg", "d.jpg.html", "", "../1index.html"},
    };
    for (const auto &c : cases) {
        const std::string html = g.page(std::string("pic/") + c.page + ".html");
        const std::string previous = element_with(html, "a", "ArrowLeft");
        const std::string next = element_with(html, "a", "ArrowRight");
        // A missing tag counts as "", to match the table. A tag without href makes at(0) throw,
        // which fails the test.
        EXPECT_EQ(previous.empty() ? "" : attribute_values(previous, "href").at(0), c.previous)
            << c.page;
        EXPECT_EQ(next.empty() ? "" : attribute_values(next, "href").at(0), c.next) << c.page;
        EXPECT_EQ(attribute_values(element_with(html, "a", "Escape"), "href").at(0), c.index)
            << c.page;
        EXPECT_TRUE(contains(html, "<link rel=\"stylesheet\" href=\"../style.css\">"));
    }
    EXPECT_FALSE(g.exists("pic/junk.txt.html"));
}

TEST(ModernPages, PicturePagesInADeepFolderLinkUpToTheDestination) {
    ModernGallery g;
    // The folder is spelled with a leading "./" and a double slash. Links use the tidy form
    // "albums/2004", whose two levels need "../../" to get back to the destination.
    g.settings.tPictureDir = "./albums//2004/";
    g.settings.tPreviewDir = "thumbs";
    g.picture("a.jpg", 10, 10);
    g.run({"a.jpg"});
    const std::string html = g.page("albums/2004/a.jpg.html");
    EXPECT_TRUE(contains(html, "href=\"../../style.css\""));
    EXPECT_TRUE(contains(html, "src=\"../../gallery.js\""));
    EXPECT_TRUE(contains(html, "href=\"../../index.html\" data-key=\"Escape\""));
    EXPECT_TRUE(contains(g.page("index.html"), "href=\"albums/2004/a.jpg.html\""));
    EXPECT_TRUE(contains(g.page("index.html"), "src=\"thumbs/a.jpg\""));
}

// Works on the plan alone, without writing files. The pictures go straight into the destination,
// where they share a folder with the stylesheet, the script and the pages.
TEST(ModernPages, NoTwoOutputsCollideWhateverTheSourcesAreNamed) {
    GallerySettings settings;
    settings.tDstName = "dst";
    settings.tPictureDir = "./";
    settings.pageStyle = PageStyle::kModern;
    OutputPlan plan(settings, 1);
    // Reserved before the pictures are added: the first to ask gets the name, and later ones have
    // to give way.
    EXPECT_EQ(plan.reserve_shared("", "style.css"), "style.css");
    EXPECT_EQ(plan.reserve_shared("", "gallery.js"), "gallery.js");
    EXPECT_EQ(plan.shared_paths(), (std::vector<std::string>{"dst/style.css", "dst/gallery.js"}));
    // Each name is close to an output of another: x.web.jpg is what the web version of x.jpg is
    // called, "x" would have the thumbnail x.jpg, and X.JPEG differs from that only in case.
    const std::vector<std::string> names = {"x.jpg",  "x.jpg.jpg", "x.web.jpg",  "x",
                                            "X.JPEG", "style.css", "gallery.js", "x.2x"};
    plan.add_pictures(names);
    std::set<std::string> paths = {"dst/style.css", "dst/gallery.js", "dst/index.html"};
    for (const PlannedPicture &planned : plan.pictures()) {
        std::vector<std::string> files = {planned.thumbnailPath, planned.picturePath,
                                          planned.pagePath};
        // The plan holds paths for both the 2x thumbnail and the web version of every picture; it
        // knows only names here, not sizes.
        ASSERT_EQ(planned.extras.size(), 2u);
        for (const ExtraOutput &extra : planned.extras) {
            files.push_back(extra.path);
        }
        for (std::string file : files) {
            // Compared in lower case, because X.jpg and x.jpg are one file on a file system that
            // ignores case.
            for (char &c : file) {
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
            // insert reports false when the path is already in the set.
            EXPECT_TRUE(paths.insert(file).second) << file << " is planned twice";
        }
    }
    const auto &p = plan.pictures();
    // The first in the list keeps all its names, and those that clash later get "_2" before the
    // extension, or at the end when there is none.
    EXPECT_EQ(p[0].thumbnailPath, "dst/prev/x.jpg");
    EXPECT_EQ(p[0].extras[kModernThumbnail2x].path, "dst/prev/x.2x.jpg");
    EXPECT_EQ(p[0].extras[kModernWebVersion].path, "dst/./x.web.jpg");
    EXPECT_EQ(p[1].thumbnailPath, "dst/prev/x.jpg.jpg");
    EXPECT_EQ(p[2].name, "x.web_2.jpg") << "its picture would be x.jpg's web version";
    EXPECT_EQ(p[3].name, "x_2") << "its thumbnail would be x.jpg's";
    EXPECT_EQ(p[5].name, "style_2.css");
    EXPECT_EQ(p[6].name, "gallery_2.js");
}

// The same clash in a whole run. The contents of the files prove that nothing was overwritten, as
// each picture has its own width.
TEST(ModernPages, ASourceNamedLikeTheStylesheetKeepsItsPictureAndThePagesTheirStyle) {
    ModernGallery g;
    g.settings.tPictureDir = "./";
    g.picture("style.css", 40, 30);
    g.picture("x.jpg", 50, 30);
    g.picture("x.jpg.jpg", 60, 30);
    const auto report = g.run({"style.css", "x.jpg", "x.jpg.jpg"});
    EXPECT_EQ(report.unwritten, 0);
    // The stylesheet is still the gallery's own, and the picture of that name moves to style_2.css
    // together with its thumbnail and page.
    EXPECT_TRUE(contains(g.page("style.css"), ":root"));
    EXPECT_EQ(g.page("style_2.css"), "PIC 40 30");
    EXPECT_EQ(g.page("prev/style_2.css.jpg"), "JPEG 40 30 q85");
    EXPECT_EQ(g.page("x.jpg"), "PIC 50 30");
    EXPECT_EQ(g.page("prev/x.jpg"), "JPEG 50 30 q85");
    // x.jpg and x.jpg.jpg stay apart in both folders, since a name that ends in .jpg is not given
    // a second one for its thumbnail.
    EXPECT_EQ(g.page("x.jpg.jpg"), "PIC 60 30");
    EXPECT_EQ(g.page("prev/x.jpg.jpg"), "JPEG 60 30 q85");
    EXPECT_TRUE(contains(g.page("index.html"), "href=\"style_2.css.html\""));
}

TEST(JpegQuality, AutoIsTheStylesOwnAndAnExplicitValueHoldsInBoth) {
    // Auto means 100 in the classic style and 85 in the modern one, while 70 and 100 are taken as
    // given. The sizes differ by style as well: 80 x 40 becomes a 50 x 50 classic thumbnail, but
    // stays as it is in the modern box.
    const struct {
        PageStyle style;
        int quality;
        const char *thumbnail;
    } cases[] = {
        {PageStyle::kClassic, kAutoJpegQuality, "JPEG 50 50 q100"},
        {PageStyle::kModern, kAutoJpegQuality, "JPEG 80 40 q85"},
        {PageStyle::kClassic, 70, "JPEG 50 50 q70"},
        {PageStyle::kModern, 100, "JPEG 80 40 q100"},
    };
    for (const auto &c : cases) {
        ModernGallery g;
        g.settings.pageStyle = c.style;
        g.settings.jpegQuality = c.quality;
        // Asks for re-encoded pictures, which only the classic style follows.
        g.settings.tJpeg = PictureFiles::kReencoded;
        g.picture("a.png", 80, 40);
        g.run({"a.png"});
        // The modern style appends .jpg to the name of a PNG's thumbnail, the classic one keeps
        // the name.
        const std::string thumbnail = c.style == PageStyle::kModern ? "a.png.jpg" : "a.png";
        EXPECT_EQ(g.page("prev/" + thumbnail), c.thumbnail)
            << choice_number(c.style) << " " << c.quality;
        if (c.style == PageStyle::kClassic) {
            // The re-encoded picture takes the same quality.
            EXPECT_EQ(g.page("pic/a.png"),
                      std::string("JPEG 80 40 q") +
                          std::to_string(c.quality == kAutoJpegQuality ? 100 : c.quality));
        } else {
            EXPECT_EQ(g.page("pic/a.png"), "PIC 80 40") << "modern pages copy the picture";
        }
    }
}

// With eight jobs, pictures of later pages may already be under way when the run fails. What is
// left on disk must be the same as with one job.
TEST(ModernPages, PicturesStartedAheadOfAFailedRunLeaveNoneOfTheirFiles) {
    for (const int jobs : {1, 8}) {
        SCOPED_TRACE(jobs);
        ModernGallery g;
        g.settings.picsColumns = 1;
        g.settings.tColumnsOnPage = 2;
        // 600 x 300 is over this box and also large enough for a 2x thumbnail.
        g.settings.modernPictureBox = 500;  // every picture gets all five files
        std::vector<std::string> names;
        // Numbers from 10 to 39 all have two digits, so sorting by name keeps the order of the
        // list.
        for (int i = 10; i < 40; ++i) {
            names.push_back(std::string("p").append(std::to_string(i)).append(".jpg"));
            g.picture(names.back(), 600, 300);
        }
        // A folder with the name of the second index page, and not even an empty one, makes
        // writing that page fail. The first page, with p10 and p11, is finished by then.
        fs::create_directories(g.settings.tDstName + "/0index.html/in-the-way");
        FileList list = make_list(g.settings, names);
        GenerationState state;
        state.pages = compute_pages(list.filesInDir, 1, 2);
        state.jobs = jobs;
        Generate(g.settings, list, state, gallery_test::fake_pipeline());
        // Without the error the check below would prove nothing about a failed run.
        EXPECT_NE(state.errorString.load(), nullptr);
        std::vector<std::string> files;
        for (const char *folder : {"prev", "pic"}) {
            for (const auto &entry : fs::directory_iterator(g.settings.tDstName + "/" + folder)) {
                files.push_back(std::string(folder) + "/" + entry.path().filename().string());
            }
        }
        // Directory iteration has no fixed order.
        std::sort(files.begin(), files.end());
        // Five files for each of the two pictures on the first page, and nothing from p12 on.
        EXPECT_EQ(files, (std::vector<std::string>{
                             "pic/p10.jpg", "pic/p10.jpg.html", "pic/p10.web.jpg", "pic/p11.jpg",
                             "pic/p11.jpg.html", "pic/p11.web.jpg", "prev/p10.2x.jpg",
                             "prev/p10.jpg", "prev/p11.2x.jpg", "prev/p11.jpg"}));
    }
}
