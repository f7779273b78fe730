// SPDX-License-Identifier: GPL-3.0-or-later
// CopyFile: every byte of the open source, and its two failures.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "file/file_descriptor.h"
#include "gallery/copy_file.h"
#include "gallery/interface_texts.h"
#include "gallery_test_support.h"

namespace fs = std::filesystem;
using gallery_test::read_text;
using gallery_test::write_text;

namespace {

std::string random_bytes(size_t size) {
    std::mt19937 random(7);
    std::string bytes(size, '\0');
    for (char &byte : bytes) {
        byte = static_cast<char>(random());
    }
    return bytes;
}

FileDescriptor open_read(const std::string &path) {
    return FileDescriptor(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
}

FileDescriptor create_write(const std::string &path) {
    return FileDescriptor(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
}

}  // namespace

// The decode leaves the source's offset anywhere; the copy starts at byte 0.
TEST(CopyFile, CopiesEveryByteFromTheStartWhereverTheDecodeLeftOff) {
    gallery_test::ScratchDir dir;
    for (const size_t size : {size_t{0}, size_t{1}, size_t{3 * 1024 * 1024 + 17}}) {
        SCOPED_TRACE(size);
        const std::string content = random_bytes(size);
        write_text(dir / "source.bin", content);
        FileDescriptor source = open_read(dir / "source.bin");
        ::lseek(source.get(), static_cast<off_t>(size / 2), SEEK_SET);
        fs::remove(dir / "target.bin");
        FileDescriptor target = create_write(dir / "target.bin");
        EXPECT_EQ(CopyFile(source.get(), (dir / "source.bin").c_str(), target.get()), std::nullopt);
        target.reset();
        EXPECT_EQ(read_text(dir / "target.bin"), content);
    }
}

TEST(CopyFile, AcrossFileSystems) {
    if (!fs::is_directory("/dev/shm")) {
        GTEST_SKIP() << "no /dev/shm to copy into";
    }
    gallery_test::ScratchDir dir;
    const std::string content = random_bytes(256 * 1024);
    write_text(dir / "source", content);
    const std::string target = "/dev/shm/tessarine-copy-test-" + std::to_string(::getpid());
    FileDescriptor source = open_read(dir / "source");
    FileDescriptor out = create_write(target);
    EXPECT_EQ(CopyFile(source.get(), (dir / "source").c_str(), out.get()), std::nullopt);
    out.reset();
    EXPECT_EQ(read_text(target), content);
    fs::remove(target);
}

// A path that no longer names the open file: gone, replaced by another
// file, by a link to a private file, by a FIFO. Nothing is copied, and the
// FIFO is never opened (the copy would block on it).
TEST(CopyFile, RefusesASourcePathThatNoLongerNamesTheOpenFile) {
    gallery_test::ScratchDir dir;
    write_text(dir / "private", "secret");
    const std::function<void(const std::string &)> swaps[] = {
        [](const std::string &path) { fs::remove(path); },
        [](const std::string &path) {
            fs::remove(path);
            write_text(path, "other");
        },
        [&](const std::string &path) {
            fs::remove(path);
            fs::create_symlink(dir / "private", path);
        },
        [](const std::string &path) {
            fs::remove(path);
            ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
        },
    };
    int round = 0;
    for (const auto &swap : swaps) {
        SCOPED_TRACE(round++);
        const std::string path = dir / "source";
        write_text(path, "picture");
        FileDescriptor source = open_read(path);
        swap(path);
        fs::remove(dir / "target");
        FileDescriptor target = create_write(dir / "target");
        EXPECT_EQ(CopyFile(source.get(), path.c_str(), target.get()), Text::kCannotFindSource);
        target.reset();
        EXPECT_EQ(read_text(dir / "target"), "");
        fs::remove(path);
    }
}

TEST(CopyFile, ATargetThatCannotBeWrittenIsReported) {
    gallery_test::ScratchDir dir;
    write_text(dir / "source", "picture");
    FileDescriptor source = open_read(dir / "source");
    write_text(dir / "read-only", "");
    FileDescriptor target = open_read(dir / "read-only");
    EXPECT_EQ(CopyFile(source.get(), (dir / "source").c_str(), target.get()),
              Text::kCannotWriteDestination);
    FileDescriptor full(::open("/dev/full", O_WRONLY | O_CLOEXEC));
    if (full.valid()) {
        EXPECT_EQ(CopyFile(source.get(), (dir / "source").c_str(), full.get()),
                  Text::kCannotWriteDestination);
    }
}
