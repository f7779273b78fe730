// SPDX-License-Identifier: GPL-3.0-or-later
// A gallery database file as the picture source of the file list.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gallery/plan/file_list.h"
#include "gallery/plan/gallery_source.h"
#include "gallery_test_support.h"

namespace {

using gallery_test::ScratchDir;
using gallery_test::write_text;

// Holds the texts of one filled list record, so that whole results can be compared as vectors. The
// filled flag is left out because build_from checks it while copying.
struct Record {
    std::string name;
    std::string comment;
    std::string path;
    bool operator==(const Record &) const = default;
};

// GoogleTest finds this operator through the namespace of Record and uses it to print readable
// records when a comparison fails.
std::ostream &operator<<(std::ostream &out, const Record &record) {
    return out << '{' << record.name << " | " << record.comment << " | " << record.path << '}';
}

// Fixture that turns the text of a gallery file into the list's filled records. build() writes the
// file and passes on to build_from(), which tests call directly when the path itself is the
// subject. Settings and list are shared by all builds within one test, so the album position left
// in settings_ can be read after a build.
class GallerySourceTest : public testing::Test {
  protected:
    void SetUp() override { settings_.sgGallery = PictureSource::kGalleryFile; }

    // Writes a gallery file, builds the list from it with the album list at
    // `albumPos` showing `albumText`, and gives back the filled records.
    std::vector<Record> build(const std::string &galleryText, int albumPos = 0,
                              const std::string &albumText = "All") {
        FileListSource source;
        source.galleryPath = scratch_ / "gallery.sg";
        write_text(source.galleryPath, galleryText);
        source.albumPos = albumPos;
        source.albumText = albumText;
        return build_from(source);
    }

    std::vector<Record> build_from(const FileListSource &source) {
        // One test may build several times with the same list, so each build starts from a newly
        // initialised one.
        initFileList(list_);
        createFileList(list_, settings_, source);
        // The size rule is checked on every build, including those that find nothing: no pictures
        // still means two records.
        EXPECT_EQ(list_.database.size(), static_cast<size_t>(list_.filesInDir) + 2);
        std::vector<Record> records;
        for (int i = 0; i < list_.filesInDir; ++i) {
            const FileEntry &entry = list_.database[i];
            EXPECT_TRUE(entry.filled);
            records.push_back({entry.name, entry.comment, entry.path});
        }
        for (size_t i = list_.filesInDir; i < list_.database.size(); ++i) {
            EXPECT_FALSE(list_.database[i].filled) << "the two records after the last";
        }
        return records;
    }

    ScratchDir scratch_;
    GallerySettings settings_;
    FileList list_;
};

// The lines are placed directly before "End", so whatever is passed in must finish with its own
// newline.
std::string album(const std::string &name, const std::string &lines) {
    return "Album\nName " + name + "\n" + lines + "End\n";
}

// An empty comment leaves the COMMENT line out altogether instead of writing a blank one, which is
// how the tests get photos without a comment.
std::string photo(const std::string &name, const std::string &location,
                  const std::string &comment = "") {
    return "Photo\nNAME " + name + "\nLOCATION " + location + "\n" +
           (comment.empty() ? "" : "COMMENT " + comment + "\n") + "END\n";
}

std::string group(const std::string &name, const std::string &albums) {
    return "Group\nName " + name + "\n" + albums + "End\n";
}

}  // namespace

TEST_F(GallerySourceTest, PhotosThenTheFilesOfADirectoryAlbum) {
    const std::string folder = scratch_ / "holiday";
    std::filesystem::create_directories(folder + "/sub");
    write_text(folder + "/b10.jpg", "x");
    write_text(folder + "/b9.jpg", "x");
    write_text(folder + "/sub/inner.jpg", "x");
    // The second album names a directory, so its files are taken and the photo written inside it
    // is ignored. The files come in number order, b9 before b10, and sub/inner.jpg is not reached.
    // A file without a comment gives an empty text, unlike a photo, which gives a single space.
    const std::vector<Record> records = build(
        "SGST\n1\n" +
        group("G", album("Three", photo("first", "/p/1.jpg", "one") + photo("second", "/p/2.jpg") +
                                      photo("third", "/p/3.jpg", "three")) +
                       album("Folder", "Directory " + folder + "\n" + photo("ignored", "/p/x"))));
    const std::vector<Record> expected = {
        {"first", "one", "/p/1.jpg"},
        {"second", " ", "/p/2.jpg"},  // no COMMENT: a single space
        {"third", "three", "/p/3.jpg"},
        {"b9.jpg", "", folder + "/b9.jpg"},
        {"b10.jpg", "", folder + "/b10.jpg"},
    };
    EXPECT_EQ(records, expected);
    EXPECT_EQ(settings_.sgAlbumPos, 0);
}

// Positions count albums from 1 through all groups in file order, here A = 1, C = 2 and B = 3,
// while 0 takes every album. The text must also match the name of the album at that position.
TEST_F(GallerySourceTest, OneAlbumByPositionOnlyWhenItsNameMatches) {
    const std::string file =
        "SGST\n1\n" + group("G1", album("A", photo("a", "/a")) + album("C", photo("c", "/c"))) +
        group("G2", album("B", photo("b", "/b")));
    EXPECT_EQ(build(file, 2, "C"), (std::vector<Record>{{"c", " ", "/c"}}));
    EXPECT_EQ(settings_.sgAlbumPos, 2);
    // Position 2 is "C"; the "B" elsewhere in the file is not taken.
    EXPECT_TRUE(build(file, 2, "B").empty());
    // The position is kept in the settings even when the name did not match and no picture was
    // taken.
    EXPECT_EQ(settings_.sgAlbumPos, 2);
    EXPECT_EQ(build(file, 3, "B"), (std::vector<Record>{{"b", " ", "/b"}}));
    // The file has three albums, so position 4 lies past the last one and gives an empty list even
    // though an album B exists.
    EXPECT_TRUE(build(file, 4, "B").empty());
    EXPECT_EQ(build(file, 0).size(), 3u);
}

TEST_F(GallerySourceTest, NoFileOrAnUnreadableOneGivesAnEmptyList) {
    FileListSource source;
    // The source has no gallery path set at all, which gives an empty list rather than an error.
    EXPECT_TRUE(build_from(source).empty());
    source.galleryPath = scratch_ / "missing.sg";
    EXPECT_TRUE(build_from(source).empty());
    source.galleryPath = scratch_.str();
    EXPECT_TRUE(build_from(source).empty()) << "a directory";
    // This file is readable and holds a photo; only its second line differs from the other tests,
    // 2 instead of 1, and that is enough to get nothing from it.
    EXPECT_TRUE(build("SGST\n2\n" + group("G", album("A", photo("a", "/a")))).empty());
}

TEST_F(GallerySourceTest, TextsAreCutToTheirCapacities) {
    const std::string longName(1010, 'n');
    const std::string longPath = "/" + std::string(1010, 'p');
    const std::string longComment(200, 'c');
    const std::vector<Record> records =
        build("SGST\n1\n" + group("G", album("A", photo(longName, longPath, longComment))));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].name, std::string(kMaxEntryName, 'n'));
    EXPECT_EQ(records[0].comment, std::string(kMaxEntryComment, 'c'));
    // The leading slash counts towards the capacity, so the expected path is cut from the full
    // text and not built from the repeated letter alone.
    EXPECT_EQ(records[0].path, longPath.substr(0, kMaxEntryPath));
}

TEST_F(GallerySourceTest, CommentsAreCutBetweenUtf8Characters) {
    std::string utf8;  // 40 x "é": 80 bytes
    for (int i = 0; i < 40; ++i) {
        utf8 += "\xc3\xa9";
    }
    const std::string latin1(90, '\xe9');
    const std::vector<Record> records = build(
        "SGST\n1\n" +
        group("G", album("A", photo("u.jpg", "/u.jpg", utf8) + photo("l.jpg", "/l.jpg", latin1))));
    ASSERT_EQ(records.size(), 2u);
    // The capacity is 79 bytes and each character takes two, so a cut at 79 would split the
    // fortieth. The cut moves back to 78 bytes, which is 39 whole characters.
    EXPECT_EQ(records[0].comment, utf8.substr(0, 78));
    // A run of 0xE9 bytes is not valid UTF-8, so there is no character boundary to respect and the
    // full capacity is used.
    EXPECT_EQ(records[1].comment, latin1.substr(0, kMaxEntryComment));
}

TEST_F(GallerySourceTest, DirectoriesThatCannotBeListedAddNothing) {
    const std::string file = scratch_ / "plain.jpg";
    write_text(file, "x");
    const std::string loop = scratch_ / "loop";
    // The link points to itself, so resolving it can never reach a directory and ends in an error.
    std::filesystem::create_symlink(loop, loop);
    const std::string text =
        "SGST\n1\n" +
        group("G", album("File", "Directory " + file + "\n") +
                       album("Loop", "Directory " + loop + "\n") +
                       album("Missing", "Directory " + (scratch_ / "nowhere") + "\n") +
                       album("Photos", photo("kept", "/k.jpg")));
    // The photo album stands last, so finding its record shows that the three failed directories
    // did not stop the walk.
    EXPECT_EQ(build(text), (std::vector<Record>{{"kept", " ", "/k.jpg"}}));
}

// Calls fill_gallery_pictures directly with fewer records than the file would give, which stands
// for a file that grew after the count.
TEST_F(GallerySourceTest, TheFillNeverGoesBeyondTheRecordsCounted) {
    // The file may change between the count and the fill: only the counted
    // records are written.
    FileListSource source;
    source.galleryPath = scratch_ / "gallery.sg";
    write_text(source.galleryPath,
               "SGST\n1\n" +
                   group("G", album("A", photo("a", "/a") + photo("b", "/b") + photo("c", "/c"))));
    // Room for two of the three photos; the third must be dropped without a write past the end.
    std::vector<FileEntry> records(2);
    fill_gallery_pictures(settings_, source, records);
    EXPECT_EQ(records[0].name, "a");
    EXPECT_EQ(records[1].name, "b");

    const std::string folder = scratch_ / "many";
    std::filesystem::create_directories(folder);
    for (int i = 0; i < 5; ++i) {
        write_text(folder + "/" + std::to_string(i) + ".jpg", "x");
    }
    write_text(source.galleryPath,
               "SGST\n1\n" + group("G", album("D", "Directory " + folder + "\n") +
                                            album("A", photo("a", "/a"))));
    // Here the limit falls inside a directory album: five files meet three records, so the fill
    // stops at 2.jpg and the album after it gets no record.
    std::vector<FileEntry> three(3);
    fill_gallery_pictures(settings_, source, three);
    EXPECT_EQ(three[2].name, "2.jpg");
}

TEST_F(GallerySourceTest, AlbumNamesInWalkOrder) {
    const std::string path = scratch_ / "gallery.sg";
    // Covers the cases that add no name: a group without albums, an album inside a group that has
    // no Name line, and an album that has no name itself.
    write_text(path, "SGST\n1\n" + group("G1", album("A", "") + album("C", "")) +
                         group("NoName", "") + "Group\n" + album("Dropped", "") + "End\n" +
                         group("G2", album("B", "") + "Album\nEnd\n"));
    // C comes before B because the names follow their order in the file and are not sorted.
    EXPECT_EQ(list_gallery_albums(path), (std::vector<std::string>{"A", "C", "B"}));
    EXPECT_TRUE(list_gallery_albums(scratch_ / "missing.sg").empty());
    EXPECT_TRUE(list_gallery_albums("").empty());
}
