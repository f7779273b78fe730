// SPDX-License-Identifier: GPL-3.0-or-later
// Building, filling and freeing the file list.
#include <gtest/gtest.h>

#include <filesystem>

#include "file/file_comment.h"
#include "gallery/plan/file_list.h"
#include "gallery_test_support.h"

namespace fs = std::filesystem;

// Follows a file list through its life: createFileList sizes the database to the pictures found
// plus two unfilled records at the end, and deleteFileList empties it again. nrFilesInDir is
// tested on its own, both as a counter and as the filler of records. With nothing selected, only
// the two end records remain, 0 + 2 = 2.
TEST(FileList, NoSelectionGivesTwoEmptyRecords) {
    GallerySettings settings;
    FileList list;
    initFileList(list);
    createFileList(list, settings, FileListSource{});
    EXPECT_EQ(list.filesInDir, 0);
    ASSERT_EQ(list.database.size(), 2u);
    EXPECT_FALSE(list.database[0].filled);
    EXPECT_FALSE(list.database[1].filled);
}

TEST(FileList, SelectedEntriesInListOrderCutToCapacity) {
    GallerySettings settings;
    FileListSource source;
    // The middle entry is over both capacities: its name of 1200 characters is cut to 999 and its
    // comment of 100 to 79.
    source.selected = {
        {"b.jpg", "second"}, {std::string(1200, 'n'), std::string(100, 'c')}, {"a.jpg", ""}};
    FileList list;
    createFileList(list, settings, source);
    ASSERT_EQ(list.filesInDir, 3);
    ASSERT_EQ(list.database.size(), 5u);
    EXPECT_EQ(list.database[0].name, "b.jpg");
    EXPECT_EQ(list.database[0].comment, "second");
    EXPECT_EQ(list.database[1].name, std::string(999, 'n'));
    EXPECT_EQ(list.database[1].comment, std::string(79, 'c'));
    EXPECT_EQ(list.database[2].name, "a.jpg");
    // A selection gives a name and a comment but no path, so the record counts as filled while its
    // path stays empty.
    EXPECT_TRUE(list.database[2].path.empty());
    EXPECT_TRUE(list.database[2].filled);
    EXPECT_FALSE(list.database[3].filled);
    EXPECT_TRUE(list.database[4].name.empty());
}

TEST(FileList, DeleteTwiceChangesNothing) {
    GallerySettings settings;
    FileListSource source;
    source.selected = {{"a.jpg", ""}};
    FileList list;
    createFileList(list, settings, source);
    deleteFileList(list);
    EXPECT_TRUE(list.database.empty());
    EXPECT_EQ(list.filesInDir, 0);
    // The second call meets a list that is already empty and must leave the same state behind.
    deleteFileList(list);
    EXPECT_TRUE(list.database.empty());
    EXPECT_EQ(list.filesInDir, 0);
}

TEST(FileList, FilesInDirectoryWithPathsAndComments) {
    gallery_test::ScratchDir dir;
    // The names are made out of order on purpose. Plain byte order would put img10.jpg before
    // img2.jpg; the list must compare the digits as numbers.
    for (const char *name : {"img10.jpg", "img2.jpg", "IMG1.jpg"}) {
        gallery_test::write_text(dir / name, "x");
    }
    fs::create_directory(dir / "subdir");
    const bool commented = write_file_comment(dir / "img2.jpg", "second picture");
    // With no records to fill the call only counts, and the sub-folder is left out: 3, not 4.
    EXPECT_EQ(nrFilesInDir(dir.str(), {}, 0), 3);

    // Filling starts at index 1, so three files take records 1 to 3 and record 0 stays untouched.
    std::vector<FileEntry> records(5);
    EXPECT_EQ(nrFilesInDir(dir.str(), records, 1), 3);
    EXPECT_TRUE(records[0].name.empty());
    EXPECT_EQ(records[1].name, "IMG1.jpg");
    EXPECT_EQ(records[2].name, "img2.jpg");
    EXPECT_EQ(records[3].name, "img10.jpg");
    EXPECT_EQ(records[3].path, dir / "img10.jpg");
    // Storing the comment can fail, so it is only expected back when the write reported success.
    if (commented) {
        EXPECT_EQ(records[2].comment, "second picture");
    }
    // Never beyond the end of the records given.
    std::vector<FileEntry> two(2);
    // Only index 1 is free for a file here, yet the return value is still the full count of 3.
    EXPECT_EQ(nrFilesInDir(dir.str(), two, 1), 3);
    EXPECT_EQ(two[1].name, "IMG1.jpg");

    EXPECT_EQ(nrFilesInDir(dir / "missing", {}, 0), 0);
}
