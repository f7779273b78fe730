// SPDX-License-Identifier: GPL-3.0-or-later
// Reading gallery files: header, keys and values, blocks, tags, retention.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "file/report.h"
#include "gallery_files.h"
#include "storage/tags.h"

namespace {

// Feeds small gallery texts to the loader and checks the storage it returns, the tag registry it
// fills and the lines it prints. Most tests go through the fixture: its set-up resets the
// registry, load() passes a text to the loader, and only_photo() fetches the one photo that
// one_photo_file() wraps in a group and an album. The registry lives outside the storage, so a
// test that loads more than once still sees the tags of its earlier loads.
const char *const kExample =
    "SGST\n"
    "1\n"
    "; comment lines start with a semicolon\n"
    "Tag\n"
    "ID 7\n"
    "Name Sea\n"
    "End\n"
    "Group\n"
    "Name Summer\n"
    "Album\n"
    "Name Beach days\n"
    "Photo\n"
    "NAME First swim\n"
    "LOCATION Work:Pictures/swim.jpg\n"
    "COMMENT Cold water\n"
    "TAGS 7\n"
    "END\n"
    "End\n"
    "End\n";

// A file of one group "G" with one album "A" holding the photo lines given.
std::string one_photo_file(const std::string &photoLines) {
    // The photo lines must end with a line break, as "END" is joined directly to them. The header
    // "SGST\n1\n" is exactly 7 bytes long, a length another test relies on when it cuts the header
    // off.
    return "SGST\n1\nGroup\nName G\nAlbum\nName A\nPhoto\n" + photoLines + "END\nEnd\nEnd\n";
}

class StorageLoadTest : public testing::Test {
  protected:
    // After the reset the registry holds just the start-up tags with ids 1 and 2. Tests therefore
    // use these ids without a Tag block, and registry sizes are counted from 2.
    void SetUp() override { tags_reset_for_testing(); }

    std::unique_ptr<Storage> load(const std::string &text) {
        return load_gallery_text(folder_, text);
    }

    // The single photo of one_photo_file(lines), or none when it was dropped.
    const Photo *only_photo(const std::unique_ptr<Storage> &storage) {
        // The sizes are checked from the outside in, because each [0] is valid only once the list
        // before it is known to have one entry. The returned pointer points into the storage,
        // which the caller must keep alive.
        if (!storage || storage->groups.size() != 1 || storage->groups[0]->albums.size() != 1 ||
            storage->groups[0]->albums[0]->photos.size() != 1) {
            return nullptr;
        }
        return storage->groups[0]->albums[0]->photos[0].get();
    }

    ScratchFolder folder_;
};

}  // namespace

TEST_F(StorageLoadTest, ReadsTheExampleFile) {
    // The capture has to start before the load, or lines printed during it would be missed.
    ReportCapture capture;
    auto storage = load(kExample);
    EXPECT_EQ(capture.take_stdout(), "");
    ASSERT_NE(storage, nullptr);
    // This compares addresses: the storage points at the registry's own list, not at a copy. A
    // storage passed in by the caller keeps its null pointer instead, as a later test checks.
    EXPECT_EQ(storage->tags, &tags_getlist());
    ASSERT_EQ(storage->groups.size(), 1u);
    const Group &group = *storage->groups[0];
    EXPECT_EQ(group.name, "Summer");
    EXPECT_EQ(group.folded, 0);
    ASSERT_EQ(group.albumCount, 1);
    const Album &album = *group.albums[0];
    EXPECT_EQ(album.name, "Beach days");
    EXPECT_FALSE(album.directory.has_value());
    ASSERT_EQ(album.photoCount, 1);
    const Photo &photo = *album.photos[0];
    EXPECT_EQ(photo.name, "First swim");
    EXPECT_EQ(photo.location, "Work:Pictures/swim.jpg");
    EXPECT_EQ(photo.comment, "Cold water");
    // The braces make a vector with the single element 7; round brackets would make seven zeros.
    EXPECT_EQ(photo_tag_ids(photo), std::vector<int>{7});
    const Tag *sea = tag_findbyid(7);
    ASSERT_NE(sea, nullptr);
    EXPECT_EQ(sea->name, "Sea");
    EXPECT_EQ(sea->attached, 1);
    // The two start-up tags and "Sea" make 3.
    EXPECT_EQ(tags_getlist().size(), 3u);
    // The groups, albums and photos go here, so the references taken above must not be used
    // afterwards. The pointer to the tag stays usable, since the registry holds it.
    storage_delete(std::move(storage));
    EXPECT_EQ(capture.take_stdout(), "");
    EXPECT_EQ(tag_findbyid(7), sea) << "tags outlive the database";
}

TEST_F(StorageLoadTest, HeaderRules) {
    struct Case {
        const char *text;
        bool gallery;
    };
    // The first line with words must have SGST as its whole first word, in upper or lower case,
    // and the version word must be exactly "1", so "01" and "1.0" fail. Comments may stand between
    // the two lines, but a blank line may not. A semicolon opens a comment only as the first byte
    // of a line, and a UTF-8 byte order mark counts as part of the first word.
    const Case cases[] = {
        {"SGST\n1\n", true},
        {"sgst\n1\n", true},
        {"SgSt extra words\n1 more\n", true},
        {"\n  \t\n; a comment\nSGST\n; another\n1\n", true},
        {"", true},  // no line with words at all
        {"\n\n; only a comment\n", true},
        {"SGST", true},  // ends right after the header
        {"SGST\n", true},
        {"SGST\n2\n", false},
        {"SGST\n01\n", false},
        {"SGST\n\n1\n", false},  // a blank line is no version
        {"SGST\n1.0\n", false},
        {"SGSTX\n1\n", false},
        {"Group\nName G\nEnd\n", false},
        {" ;not a comment\nSGST\n1\n", false},
        {"\xef\xbb\xbfSGST\n1\n", false},
    };
    for (const Case &c : cases) {
        auto storage = load(c.text);
        EXPECT_EQ(storage != nullptr, c.gallery) << '"' << c.text << '"';
        // None of the accepted rows holds a Group block, so an accepted file must give an empty
        // storage, not a null one.
        if (storage) {
            EXPECT_TRUE(storage->groups.empty()) << c.text;
        }
    }
}

TEST_F(StorageLoadTest, APassedStorageComesBackAsItWasWhenTheFileIsNoGallery) {
    auto storage = std::make_unique<Storage>();
    // Ownership moves into storage_load and back out again, so the plain address is kept to prove
    // that the same object returns each time.
    Storage *passed = storage.get();
    storage = storage_load(std::move(storage), folder_.write("bad.sg", "SGST\n2\nGroup\n"));
    EXPECT_EQ(storage.get(), passed);
    storage = storage_load(std::move(storage), folder_.path() + "/missing.sg");
    EXPECT_EQ(storage.get(), passed);
    // The same storage has by now come back from a wrong version and from a missing file, and must
    // still accept a good file.
    storage = storage_load(std::move(storage), folder_.write("more.sg", kExample));
    EXPECT_EQ(storage.get(), passed);
    EXPECT_EQ(storage->groups.size(), 1u);
    EXPECT_EQ(storage->tags, nullptr) << "a passed storage is read into as it is";
}

TEST_F(StorageLoadTest, FilesThatCannotBeReadGiveNone) {
    EXPECT_EQ(storage_load(nullptr, folder_.path() + "/missing.sg"), nullptr);
    EXPECT_EQ(storage_load(nullptr, folder_.path()), nullptr) << "a directory";
    EXPECT_EQ(storage_load(nullptr, ""), nullptr);
}

TEST_F(StorageLoadTest, RestOfLineValues) {
    struct Case {
        const char *line;
        const char *name;
    };
    // A group name is the rest of the line after the key and one separator byte. In "Name  Summer"
    // the first space is dropped and the second belongs to the name. Nothing is trimmed at the
    // end, so tabs and a CR stay.
    const Case cases[] = {
        {"Name Summer", "Summer"},
        {"Name  Summer", " Summer"},  // one separator byte is skipped
        {"Name\tSummer days \t", "Summer days \t"},
        {"Name Summer\r", "Summer\r"},  // CR LF keeps the CR
        {"   Name Summer", "Summer"},   // white space before the key
        {"NAME Summer", "Summer"},      // keys without case
        {"name Summer", "Summer"},
        {"Name", ""},  // no value: empty, never beyond the line
        {"Name ", ""},
        {"Name\vx", "x"},  // any separator byte
    };
    for (const Case &c : cases) {
        // A group is kept only if it has a name line, so the rows with a bare "Name" also show
        // that an empty name still counts as a name.
        auto storage = load(std::string("SGST\n1\nGroup\n") + c.line + "\nEnd\n");
        ASSERT_NE(storage, nullptr);
        ASSERT_EQ(storage->groups.size(), 1u) << c.line;
        EXPECT_EQ(storage->groups[0]->name, c.name) << c.line;
    }
}

// Unlike group names, tag names and comments stop after one word: "Sea shore" gives "Sea". An id
// is read from its leading digits, with a plus sign allowed, so "52abc" gives 52, and a number too
// large becomes 2147483647. Blocks without an id above 0 or without a name line are dropped, which
// leaves four of the eight.
TEST_F(StorageLoadTest, TagValuesAreWordsAndNumbers) {
    auto storage = load(
        "SGST\n1\n"
        "Tag\nID 50\nName Sea shore\nComment Salty water\nEnd\n"
        "Tag\nid +51\nNAME\nEnd\n"  // a name line without a name
        "Tag\nID 52abc\nName Later\nName Latest\nEnd\n"
        "Tag\nName NoId\nEnd\n"  // no id: dropped
        "Tag\nID 0\nName Zero\nEnd\n"
        "Tag\nID -4\nName Negative\nEnd\n"
        "Tag\nID 60\nEnd\n"  // no name
        "Tag\nID 99999999999\nName Huge\nEnd\n");
    ASSERT_NE(storage, nullptr);
    struct Expected {
        int32_t id;
        const char *name;
        // Null here means that the tag must have no comment at all, which differs from an empty
        // one.
        const char *comment;
    };
    const Expected expected[] = {
        {50, "Sea", "Salty"},
        {51, "", nullptr},
        {52, "Latest", nullptr},
        {2147483647, "Huge", nullptr},
    };
    const auto &tags = tags_getlist();
    // The start-up tags come first, so the file's tags begin at index 2. The size must be asserted
    // before the loop, which indexes up to 5.
    ASSERT_EQ(tags.size(), 2u + std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const Tag &tag = *tags[2 + i];
        EXPECT_EQ(tag.id, expected[i].id) << i;
        EXPECT_EQ(tag.name, expected[i].name) << i;
        if (expected[i].comment) {
            EXPECT_EQ(tag.comment, expected[i].comment) << i;
        } else {
            EXPECT_FALSE(tag.comment.has_value()) << i;
        }
    }
}

TEST_F(StorageLoadTest, BlocksAreKeptOnlyWhenComplete) {
    // A photo needs both a name line and a location line, though the location may be empty, so two
    // of the four photos in "Kept" remain. A dropped album takes its photos with it, and a dropped
    // group its albums.
    auto storage = load(
        "SGST\n1\n"
        "Group\nName First\nFolded\n"
        "Album\nName Kept\n"
        "Photo\nNAME full\nLOCATION /p/full.jpg\nEND\n"
        "Photo\nNAME no location\nCOMMENT c\nEND\n"
        "Photo\nLOCATION /p/no-name.jpg\nEND\n"
        "Photo\nNAME empty location\nLOCATION\nEND\n"
        "End\n"
        "Album\nDirectory /p\nPhoto\nNAME x\nLOCATION /p/x.jpg\nEND\nEnd\n"  // no name
        "Album\nName Second\nEnd\n"
        "End\n"
        "Group\nAlbum\nName Orphan\nEnd\nEnd\n"  // a group without a name
        "Group\nName Last\nEnd\n");
    ASSERT_NE(storage, nullptr);
    ASSERT_EQ(storage->groups.size(), 2u);
    const Group &first = *storage->groups[0];
    EXPECT_EQ(first.name, "First");
    // Folded has no value; the line alone sets the field to 1, and a group without it keeps 0.
    EXPECT_EQ(first.folded, 1);
    EXPECT_EQ(storage->groups[1]->name, "Last");
    EXPECT_EQ(storage->groups[1]->folded, 0);
    EXPECT_EQ(album_names(*storage), (std::vector<std::string>{"Kept", "Second"}));
    EXPECT_EQ(first.albumCount, 2);
    const Album &kept = *first.albums[0];
    ASSERT_EQ(kept.photoCount, 2);
    EXPECT_EQ(kept.photos[0]->name, "full");
    EXPECT_EQ(kept.photos[1]->name, "empty location");
    EXPECT_EQ(kept.photos[1]->location, "");
    EXPECT_FALSE(kept.photos[0]->comment.has_value());
}

// Keys that mean nothing in their block are skipped, and words after End are ignored. The "Photo"
// line inside the open photo starts no second block: if it did, the one END would close the inner
// photo, the two End lines the outer photo and the album, and group "H" would be lost as
// unfinished.
TEST_F(StorageLoadTest, BlankLinesCommentsAndOtherKeysChangeNothing) {
    auto storage = load(
        "SGST\n1\n\n"
        "Unknown key here\n"
        "Group\n\n  \nName G\n; Name not this\nComment about the group\nEnd key words\n"
        "\nGroup\nName H\nAlbum\n\nName A\nDirectory  /two spaces\nPhoto\n\nNAME n\n"
        "LOCATION l\nWhatever\nPhoto\nEND\nEnd\nEnd\n");
    ASSERT_NE(storage, nullptr);
    ASSERT_EQ(storage->groups.size(), 2u);
    EXPECT_EQ(storage->groups[0]->name, "G");
    EXPECT_EQ(storage->groups[1]->name, "H");
    // The number of albums is not asserted first, so at() is used: it throws on an empty list
    // where [0] would be undefined.
    const Album &album = *storage->groups[1]->albums.at(0);
    EXPECT_EQ(album.directory, " /two spaces");
    EXPECT_EQ(album.photoCount, 1);
}

TEST_F(StorageLoadTest, LaterValuesWin) {
    const Photo *photo = nullptr;
    auto storage = load(one_photo_file("NAME a\nLOCATION b\nNAME c\nCOMMENT d\nCOMMENT e\n"));
    photo = only_photo(storage);
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->name, "c");
    EXPECT_EQ(photo->comment, "e");
}

TEST_F(StorageLoadTest, TagListOfAPhoto) {
    struct Case {
        const char *tagsLine;
        std::vector<int> ids;
    };
    // Spaces separate the ids, and several in a row count as one. Ids 1 and 2 are the start-up
    // tags, and 3 comes from the Tag block in front of the photo. An id without a registered tag,
    // such as 99 or -2, is passed over and the list goes on; a word that is no number ends it.
    const Case cases[] = {
        {"TAGS 1 2 2 3", {1, 2, 3}},
        {"TAGS 3 1", {3, 1}},
        {"TAGS  1  2", {1, 2}},
        {"TAGS 1 99 2", {1, 2}},  // 99 is not registered
        {"TAGS 1\t2", {1}},       // a tab alone does not separate ids
        {"TAGS 1 x 2", {1}},      // the list ends where no number is
        {"TAGS 1 -2 +3", {1, 3}},
        {"TAGS 1 2\r", {1, 2}},
        {"TAGS", {}},
        {"TAGS ", {}},
        {"tags 2", {2}},
    };
    for (const Case &c : cases) {
        // The registry is not reset between rows, so from the second row on the Tag block is
        // refused as a duplicate and the first "Three" serves. The header inside one_photo_file()
        // lands in mid-file here, where its two lines are skipped as unknown keys.
        auto storage =
            load("SGST\n1\nTag\nID 3\nName Three\nEnd\n" +
                 one_photo_file(std::string("NAME n\nLOCATION l\n") + c.tagsLine + "\n"));
        const Photo *photo = only_photo(storage);
        ASSERT_NE(photo, nullptr) << c.tagsLine;
        EXPECT_EQ(photo_tag_ids(*photo), c.ids) << c.tagsLine;
    }
}

// The substr(7) below cuts "SGST\n1\n" from the photo file, so that the joined text has one
// header.
TEST_F(StorageLoadTest, ATagWithoutAnIdTakesNoIdFromALaterTag) {
    // The first block gives no id; the second names id 3, the next free
    // one, for itself. The photo's 3 must be the second tag.
    auto storage = load(
        "SGST\n1\n"
        "Tag\nName Unnumbered\nEnd\n"
        "Tag\nID 3\nName Numbered\nEnd\n" +
        one_photo_file("NAME n\nLOCATION l\nTAGS 3\n").substr(7));
    const Photo *photo = only_photo(storage);
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo_tag_ids(*photo), std::vector<int>{3});
    ASSERT_NE(tag_findbyid(3), nullptr);
    EXPECT_EQ(tag_findbyid(3)->name, "Numbered");
    // Two start-up tags and "Numbered" make 3; the block without an id was never registered.
    EXPECT_EQ(tags_getlist().size(), 3u);
}

TEST_F(StorageLoadTest, TagsMustBeRegisteredBeforeTheListNamesThem) {
    // The ids are looked up when the TAGS line is read. Tag 8 is registered only further down, so
    // it is passed over and not added to the photo later.
    auto storage =
        load(one_photo_file("NAME n\nLOCATION l\nTAGS 8 1\n") + "Tag\nID 8\nName Late\nEnd\n");
    const Photo *photo = only_photo(storage);
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo_tag_ids(*photo), std::vector<int>{1});
    EXPECT_NE(tag_findbyid(8), nullptr);
}

TEST_F(StorageLoadTest, EndOfFileInsideAnAlbumDropsItAndItsGroup) {
    // A block counts only once its End is read. The photo in "Unfinished" is closed, yet it goes
    // with its album, while the group and the tag completed earlier stay.
    auto storage = load(
        "SGST\n1\n"
        "Group\nName Closed\nAlbum\nName Done\nEnd\nEnd\n"
        "Tag\nID 70\nName Kept\nEnd\n"
        "Group\nName Open\nAlbum\nName Unfinished\nPhoto\nNAME p\nLOCATION l\nEND\n");
    ASSERT_NE(storage, nullptr);
    ASSERT_EQ(storage->groups.size(), 1u);
    EXPECT_EQ(storage->groups[0]->name, "Closed");
    EXPECT_EQ(album_names(*storage), std::vector<std::string>{"Done"});
    EXPECT_NE(tag_findbyid(70), nullptr);

    // A tag too is registered only at its End, so this load succeeds without adding tag 71.
    auto openTag = load("SGST\n1\nTag\nID 71\nName Open\n");
    ASSERT_NE(openTag, nullptr);
    EXPECT_EQ(tag_findbyid(71), nullptr);
}

TEST_F(StorageLoadTest, ASecondLoadFindsItsTagsRegisteredAndSaysSoOnTheDebugOutput) {
    ReportCapture capture;
    // The debug output is switched on for this program (tags_test.cpp).
    ASSERT_TRUE(debug_output_enabled());
    const std::string file =
        "SGST\n1\n"
        "Tag\nID 80\nName Sea\nEnd\n"
        "Tag\nID 81\nName Sand\nComment first\nEnd\n"
        "Tag\nID 1\nName Mine\nEnd\n" +
        one_photo_file("NAME n\nLOCATION l\nTAGS 80 81 1\n");
    auto first = load(file);
    // Only id 1 clashes in the first load, with the start-up tag. Taking the text also empties the
    // capture, so the check after the second load sees that load's lines alone.
    EXPECT_EQ(capture.take_stderr(), "[Storage:Tags]: Duplicate tag encountered:1 Mine\n");
    EXPECT_EQ(capture.take_stdout(), "");
    ASSERT_NE(first, nullptr);
    const Tag *sand = tag_findbyid(81);
    ASSERT_NE(sand, nullptr);
    EXPECT_EQ(tag_findbyid(1)->name, "Tag1");

    const std::string second_file =
        "SGST\n1\n"
        "Tag\nID 80\nName Sea\nEnd\n"
        "Tag\nID 81\nName Sand\nComment second\nEnd\n"
        "Tag\nID 1\nName Mine\nEnd\n" +
        one_photo_file("NAME n\nLOCATION l\nTAGS 80 81 1\n");
    auto second = load(second_file);
    EXPECT_EQ(capture.take_stderr(),
              "[Storage:Tags]: Duplicate tag encountered:80 Sea\n"
              "[Storage:Tags]: Duplicate tag encountered:81 Sand\n"
              "[Storage:Tags]: Duplicate tag encountered:1 Mine\n");
    EXPECT_EQ(capture.take_stdout(), "");
    const Photo *photo = only_photo(second);
    ASSERT_NE(photo, nullptr);
    // Refused duplicates do not harm the photo: its list is matched by id against the tags already
    // registered.
    EXPECT_EQ(photo_tag_ids(*photo), (std::vector<int>{80, 81, 1}));
    EXPECT_EQ(tag_findbyid(81), sand);
    EXPECT_EQ(sand->comment, "first") << "the first load's tag stays";
    // Two start-up tags plus 80 and 81; the second load added none.
    EXPECT_EQ(tags_getlist().size(), 4u);
}
