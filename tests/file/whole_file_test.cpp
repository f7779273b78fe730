// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a small file whole from an open folder: what it refuses and why.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "file/file_descriptor.h"
#include "file/regular_file.h"

namespace fs = std::filesystem;

namespace {

class WholeFile : public testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tessarine-whole-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        folder.reset(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        ASSERT_TRUE(folder.valid());
        std::ofstream(root / "record", std::ios::binary) << std::string("a\0b\n", 4);
        std::ofstream(root / "empty", std::ios::binary);
        fs::create_directory(root / "sub");
        fs::create_symlink(root / "record", root / "link");
        ASSERT_EQ(::mkfifo((root / "fifo").c_str(), 0600), 0);
    }
    void TearDown() override {
        std::error_code error;
        fs::remove_all(root, error);
    }
    fs::path root;
    FileDescriptor folder;
};

TEST_F(WholeFile, ReadsRegularFilesWholeWithinTheirCap) {
    const Result<std::string> record = read_whole_file_at(folder.get(), "record", 4);
    ASSERT_TRUE(record.ok()) << record.failure().reason;
    EXPECT_EQ(*record, std::string("a\0b\n", 4));
    const Result<std::string> empty = read_whole_file_at(folder.get(), "empty", 0);
    ASSERT_TRUE(empty.ok()) << empty.failure().reason;
    EXPECT_EQ(*empty, std::string());
}

// A FIFO must not hang its reader and a link must not lead elsewhere; the
// caller tells a missing file (ENOENT) from one that is there but refused,
// from the failure handed back, whatever errno says afterwards.
TEST_F(WholeFile, RefusesWhatIsNoPlainFileOfItsOwn) {
    const struct {
        const char *name;
        uint64_t cap;
        int error;
    } cases[] = {
        {"absent", 100, ENOENT}, {"record", 3, EINVAL}, {"sub", 100, EINVAL},
        {"link", 100, ELOOP},    {"fifo", 100, EINVAL},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Result<std::string> read = read_whole_file_at(folder.get(), c.name, c.cap);
        errno = 0;
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(read.failure(), system_failure(c.name, c.error));
        EXPECT_FALSE(read.failure().reason.empty());
    }
}

}  // namespace
