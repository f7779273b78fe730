// SPDX-License-Identifier: GPL-3.0-or-later
// CopyFile: every byte of the open source, and its two failures.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "file/file_descriptor.h"
#include "gallery/interface_texts.h"
#include "gallery/work/copy_file.h"
#include "gallery_test_support.h"

namespace fs = std::filesystem;
using gallery_test::read_text;
using gallery_test::write_text;

namespace {

// The fixed seed gives the same bytes on every call, so a failure can be repeated. The cast keeps
// the low eight bits of each number.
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

// O_EXCL makes the open fail when the path exists, so a caller that reuses a name must remove the
// old target first. The copy thus starts on a new, empty file.
FileDescriptor create_write(const std::string &path) {
    return FileDescriptor(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
}

}  // namespace

// The decode leaves the source's offset anywhere; the copy starts at byte 0.
TEST(CopyFile, CopiesEveryByteFromTheStartWhereverTheDecodeLeftOff) {
    gallery_test::ScratchDir dir;
    // An empty file, a single byte, and 3145745 bytes, an odd size that no even buffer size
    // divides. Only the last gets an offset other than 0 below: size / 2 is 0, 0 and 1572872.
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
    // The process id keeps test processes running at the same time from meeting on one name in
    // this shared folder.
    const std::string target = "/dev/shm/tessarine-copy-test-" + std::to_string(::getpid());
    FileDescriptor source = open_read(dir / "source");
    FileDescriptor out = create_write(target);
    EXPECT_EQ(CopyFile(source.get(), (dir / "source").c_str(), out.get()), std::nullopt);
    out.reset();
    EXPECT_EQ(read_text(target), content);
    // The target lies outside the scratch folder, so it is removed here; the checks above are
    // EXPECTs, so a failed one still reaches this line.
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
        const std::optional<CopyRefusal> refusal =
            CopyFile(source.get(), path.c_str(), target.get());
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->message, Text::kCannotFindSource);
        // The source's path is named, with why it was not copied.
        EXPECT_EQ(refusal->failure.file, path);
        EXPECT_EQ(refusal->failure.reason,
                  round == 1 ? "No such file or directory" : "no longer the file that was decoded");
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
    const std::optional<CopyRefusal> refused =
        CopyFile(source.get(), (dir / "source").c_str(), target.get());
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->message, Text::kCannotWriteDestination);
    EXPECT_EQ(refused->failure.reason, "Bad file descriptor");
    FileDescriptor full(::open("/dev/full", O_WRONLY | O_CLOEXEC));
    if (full.valid()) {
        const std::optional<CopyRefusal> cut =
            CopyFile(source.get(), (dir / "source").c_str(), full.get());
        ASSERT_TRUE(cut);
        EXPECT_EQ(cut->message, Text::kCannotWriteDestination);
        EXPECT_EQ(cut->failure.reason, "No space left on device");
    }
}

namespace {

// Where `fd` holds data, as its file system maps it: [start, end) pairs.
std::vector<std::pair<off_t, off_t>> data_extents(int fd) {
    std::vector<std::pair<off_t, off_t>> extents;
    off_t offset = 0;
    for (;;) {
        const off_t data = ::lseek(fd, offset, SEEK_DATA);
        if (data < 0) {
            return extents;
        }
        offset = ::lseek(fd, data, SEEK_HOLE);
        extents.emplace_back(data, offset);
    }
}

// Whether `a` and `b` hold the same bytes, read only where either maps
// data: everywhere else both read as zeros. A gigabyte of holes is so
// compared without reading it.
bool same_sparse_bytes(int a, int b) {
    struct stat infoA {};
    struct stat infoB {};
    if (::fstat(a, &infoA) != 0 || ::fstat(b, &infoB) != 0 || infoA.st_size != infoB.st_size) {
        return false;
    }
    auto extents = data_extents(a);
    const auto more = data_extents(b);
    extents.insert(extents.end(), more.begin(), more.end());
    std::string bytesA(1 << 20, '\0');
    std::string bytesB(1 << 20, '\0');
    for (const auto &[start, end] : extents) {
        for (off_t at = start; at < end;) {
            const size_t want = static_cast<size_t>(std::min<off_t>(end - at, 1 << 20));
            const ssize_t gotA = ::pread(a, bytesA.data(), want, at);
            const ssize_t gotB = ::pread(b, bytesB.data(), want, at);
            if (gotA <= 0 || gotA != gotB ||
                bytesA.compare(0, size_t(gotA), bytesB, 0, size_t(gotB)) != 0) {
                return false;
            }
            at += gotA;
        }
    }
    return true;
}

// A sparse file: `pieces` of random bytes at their offsets, holes between
// and up to `size`.
struct SparseLayout {
    const char *name;
    std::vector<std::pair<off_t, size_t>> pieces;
    off_t size;
};

void write_sparse(const std::string &path, const SparseLayout &layout) {
    const FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    ASSERT_TRUE(file.valid()) << path;
    for (const auto &[offset, length] : layout.pieces) {
        const std::string bytes = random_bytes(length);
        ASSERT_EQ(::pwrite(file.get(), bytes.data(), length, offset), ssize_t(length));
    }
    ASSERT_EQ(::ftruncate(file.get(), layout.size), 0);
}

off_t disk_bytes(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 ? off_t(info.st_blocks) * 512 : -1;
}

}  // namespace

// A source with holes (a small picture followed by a gigabyte of them, a
// hole between two pieces, a file of holes alone) is copied with its holes:
// the copy takes the disk the source takes, in the same file system and
// across to another (the buffered path), and reads the same bytes.
TEST(CopyFile, HolesOfTheSourceStayHolesInTheCopy) {
    constexpr off_t kGiB = off_t{1} << 30;
    const SparseLayout layouts[] = {
        {"picture then a gigabyte of holes", {{0, 4096}}, 4096 + kGiB},
        {"pieces with a hole between, cut mid-block", {{0, 5000}, {64 << 20, 8192}}, kGiB + 1},
        {"a hole before the data", {{kGiB, 3000}}, kGiB + 3000},
        {"holes alone", {}, kGiB},
    };
    gallery_test::ScratchDir dir;
    std::vector<std::string> targets = {dir / "copy"};
    if (fs::is_directory("/dev/shm")) {
        targets.push_back("/dev/shm/tessarine-sparse-test-" + std::to_string(::getpid()));
    }
    for (const SparseLayout &layout : layouts) {
        SCOPED_TRACE(layout.name);
        const std::string path = dir / "source";
        write_sparse(path, layout);
        const FileDescriptor source = open_read(path);
        if (disk_bytes(source.get()) >= (1 << 20)) {
            GTEST_SKIP() << "the test folder's file system keeps no holes: the source takes "
                         << disk_bytes(source.get()) << " bytes of disk";
        }
        for (const std::string &target : targets) {
            SCOPED_TRACE(target);
            fs::remove(target);
            const FileDescriptor out(
                ::open(target.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
            ASSERT_TRUE(out.valid());
            ASSERT_EQ(CopyFile(source.get(), path.c_str(), out.get()), std::nullopt);
            EXPECT_TRUE(same_sparse_bytes(source.get(), out.get()));
            EXPECT_LE(disk_bytes(out.get()), disk_bytes(source.get()) + 8192)
                << "source " << disk_bytes(source.get()) << " bytes of disk";
            fs::remove(target);
        }
    }
}
