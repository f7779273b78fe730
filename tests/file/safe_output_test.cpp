// SPDX-License-Identifier: GPL-3.0-or-later
// Safe output files: folders reached without following links, the run lock,
// temporary files renamed into place and the removal of leftovers.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "file/directory_scan.h"
#include "file/safe_output.h"

namespace fs = std::filesystem;

namespace {

class SafeOutput : public testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tessarine-safe-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        fs::create_directory(root / "dst");
        fs::create_directory(root / "outside");
        Failure failure;
        ASSERT_EQ(open_destination((root / "dst").string(), destination, failure),
                  DestinationStatus::opened);
    }
    void TearDown() override {
        std::error_code error;
        fs::remove_all(root, error);
    }
    static std::string read(const fs::path &path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void write(const fs::path &path, const std::string &text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    // The names in `folder`, hidden ones too.
    static std::vector<std::string> names(const fs::path &folder) {
        std::vector<std::string> found;
        for (const auto &entry : fs::directory_iterator(folder)) {
            found.push_back(entry.path().filename().string());
        }
        return found;
    }
    // Writes `text` into a new temporary file of `folder` and publishes it.
    static PublishStatus put(const OutputFolder &folder, const std::string &name,
                             const std::string &text) {
        TemporaryOutput file;
        EXPECT_TRUE(file.create(folder));
        std::fputs(text.c_str(), file.stream());
        return file.publish(name);
    }
    fs::path root;
    OutputFolder destination;
};

}  // namespace

TEST(TemporaryNames, OnlyOurOwnPatternCounts) {
    struct Case {
        const char *name;
        bool ours;
    };
    const Case cases[] = {
        {".tessarine-tmp-Ab3xYz", true},
        {".tessarine-tmp-000000", true},
        {".tessarine-tmp-Ab3xY", false},
        {".tessarine-tmp-Ab3xYz9", false},
        {".tessarine-tmp-Ab3x.z", false},
        {"x.tessarine-tmp-Ab3xYz", false},
        {"tessarine-tmp-Ab3xYz", false},
        {".tessarine-tmp-", false},
        {"index.html", false},
        {"", false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(is_temporary_output_name(c.name), c.ours) << c.name;
    }
}

// Until it is published the file exists only under its temporary name;
// published, only under its final one; dropped, nowhere.
TEST_F(SafeOutput, AFileAppearsUnderItsNameOnlyWhenPublished) {
    {
        TemporaryOutput file;
        ASSERT_TRUE(file.create(destination));
        std::fputs("whole", file.stream());
        const std::vector<std::string> during = names(root / "dst");
        ASSERT_EQ(during.size(), 1u);
        EXPECT_TRUE(is_temporary_output_name(during[0])) << during[0];
        EXPECT_EQ(file.publish("page.html"), PublishStatus::published);
    }
    EXPECT_EQ(names(root / "dst"), std::vector<std::string>{"page.html"});
    EXPECT_EQ(read(root / "dst/page.html"), "whole");
    {
        TemporaryOutput dropped;
        ASSERT_TRUE(dropped.create(destination));
        std::fputs("cut", dropped.stream());
    }
    EXPECT_EQ(names(root / "dst"), std::vector<std::string>{"page.html"});
    EXPECT_EQ(read(root / "dst/page.html"), "whole");
}

// A link at the final name is replaced by the file, its target untouched;
// names that are no single component, and a folder in the way, fail and
// leave no temporary file.
TEST_F(SafeOutput, PublishingReplacesALinkAndRefusesWhatIsNoName) {
    write(root / "outside/secret", "keep");
    fs::create_symlink(root / "outside/secret", root / "dst/a.jpg");
    EXPECT_EQ(put(destination, "a.jpg", "picture"), PublishStatus::replaced_link);
    EXPECT_FALSE(fs::is_symlink(root / "dst/a.jpg"));
    EXPECT_EQ(read(root / "dst/a.jpg"), "picture");
    EXPECT_EQ(read(root / "outside/secret"), "keep");
    fs::create_directory(root / "dst/folder");
    for (const char *name :
         {"", ".", "..", "../escape", "sub/x", "folder", ".tessarine-tmp-abcdef"}) {
        EXPECT_EQ(put(destination, name, "x"), PublishStatus::failed) << name;
    }
    EXPECT_FALSE(fs::exists(root / "escape"));
    std::vector<std::string> left = names(root / "dst");
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"a.jpg", "folder"}));
}

// Why a file could not be made or published is handed back by the file,
// and stays after it is dropped: the system's reason where it refused, none of the system's
// where the name or the file itself was wrong.
TEST_F(SafeOutput, AFailedPublishSaysWhy) {
    fs::create_directory(root / "dst/folder");
    struct Case {
        const char *name;
        int error;
    };
    const Case cases[] = {{"folder", EISDIR}, {"sub/x", 0}, {".tessarine-tmp-abcdef", 0}};
    for (const Case &c : cases) {
        TemporaryOutput file;
        ASSERT_TRUE(file.create(destination)) << c.name;
        errno = EIO;  // whatever was left before says nothing of this file
        EXPECT_EQ(file.publish(c.name), PublishStatus::failed) << c.name;
        file.discard();
        EXPECT_EQ(file.failure(), system_failure(c.name, c.error)) << c.name;
    }
    TemporaryOutput none;
    EXPECT_EQ(none.publish("page.html"), PublishStatus::failed);
    EXPECT_EQ(none.failure(), (Failure{"page.html", "", 0}));
    // A folder that is not open refuses both kinds of file, and says so.
    OutputFolder closed;
    closed.path = "gone";
    TemporaryOutput named;
    EXPECT_FALSE(named.create(closed));
    EXPECT_EQ(named.failure(), system_failure("gone", EBADF));
    TemporaryOutput unnamed;
    EXPECT_FALSE(unnamed.create_unnamed(closed));
    EXPECT_EQ(unnamed.stream(), nullptr);
    EXPECT_EQ(unnamed.failure(), system_failure("gone", EBADF));
}

// A record that refuses a file is what the publish says: its own reason
// reaches the caller, whatever errno holds meanwhile, and the name stays
// free.
TEST_F(SafeOutput, ARefusingRecordGivesItsReasonToThePublish) {
    struct Refusing : PublishRecord {
        std::optional<Failure> before_publish(const OutputFolder &,
                                              const std::string &name) override {
            errno = 0;
            return system_failure(name, ENOSPC);
        }
        void published(const OutputFolder &, const std::string &, const FileStamp &,
                       bool) override {
            ++told;
        }
        int told = 0;
    } record;
    destination.record = &record;
    for (const bool unnamed : {false, true}) {
        TemporaryOutput file;
        ASSERT_TRUE(unnamed ? file.create_unnamed(destination) : file.create(destination));
        EXPECT_EQ(file.publish("page.html"), PublishStatus::failed) << unnamed;
        EXPECT_EQ(file.failure(), system_failure("page.html", ENOSPC)) << unnamed;
        EXPECT_FALSE(fs::exists(root / "dst/page.html")) << unnamed;
    }
    EXPECT_EQ(record.told, 0);
    destination.record = nullptr;
}

TEST_F(SafeOutput, FoldersAreReachedWithoutFollowingLinks) {
    fs::create_directories(root / "dst/made");
    fs::create_directory_symlink(root / "outside", root / "dst/linked");
    fs::create_directory_symlink(root / "outside", root / "dst/made/inner");
    write(root / "dst/file", "");
    struct Case {
        const char *relative;
        ReachStatus status;
        const char *where;  // below dst, for link and failed
        int error;          // what the system said of it, for failed
    };
    const Case cases[] = {
        {"pic", ReachStatus::reached, "", 0},
        {"a/b/c", ReachStatus::reached, "", 0},
        {"./made//", ReachStatus::reached, "", 0},
        {"", ReachStatus::reached, "", 0},
        {"linked", ReachStatus::link, "linked", 0},
        {"linked/pic", ReachStatus::link, "linked", 0},
        {"made/inner/pic", ReachStatus::link, "made/inner", 0},
        {"..", ReachStatus::failed, "..", EINVAL},
        {"made/../..", ReachStatus::failed, "made/..", EINVAL},
        {"file", ReachStatus::failed, "file", ENOTDIR},
        {"file/pic", ReachStatus::failed, "file", ENOTDIR},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.relative);
        OutputFolder folder;
        Failure failure;
        ASSERT_EQ(reach_folder(destination, c.relative, true, folder, failure), c.status);
        if (c.status == ReachStatus::reached) {
            EXPECT_EQ(put(folder, "x", "in"), PublishStatus::published);
            EXPECT_EQ(read(root / "dst" / c.relative / "x"), "in");
        } else {
            EXPECT_EQ(failure.file, (root / "dst" / c.where).string());
        }
        if (c.status == ReachStatus::failed) {
            EXPECT_EQ(failure, system_failure(failure.file, c.error));
        }
    }
    EXPECT_TRUE(fs::is_empty(root / "outside"));
    OutputFolder missing;
    Failure failure;
    EXPECT_EQ(reach_folder(destination, "not/made", false, missing, failure), ReachStatus::failed);
    EXPECT_EQ(failure, system_failure((root / "dst/not").string(), ENOENT));
    EXPECT_FALSE(fs::exists(root / "dst/not"));
}

// One run at a time: a second open of a destination held by a run is
// refused until the first lets go. The destination itself may be a link,
// and locking through the link locks the folder it leads to.
TEST_F(SafeOutput, TheDestinationIsLockedForOneRun) {
    fs::create_directory_symlink(root / "dst", root / "chosen");
    OutputFolder second;
    Failure failure;
    EXPECT_EQ(open_destination((root / "dst").string(), second, failure),
              DestinationStatus::locked);
    EXPECT_EQ(open_destination((root / "chosen").string(), second, failure),
              DestinationStatus::locked);
    EXPECT_FALSE(second.is_open());
    destination.descriptor.reset();
    EXPECT_EQ(open_destination((root / "chosen").string(), second, failure),
              DestinationStatus::opened);

    // A destination that is no folder says why, with the system's words.
    EXPECT_EQ(open_destination((root / "missing").string(), destination, failure),
              DestinationStatus::missing);
    EXPECT_EQ(failure, system_failure((root / "missing").string(), ENOENT));
    write(root / "file", "");
    EXPECT_EQ(open_destination((root / "file").string(), destination, failure),
              DestinationStatus::missing);
    EXPECT_EQ(failure, system_failure((root / "file").string(), ENOTDIR));

    // An output folder of the run is held too; reaching it twice is not a
    // conflict with itself.
    OutputFolder pictures;
    ASSERT_EQ(reach_folder(second, "pic", true, pictures, failure), ReachStatus::reached);
    const OutputFolder *held[] = {&second};
    EXPECT_TRUE(lock_output_folder(pictures, held));
    OutputFolder again;
    ASSERT_EQ(reach_folder(second, "pic", true, again, failure), ReachStatus::reached);
    const OutputFolder *both[] = {&second, &pictures};
    EXPECT_TRUE(lock_output_folder(again, both));
    OutputFolder other;
    EXPECT_EQ(open_destination((root / "dst/pic").string(), other, failure),
              DestinationStatus::locked);
}

// Leftovers of a killed run go; anything else that merely looks alike, or
// is no regular file, stays.
TEST_F(SafeOutput, OnlyOurOwnLeftoversAreRemoved) {
    const std::vector<std::string> kept = {
        ".tessarine-tmp-abc", "x.tessarine-tmp-abcdef", ".tessarine-tmp-abcdefg",
        "index.html",         ".tessarine-tmp-d1r000",  ".tessarine-tmp-l1nk00",
    };
    for (const std::string &name : kept) {
        if (name == ".tessarine-tmp-d1r000") {
            fs::create_directory(root / "dst" / name);
        } else if (name == ".tessarine-tmp-l1nk00") {
            fs::create_symlink(root / "outside/target", root / "dst" / name);
        } else {
            write(root / "dst" / name, "user's");
        }
    }
    write(root / "outside/target", "keep");
    write(root / "dst/.tessarine-tmp-Ab3xYz", "cut");
    write(root / "dst/.tessarine-tmp-000000", "cut");
    EXPECT_EQ(remove_temporary_leftovers(destination), 2);
    std::vector<std::string> left = names(root / "dst");
    std::vector<std::string> expected = kept;
    std::sort(left.begin(), left.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
    EXPECT_EQ(read(root / "outside/target"), "keep");
}

// A run whose destination is its source keeps its unfinished files in the
// listed folder: the listing never shows them.
TEST_F(SafeOutput, ListingsNeverShowTemporaryFiles) {
    write(root / "dst/a.jpg", "");
    TemporaryOutput file;
    ASSERT_TRUE(file.create(destination));
    const std::vector<DirectoryEntry> listed = list_plain_files((root / "dst").string(), false);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].name, "a.jpg");
    EXPECT_EQ(names(root / "dst").size(), 2u);
}

// The mode asked for is what the file gets, less the umask: a copy of a
// private source stays private.
TEST_F(SafeOutput, TheFileKeepsTheModeAskedFor) {
    TemporaryOutput file;
    ASSERT_TRUE(file.create(destination, 0600));
    ASSERT_EQ(file.publish("private.jpg"), PublishStatus::published);
    struct stat info {};
    ASSERT_EQ(::stat((root / "dst/private.jpg").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// An unnamed output shows nowhere in its folder until published, then
// stands whole under its name with the mode asked for; one dropped leaves
// nothing. A link at the name is replaced, not followed, and a folder in
// the way fails with the error a rename onto it gives.
TEST_F(SafeOutput, AnUnnamedFileAppearsOnlyWhenPublished) {
    write(root / "outside/secret", "keep");
    fs::create_symlink(root / "outside/secret", root / "dst/link.jpg");
    fs::create_directory(root / "dst/folder");
    write(root / "dst/old.jpg", "old contents");
    struct Case {
        const char *name;
        PublishStatus status;
    };
    const Case cases[] = {
        {"new.jpg", PublishStatus::published},
        {"old.jpg", PublishStatus::published},
        {"link.jpg", PublishStatus::replaced_link},
        {"folder", PublishStatus::failed},
    };
    for (const Case &c : cases) {
        TemporaryOutput file;
        ASSERT_TRUE(file.create_unnamed(destination, 0600)) << c.name;
        std::fputs(c.name, file.stream());
        for (const std::string &name : names(root / "dst")) {
            EXPECT_FALSE(is_temporary_output_name(name)) << name;
        }
        EXPECT_EQ(file.publish(c.name), c.status) << c.name;
        if (c.status == PublishStatus::failed) {
            EXPECT_EQ(file.failure(), system_failure(c.name, EISDIR)) << c.name;
            continue;
        }
        EXPECT_EQ(read(root / "dst" / c.name), c.name);
        struct stat info {};
        ASSERT_EQ(::lstat((root / "dst" / c.name).c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode)) << c.name;
        EXPECT_EQ(info.st_mode & 0777, 0600u) << c.name;
    }
    EXPECT_EQ(read(root / "outside/secret"), "keep");
    {
        TemporaryOutput dropped;
        ASSERT_TRUE(dropped.create_unnamed(destination));
        std::fputs("cut", dropped.stream());
    }
    std::vector<std::string> left = names(root / "dst");
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"folder", "link.jpg", "new.jpg", "old.jpg"}));
}
