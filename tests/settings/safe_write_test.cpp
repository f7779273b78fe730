// Replacing settings files: a failed write leaves the old file as it was.
#include "settings/safe_write.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "settings/project_file.h"
#include "temp_folder.h"

TEST(ReplaceFile, WritesAndLeavesNoTemporaryFile) {
    TempFolder folder;
    const std::string path = folder.file("a.project");
    ASSERT_TRUE(replaceFileContents(path, "first"));
    ASSERT_TRUE(replaceFileContents(path, "second, longer"));
    ASSERT_TRUE(replaceFileContents(path, ""));
    EXPECT_EQ(readBytes(path), "");
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"a.project"});
}

TEST(ReplaceFile, KeepsPermissionsAndLinks) {
    TempFolder folder;
    const std::string target = folder.file("real.cfg");
    const std::string link = folder.file("link.cfg");
    writeBytes(target, "old");
    ::chmod(target.c_str(), 0640);
    std::filesystem::create_symlink("real.cfg", link);
    ASSERT_TRUE(replaceFileContents(link, "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(readBytes(target), "new");
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST(ReplaceFile, FailuresLeaveEverythingAsItWas) {
    TempFolder folder;
    EXPECT_FALSE(replaceFileContents(folder.file("no/such/folder/x.cfg"), "data"));
    // A directory in the way: the rename fails after the data was written.
    std::filesystem::create_directory(folder.file("taken"));
    EXPECT_FALSE(replaceFileContents(folder.file("taken"), "data"));
    EXPECT_TRUE(std::filesystem::is_directory(folder.file("taken")));
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"taken"});
}

TEST(ReplaceFile, AFullDiskKeepsTheOldProject) {
    TempFolder folder;
    const std::string path = folder.file("gallery.project");
    ProjectRecord old;
    old.siteTitle = "Old";
    ASSERT_TRUE(writeProjectFile(path, old));
    const std::string before = readBytes(path);

    // A file-size limit below the new file's size stands in for a full disk.
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tight = saved;
    tight.rlim_cur = 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    ProjectRecord bigger;
    bigger.siteTitle = std::string(500, 'N');
    const bool written = writeProjectFile(path, bigger);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(written);
    EXPECT_EQ(readBytes(path), before);
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"gallery.project"});
}

TEST(ReplaceFile, ANameAtTheLengthLimitCanBeReplaced) {
    TempFolder folder;
    const std::string path = folder.file(std::string(250, 'n') + ".cfg");
    writeBytes(path, "old");
    ASSERT_TRUE(replaceFileContents(path, "new"));
    EXPECT_EQ(readBytes(path), "new");
    EXPECT_EQ(namesIn(folder.path()).size(), 1u);
}
