// CopyFile: exact bytes, replacing targets safely, and its two failures.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>

#include <random>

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

}  // namespace

TEST(CopyFile, CopiesEveryByteAndReplacesTheTarget) {
    gallery_test::ScratchDir dir;
    const std::string content = random_bytes(3 * 1024 * 1024 + 17);
    write_text(dir / "source.bin", content);
    write_text(dir / "target.bin", std::string(10 * 1024 * 1024, 'x'));
    EXPECT_EQ(CopyFile((dir / "source.bin").c_str(), (dir / "target.bin").c_str()), 0);
    EXPECT_EQ(read_text(dir / "target.bin"), content);
    write_text(dir / "empty", "");
    EXPECT_EQ(CopyFile((dir / "empty").c_str(), (dir / "empty copy").c_str()), 0);
    EXPECT_EQ(read_text(dir / "empty copy"), "");
}

TEST(CopyFile, ALinkAtTheTargetIsReplacedNotFollowed) {
    gallery_test::ScratchDir dir;
    write_text(dir / "source", "new");
    write_text(dir / "elsewhere", "keep");
    fs::create_symlink(dir / "elsewhere", dir / "target");
    EXPECT_EQ(CopyFile((dir / "source").c_str(), (dir / "target").c_str()), 0);
    EXPECT_FALSE(fs::is_symlink(dir / "target"));
    EXPECT_EQ(read_text(dir / "target"), "new");
    EXPECT_EQ(read_text(dir / "elsewhere"), "keep");
}

TEST(CopyFile, AcrossFileSystems) {
    if (!fs::is_directory("/dev/shm")) {
        GTEST_SKIP() << "no /dev/shm to copy into";
    }
    gallery_test::ScratchDir dir;
    const std::string content = random_bytes(256 * 1024);
    write_text(dir / "source", content);
    const std::string target = "/dev/shm/tessarine-copy-test-" + std::to_string(::getpid());
    EXPECT_EQ(CopyFile((dir / "source").c_str(), target.c_str()), 0);
    EXPECT_EQ(read_text(target), content);
    fs::remove(target);
}

TEST(CopyFile, Failures) {
    gallery_test::ScratchDir dir;
    write_text(dir / "source", "x");
    EXPECT_EQ(CopyFile((dir / "missing").c_str(), (dir / "target").c_str()),
              MSG_CANNOT_FIND_SOURCE);
    EXPECT_FALSE(fs::exists(dir / "target"));
    EXPECT_EQ(CopyFile((dir / "source").c_str(), (dir / "no-dir/target").c_str()),
              MSG_CANNOT_WRITE_DESTINATION);
}
