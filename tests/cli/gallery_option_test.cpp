// SPDX-License-Identifier: GPL-3.0-or-later
// tessarine-cli --gallery, --album and --list-albums.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../settings/temp_folder.h"
#include "cli/cli_gallery.h"
#include "cli/cli_options.h"
#include "file/report.h"

namespace {

// Checks how the command line picks a gallery file and one of its albums, and how the album list
// is printed. Each test starts from a fresh copy of this gallery in a temporary folder. The
// selection tests parse arguments into the shared options, which gallery_file_source then turns
// into a picture source; the listing tests call the printing function with a path and capture both
// output streams. The three albums are spread over two groups, so positions have to run on across
// a group boundary.
const char *const kTwoGroups =
    "SGST\n1\n"
    "Group\nName First\nAlbum\nName Beach\nEnd\nAlbum\nName Town\nEnd\nEnd\n"
    "Group\nName Second\nAlbum\nName Hills\nEnd\nEnd\n";

class GalleryOption : public testing::Test {
  protected:
    void SetUp() override { write_bytes(gallery_, kTwoGroups); }

    CliParseResult parse(const std::vector<std::string> &arguments) {
        // Some tests parse several times in a loop; without this reset an album or gallery set by
        // one case would carry over into the next.
        options_ = CliOptions{};
        return parse_cli_options(arguments, options_);
    }

    // What print_album_list writes on standard output, and its status; what
    // it writes on standard error goes to `errors`.
    std::string album_list(const std::string &path, int &status, std::string *errors = nullptr) {
        ReportCapture capture;
        status = print_album_list(path);
        if (errors != nullptr) {
            *errors = capture.take_stderr();
        }
        return capture.take_stdout();
    }

    // Must stay declared before gallery_, whose initialiser asks it for a path: members are
    // initialised in declaration order.
    TempFolder folder_;
    std::string gallery_ = folder_.file("pictures.sg");
    CliOptions options_;
};

}  // namespace

TEST_F(GalleryOption, AllAlbumsByDefault) {
    // With a gallery as the source, the single positional argument is the destination.
    const CliParseResult result = parse({"--gallery", gallery_, "out"});
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(options_.settings.sgGallery, PictureSource::kGalleryFile);
    EXPECT_EQ(options_.settings.tDstName, "out");
    const FileListSource source = gallery_file_source(options_);
    EXPECT_EQ(source.galleryPath, gallery_);
    EXPECT_EQ(source.albumPos, 0);
    EXPECT_EQ(source.albumText, "All");
}

TEST_F(GalleryOption, AnAlbumByItsPositionInWalkOrder) {
    struct Case {
        const char *album;
        int position;
        const char *name;
    };
    // Position 0 means all albums and real ones count from 1: Hills, the first album of the second
    // group, is 3.
    for (const Case &c : {Case{"0", 0, "All"}, Case{"1", 1, "Beach"}, Case{"2", 2, "Town"},
                          Case{"3", 3, "Hills"}}) {
        // The album comes before the gallery here, so its number has to be accepted before the
        // gallery is known.
        const CliParseResult result = parse({"--album", c.album, "--gallery=" + gallery_, "out"});
        ASSERT_TRUE(result.ok) << result.error;
        const FileListSource source = gallery_file_source(options_);
        EXPECT_EQ(source.albumPos, c.position);
        EXPECT_EQ(source.albumText, c.name);
    }
}

TEST_F(GalleryOption, UsageErrors) {
    struct Case {
        std::vector<std::string> arguments;
        const char *error;
    };
    const std::string missing = folder_.file("missing.sg");
    // Album 4 is one past the last of three. With --gallery only one positional argument fits, so
    // in "src out" it is the second that is refused.
    const std::vector<Case> cases = {
        {{"--gallery", gallery_, "--album", "4", "out"}, "has 3 albums"},
        {{"--gallery", gallery_, "--album", "-1", "out"}, "album number"},
        {{"--gallery", gallery_, "--album", "two", "out"}, "album number"},
        {{"--album", "1", "src", "out"}, "--album needs --gallery"},
        {{"--gallery", gallery_}, "missing DESTINATION"},
        {{"--gallery", gallery_, "src", "out"}, "unexpected argument 'out'"},
        {{"--gallery", missing, "out"}, "cannot read"},
        {{"--gallery", folder_.path().string(), "out"}, "cannot read"},
    };
    for (const Case &c : cases) {
        const CliParseResult result = parse(c.arguments);
        EXPECT_FALSE(result.ok) << c.arguments.back();
        EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
    }
}

TEST_F(GalleryOption, ListAlbumsPrintsAllThenTheNames) {
    const CliParseResult result = parse({"--list-albums", gallery_});
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(options_.listAlbumsPath, gallery_);
    int status = -1;
    EXPECT_EQ(album_list(gallery_, status), "All\nBeach\nTown\nHills\n");
    EXPECT_EQ(status, 0);
    std::string errors;
    EXPECT_EQ(album_list(folder_.file("missing.sg"), status, &errors), "");
    EXPECT_EQ(status, 2) << "a usage error";
    EXPECT_EQ(errors, "tessarine-cli: --list-albums cannot read '" + folder_.file("missing.sg") +
                          "' as a gallery file (see --help)\n");
    // A bare header is still a readable gallery, so "All" is listed with status 0, unlike the
    // missing file above.
    write_bytes(gallery_, "SGST\n1\n");
    EXPECT_EQ(album_list(gallery_, status), "All\n");
    EXPECT_EQ(status, 0) << "a gallery without albums";
}

// An album name is the gallery file's to choose: one that would retitle and
// clear the terminal is printed escaped, into a file as on a terminal.
TEST_F(GalleryOption, ListAlbumsPrintsControlSequencesEscaped) {
    write_bytes(gallery_,
                "SGST\n1\nGroup\nName G\nAlbum\nName \x1b]2;pwned\a\x1b[2J\nEnd\n"
                "Album\nName K\xf6ln \xc3\xa9t\xc3\xa9\nEnd\nEnd\n");
    int status = -1;
    // The lone byte f6 is not valid UTF-8 and comes out as \xf6, while the two-byte c3 a9 pairs
    // pass through unchanged.
    EXPECT_EQ(album_list(gallery_, status),
              "All\n\\x1b]2;pwned\\x07\\x1b[2J\nK\\xf6ln \xc3\xa9t\xc3\xa9\n");
    EXPECT_EQ(status, 0);
}
