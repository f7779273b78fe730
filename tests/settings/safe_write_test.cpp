// SPDX-License-Identifier: GPL-3.0-or-later
// Replacing settings files: a failed write leaves the old file as it was
// and says why; links, permissions, attributes and owner are kept, and a
// folder that takes no new file has its file written in place.
#include "settings/safe_write.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <string>

#include "settings/project_file.h"
#include "temp_folder.h"

// Runs replace_file_contents, directly and through write_project_file, on real files in a scratch
// folder of each test's own. A test lays out files, links or directories, saves, then reads back
// the bytes, the mode, the links and the folder's listing. A SaveOutcome counts as true on
// success; on failure its error is compared with an errno value. The tests that lower the
// file-size limit or change the file-system user put them back before they check the outcomes.
TEST(ReplaceFile, WritesAndLeavesNoTemporaryFile) {
    TempFolder folder;
    const std::string path = folder.file("a.project");
    ASSERT_TRUE(replace_file_contents(path, "first"));
    ASSERT_TRUE(replace_file_contents(path, "second, longer"));
    ASSERT_TRUE(replace_file_contents(path, ""));
    // Empty contents are a valid save. read_bytes also gives "" for a missing file, so the listing
    // below is what shows that the file still exists.
    EXPECT_EQ(read_bytes(path), "");
    EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"a.project"});
}

TEST(ReplaceFile, KeepsPermissionsAndLinks) {
    TempFolder folder;
    const std::string target = folder.file("real.cfg");
    const std::string link = folder.file("link.cfg");
    write_bytes(target, "old");
    ::chmod(target.c_str(), 0640);
    std::filesystem::create_symlink("real.cfg", link);
    ASSERT_TRUE(replace_file_contents(link, "new"));
    // A rename onto the link's own path would have put a regular file where the link was, so the
    // save has to work on the link's target.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(read_bytes(target), "new");
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    // The mask drops the file-type bits of st_mode and keeps the permissions with the setuid,
    // setgid and sticky bits.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST(ReplaceFile, FailuresSayWhyAndLeaveEverythingAsItWas) {
    TempFolder folder;
    std::filesystem::create_directory(folder.file("taken"));
    // A link can be made before its target exists, so the two can point at each other; following
    // either never reaches a file and gives ELOOP.
    std::filesystem::create_symlink("loop-b", folder.file("loop-a"));
    std::filesystem::create_symlink("loop-a", folder.file("loop-b"));
    std::filesystem::create_symlink("taken", folder.file("to-folder"));
    const struct {
        const char *name;
        int error;
    } cases[] = {
        {"no/such/folder/x.cfg", ENOENT},
        {"taken", EISDIR},  // a directory in the way
        {"to-folder", EISDIR},
        {"loop-a", ELOOP},
    };
    for (const auto &c : cases) {
        const SaveOutcome outcome = replace_file_contents(folder.file(c.name), "data");
        EXPECT_FALSE(outcome) << c.name;
        EXPECT_EQ(outcome.error, c.error) << c.name;
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder.file("taken")));
    EXPECT_TRUE(std::filesystem::is_symlink(folder.file("to-folder")));
    std::vector<std::string> names = names_in(folder.path());
    std::sort(names.begin(), names.end());
    // Directory order is unspecified, hence the sort. The exact list also shows that none of the
    // four failed saves left a temporary file.
    EXPECT_EQ(names, (std::vector<std::string>{"loop-a", "loop-b", "taken", "to-folder"}));
}

TEST(ReplaceFile, AFullDiskKeepsTheOldProject) {
    TempFolder folder;
    const std::string path = folder.file("gallery.project");
    ProjectRecord old;
    old.siteTitle = "Old";
    ASSERT_TRUE(write_project_file(path, old));
    const std::string before = read_bytes(path);

    // A file-size limit below the new file's size stands in for a full disk.
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write fails with EFBIG instead and the save can report it.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tight = saved;
    // Only the soft limit drops, to 16 bytes. The hard limit stays, because without privileges a
    // process can raise its soft limit again only up to the hard one.
    tight.rlim_cur = 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    ProjectRecord bigger;
    bigger.siteTitle = std::string(500, 'N');
    // The 500-byte title takes the new file well past 16 bytes. Nothing but this save runs under
    // the limit, which binds the whole process and would also cut short a test report written to a
    // file.
    const SaveOutcome written = write_project_file(path, bigger);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(written);
    EXPECT_EQ(written.error, EFBIG);
    EXPECT_EQ(read_bytes(path), before);
    EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"gallery.project"});
}

TEST(ReplaceFile, ANameAtTheLengthLimitCanBeReplaced) {
    TempFolder folder;
    // 250 + 4 = 254 bytes, one below the usual limit of 255 for a name. A temporary name made by
    // adding a longer suffix to this one would fail with ENAMETOOLONG.
    const std::string path = folder.file(std::string(250, 'n') + ".cfg");
    write_bytes(path, "old");
    ASSERT_TRUE(replace_file_contents(path, "new"));
    EXPECT_EQ(read_bytes(path), "new");
    EXPECT_EQ(names_in(folder.path()).size(), 1u);
}

TEST(ReplaceFile, LinksLeadToTheFileTheyNameWhereverItIs) {
    TempFolder folder;
    std::filesystem::create_directory(folder.file("dotfiles"));
    write_bytes(folder.file("dotfiles/real.cfg"), "old");
    // link -> chain -> dotfiles/real.cfg, relative links read from the
    // folder that holds them; one absolute link; one to a file not made yet.
    std::filesystem::create_symlink("dotfiles/real.cfg", folder.file("chain"));
    std::filesystem::create_symlink("chain", folder.file("link"));
    std::filesystem::create_symlink(folder.file("dotfiles/real.cfg"), folder.file("absolute"));
    std::filesystem::create_symlink("dotfiles/new.cfg", folder.file("dangling"));

    ASSERT_TRUE(replace_file_contents(folder.file("link"), "through two links"));
    EXPECT_EQ(read_bytes(folder.file("dotfiles/real.cfg")), "through two links");
    ASSERT_TRUE(replace_file_contents(folder.file("absolute"), "absolute"));
    EXPECT_EQ(read_bytes(folder.file("dotfiles/real.cfg")), "absolute");
    // The link's target does not exist yet, so the save has to create dotfiles/new.cfg rather than
    // fail or replace the link.
    ASSERT_TRUE(replace_file_contents(folder.file("dangling"), "created"));
    EXPECT_EQ(read_bytes(folder.file("dotfiles/new.cfg")), "created");

    for (const char *link : {"link", "chain", "absolute", "dangling"}) {
        EXPECT_TRUE(std::filesystem::is_symlink(folder.file(link))) << link;
    }
    // The listing is of the targets' folder, where a temporary file made beside the real file
    // would show up.
    std::vector<std::string> names = names_in(folder.path() / "dotfiles");
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"new.cfg", "real.cfg"}));
}

namespace {

// Flags of 0 create the attribute or overwrite it. The size is passed explicitly, so a value may
// hold NUL bytes. False also covers file systems without user.* attributes, which lets the caller
// skip.
bool set_attribute(const std::string &path, const char *name, const std::string &value) {
    return ::setxattr(path.c_str(), name, value.data(), value.size(), 0) == 0;
}

// A value over 256 bytes makes getxattr fail and reads as "(none)", just like a missing attribute.
// The returned length, not a NUL, ends the value, so "a\0b" comes back as 3 bytes.
std::string attribute(const std::string &path, const char *name) {
    std::string value(256, '\0');
    const ssize_t length = ::getxattr(path.c_str(), name, value.data(), value.size());
    return length < 0 ? "(none)" : value.substr(0, static_cast<size_t>(length));
}

// Follows links. A failed stat is recorded against the test, but the caller still gets a zeroed
// struct and runs on.
struct stat status_of(const std::string &path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info;
}

}  // namespace

TEST(ReplaceFile, KeepsTheFilesAttributesAndOwner) {
    TempFolder folder;
    const std::string path = folder.file("gallery.project");
    write_bytes(path, "old");
    if (!set_attribute(path, "user.xdg.comment", "Caf\xc3\xa9 album") ||
        !set_attribute(path, "user.backup.tag", std::string("a\0b", 3))) {
        GTEST_SKIP() << "this file system keeps no user.* attributes";
    }
    ::chmod(path.c_str(), 0604);
    // Root may give the file away; the save gives the new one back to them.
    const bool givenAway = ::geteuid() == 0 && ::chown(path.c_str(), 65534, 65534) == 0;

    ASSERT_TRUE(replace_file_contents(path, "new"));
    EXPECT_EQ(read_bytes(path), "new");
    EXPECT_EQ(attribute(path, "user.xdg.comment"), "Caf\xc3\xa9 album");
    EXPECT_EQ(attribute(path, "user.backup.tag"), std::string("a\0b", 3));
    const struct stat info = status_of(path);
    EXPECT_EQ(info.st_mode & 07777, 0604u);
    // The owner is checked only if the chown worked; an ordinary user cannot give a file away.
    if (givenAway) {
        EXPECT_EQ(info.st_uid, 65534u);
        EXPECT_EQ(info.st_gid, 65534u);
    }
    EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"gallery.project"});
}

namespace {

// Makes this thread's file accesses those of an ordinary user for as long as
// it lives: as root, by taking the file-system user "nobody" (folder
// permissions bind it, as they do not bind root); otherwise the user already
// is one.
class OrdinaryUser {
  public:
    OrdinaryUser() {
        if (::geteuid() == 0) {
            ::setfsuid(65534);
            // setfsuid returns the previous id whether or not it succeeded, so this flag says only
            // that a change was tried. The test finds out with takes_new_files whether the folder
            // really is closed.
            changed_ = true;
        }
    }
    ~OrdinaryUser() {
        if (changed_) {
            ::setfsuid(0);
        }
    }
    // A copy that went out of scope would make the thread root again while the first object still
    // lived.
    OrdinaryUser(const OrdinaryUser &) = delete;
    OrdinaryUser &operator=(const OrdinaryUser &) = delete;

  private:
    bool changed_ = false;
};

// True when a new file can be made in `folder` now.
bool takes_new_files(const std::string &folder) {
    const std::string probe = folder + "/probe";
    // O_EXCL makes success mean that a new entry was created; an existing "probe" would read as
    // false.
    const int descriptor = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (descriptor < 0) {
        return false;
    }
    ::close(descriptor);
    ::unlink(probe.c_str());
    return true;
}

}  // namespace

TEST(ReplaceFile, AFolderThatTakesNoNewFileHasItsFileWrittenInPlace) {
    TempFolder folder;
    const std::string locked = folder.file("locked");
    std::filesystem::create_directory(locked);
    const std::string path = locked + "/gallery.project";
    const std::string readOnly = locked + "/read-only.project";
    // These 39 bytes must be cut when "new" is written over them, or the old tail would follow the
    // 3 new bytes.
    write_bytes(path, "an old project, longer than the new one");
    write_bytes(readOnly, "kept");
    ::chmod(path.c_str(), 0666);
    ::chmod(readOnly.c_str(), 0444);
    const bool commented = set_attribute(path, "user.xdg.comment", "mine");
    ::chmod(folder.path().c_str(), 0755);
    ::chmod(locked.c_str(), 0555);
    // The inode number tells the two ways of saving apart: writing in place keeps it, while
    // renaming a new file over the path brings another.
    const ino_t inode = status_of(path).st_ino;

    // Declared outside the block so that the outcomes can be checked once the user and the
    // folder's permissions are back.
    SaveOutcome shorter;
    SaveOutcome longer;
    SaveOutcome refused;
    SaveOutcome created;
    bool lockedForUs = false;
    {
        // This user can reach the files only because the scratch folder, which mkdtemp makes 0700,
        // was opened to 0755 above.
        const OrdinaryUser user;
        lockedForUs = !takes_new_files(locked);
        if (lockedForUs) {
            shorter = replace_file_contents(path, "new");
            // Checked at once, since the next save overwrites it with 5000 bytes to show that an
            // in-place save can also grow the file.
            EXPECT_EQ(read_bytes(path), "new");
            longer = replace_file_contents(path, std::string(5000, 'L'));
            refused = replace_file_contents(readOnly, "changed");
            created = replace_file_contents(locked + "/new.project", "x");
        }
    }
    ::chmod(locked.c_str(), 0755);
    // The folder is writable again by now, on the skip path too; otherwise an ordinary user's
    // TempFolder could not remove the files in it.
    if (!lockedForUs) {
        GTEST_SKIP() << "cannot make a folder unwritable here (root without the right to "
                        "change its file-system user): the in-place save is not tried";
    }
    EXPECT_TRUE(shorter);
    EXPECT_TRUE(longer);
    EXPECT_EQ(read_bytes(path), std::string(5000, 'L'));
    const struct stat info = status_of(path);
    EXPECT_EQ(info.st_ino, inode) << "written in place, not replaced";
    EXPECT_EQ(info.st_mode & 07777, 0666u);
    if (commented) {
        EXPECT_EQ(attribute(path, "user.xdg.comment"), "mine");
    }
    // Neither the folder nor the file may be written: said, and nothing changes.
    EXPECT_EQ(refused.error, EACCES);
    EXPECT_EQ(read_bytes(readOnly), "kept");
    // There is no existing file to write in place here, so the folder's refusal is the final
    // answer.
    EXPECT_EQ(created.error, EACCES);
    std::vector<std::string> names = names_in(locked);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"gallery.project", "read-only.project"}));
}
