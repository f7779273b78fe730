// SPDX-License-Identifier: GPL-3.0-or-later
// What a picture's files in the gallery take from their source, through the
// real pipeline: no more readable than it, in each style and after an
// update, and no more disk than it takes where it has holes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "file/file_descriptor.h"
#include "gallery/work/picture_work.h"
#include "gallery_test_support.h"
#include "hostile_tree.h"
#include "metadata_fixtures.h"

namespace fs = std::filesystem;
using gallery_test::read_text;

namespace {

mode_t current_umask() {
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

mode_t mode_of(const std::string &path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

ino_t inode_of(const std::string &path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_ino;
}

// How a run makes its pictures' files.
struct Style {
    const char *name;
    PageStyle pageStyle;
    PictureFiles pictureFiles;
    size_t filesOfEach;  // made from each picture, pages left out
};

constexpr Style kStyles[] = {
    {"classic, copied", PageStyle::kClassic, PictureFiles::kAsLoaded, 2},
    {"classic, re-encoded", PageStyle::kClassic, PictureFiles::kReencoded, 2},
    {"modern: thumbnail, 2x, web version and copy", PageStyle::kModern, PictureFiles::kAsLoaded, 4},
};

class DerivedFiles : public testing::Test {
  protected:
    void SetUp() override {
        fs::create_directory(src());
        fs::create_directory(dst());
        // Large enough for the modern style's 2x thumbnail and, in the
        // small boxes below, its web version.
        for (int i = 0; i < 3; ++i) {
            hostile::write_jpeg_picture(src() + "/p00" + std::to_string(i) + ".jpg", 48, 32,
                                        static_cast<unsigned>(i));
        }
    }
    std::string src() const { return scratch / "src"; }
    std::string dst() const { return scratch / "dst"; }

    hostile::RunResult run(const Style &style, bool update = false) {
        GallerySettings settings = hostile::settings_for(src(), dst());
        settings.pageStyle = style.pageStyle;
        settings.tJpeg = style.pictureFiles;
        settings.modernThumbnailBox = 8;
        settings.modernPictureBox = 16;
        settings.update = update;
        FileList list = hostile::list_of_directory(settings);
        return hostile::run_worker(settings, list, {}, nullptr, 60, 1);
    }

    // The mode of every regular file of the gallery made from picture
    // p00N, by its path, and the pages and shared files apart under "".
    std::map<std::string, mode_t> made_from(char picture) const {
        std::map<std::string, mode_t> modes;
        for (const auto &entry : fs::recursive_directory_iterator(dst())) {
            const std::string name = entry.path().filename().string();
            if (!entry.is_regular_file() || name.starts_with(".tessarine-")) {
                continue;
            }
            const bool ofPicture = name.size() > 3 && name.starts_with("p00") &&
                                   name[3] == picture && !name.ends_with(".html");
            if (ofPicture) {
                modes[entry.path().string()] = mode_of(entry.path().string());
            }
        }
        return modes;
    }
    std::map<std::string, mode_t> pages() const {
        std::map<std::string, mode_t> modes;
        for (const auto &entry : fs::recursive_directory_iterator(dst())) {
            const std::string name = entry.path().filename().string();
            const bool ofPicture = name.starts_with("p00") && !name.ends_with(".html");
            if (entry.is_regular_file() && !ofPicture && !name.starts_with(".tessarine-")) {
                modes[entry.path().string()] = mode_of(entry.path().string());
            }
        }
        return modes;
    }

    gallery_test::ScratchDir scratch;
};

// Whether `fd` reads as zeros from `offset` to its end. Only where it maps
// data is read: a hole reads as zeros.
bool only_zeros_from(int fd, off_t offset) {
    std::string bytes(1 << 16, '\0');
    for (;;) {
        const off_t data = ::lseek(fd, offset, SEEK_DATA);
        if (data < 0) {
            return true;
        }
        const off_t hole = ::lseek(fd, data, SEEK_HOLE);
        for (offset = data; offset < hole;) {
            const ssize_t got = ::pread(fd, bytes.data(), bytes.size(), offset);
            if (got <= 0) {
                return false;
            }
            if (bytes.find_first_not_of('\0') < size_t(got)) {
                return false;
            }
            offset += got;
        }
    }
}

}  // namespace

// Every file made from a picture, the thumbnails, the 2x thumbnail, the web
// version, the copy and the re-encoded picture, gets 0666 and the source's
// mode, less the umask: a picture readable by its owner alone gives files
// readable by the owner alone. The pages keep the mode of a new file: they
// show no picture's pixels, and a page closed to readers would cut the
// gallery's links.
TEST_F(DerivedFiles, EveryFileMadeFromAPictureIsNoMoreReadableThanIt) {
    const mode_t mask = current_umask();
    const std::map<char, mode_t> sourceModes = {{'0', 0600}, {'1', 0777}, {'2', 0640}};
    for (const auto &[picture, mode] : sourceModes) {
        fs::permissions(src() + "/p00" + picture + ".jpg", fs::perms(mode));
    }
    for (const Style &style : kStyles) {
        SCOPED_TRACE(style.name);
        fs::remove_all(dst());
        fs::create_directory(dst());
        const hostile::RunResult result = run(style);
        ASSERT_EQ(result.error, nullptr);
        ASSERT_EQ(result.unwritten, 0);
        for (const auto &[picture, mode] : sourceModes) {
            const auto made = made_from(picture);
            EXPECT_EQ(made.size(), style.filesOfEach) << "p00" << picture;
            for (const auto &[path, madeMode] : made) {
                EXPECT_EQ(madeMode, 0666 & mode & ~mask) << path;
            }
        }
        const auto shared = pages();
        EXPECT_FALSE(shared.empty());
        for (const auto &[path, pageMode] : shared) {
            EXPECT_EQ(pageMode, 0666 & ~mask) << path;
        }
    }
}

// An update gives the files of a picture the source's mode of now: a
// source made private since the last run has all of its files made again
// (its change time moved), and files kept as they stood because their
// source did not change lose what a wider mode (an older program's, a
// chmod since) gave them beyond the source's.
TEST_F(DerivedFiles, AnUpdateGivesThePicturesFilesTheSourcesModeOfNow) {
    const mode_t mask = current_umask();
    for (const Style &style : kStyles) {
        SCOPED_TRACE(style.name);
        fs::remove_all(dst());
        fs::create_directory(dst());
        for (const char picture : {'0', '1', '2'}) {
            fs::permissions(src() + "/p00" + picture + ".jpg", fs::perms(0644));
        }
        ASSERT_EQ(run(style, true).error, nullptr);
        fs::permissions(src() + "/p000.jpg", fs::perms(0600));
        fs::permissions(src() + "/p001.jpg", fs::perms(0600));
        ASSERT_EQ(run(style, true).error, nullptr);
        // p001's files as an older program left them: wider than the
        // source, which has not changed since the run before.
        std::map<std::string, ino_t> inodes;
        for (const auto &[path, mode] : made_from('1')) {
            fs::permissions(path, fs::perms(0644));
            inodes[path] = inode_of(path);
        }
        ASSERT_EQ(run(style, true).error, nullptr);
        for (const char picture : {'0', '1'}) {
            const auto made = made_from(picture);
            EXPECT_EQ(made.size(), style.filesOfEach);
            for (const auto &[path, mode] : made) {
                EXPECT_EQ(mode, 0600 & ~mask) << path;
            }
        }
        for (const auto &[path, inode] : inodes) {
            EXPECT_EQ(inode_of(path), inode) << path << " was made again, not kept";
        }
        for (const auto &[path, mode] : made_from('2')) {
            EXPECT_EQ(mode, 0644 & ~mask) << path;
        }
    }
}

// A picture of each format followed by a gigabyte of holes is copied into
// the gallery with them, in both styles: the copy reads the same bytes and
// takes the disk its source takes, and no decoder reads through the holes.
TEST_F(DerivedFiles, ASparsePicturesCopyTakesTheDiskItsSourceTakes) {
    // A 1 x 1 GIF: screen, global palette, one frame, the trailer.
    const std::string gif(
        "GIF89a\1\0\1\0\x80\0\0\xff\xff\xff\0\0\0"
        ",\0\0\0\0\1\0\1\0\0\2\2\x44\1\0;",
        35);
    const auto text = [](const Bytes &bytes) { return std::string(bytes.begin(), bytes.end()); };
    const std::map<std::string, std::string> pictures = {
        {"s.jpg", read_text(src() + "/p000.jpg")},
        {"s.png", text(png_with_metadata({}, {}))},
        {"s.webp", text(webp_with_metadata({}, {}))},
        {"s.tif", text(tiff_with_metadata({}, "Make", "Model", "2024:01:02 03:04:05", 1))},
        {"s.gif", gif},
    };
    constexpr off_t kGiB = off_t{1} << 30;
    std::map<std::string, struct stat> before;
    for (const auto &[name, bytes] : pictures) {
        const std::string source = src() + "/" + name;
        gallery_test::write_text(source, bytes);
        fs::resize_file(source, bytes.size() + kGiB);
        ASSERT_EQ(::stat(source.c_str(), &before[name]), 0);
        if (before[name].st_blocks * 512 >= kGiB / 2) {
            GTEST_SKIP() << "the test folder's file system keeps no holes: " << name << " takes "
                         << before[name].st_blocks * 512 << " bytes of disk";
        }
    }
    for (const Style &style : {kStyles[0], kStyles[2]}) {
        SCOPED_TRACE(style.name);
        fs::remove_all(dst());
        fs::create_directory(dst());
        const hostile::RunResult result = run(style);
        ASSERT_EQ(result.error, nullptr);
        EXPECT_EQ(result.unwritten, 0);
        for (const auto &[name, bytes] : pictures) {
            SCOPED_TRACE(name);
            const std::string copy = dst() + "/pic/" + name;
            struct stat after {};
            ASSERT_EQ(::stat(copy.c_str(), &after), 0);
            EXPECT_EQ(after.st_size, before[name].st_size);
            EXPECT_LE(after.st_blocks, before[name].st_blocks + 16)
                << "source " << before[name].st_blocks << " blocks, copy " << after.st_blocks;
            // The bytes: the picture, then zeros to the end (only the
            // blocks the copy maps are read).
            const FileDescriptor file(::open(copy.c_str(), O_RDONLY | O_CLOEXEC));
            ASSERT_TRUE(file.valid());
            std::string head(bytes.size() + 4096, '\1');
            ASSERT_EQ(::pread(file.get(), head.data(), head.size(), 0), ssize_t(head.size()));
            EXPECT_EQ(head.substr(0, bytes.size()), bytes);
            EXPECT_EQ(head.find_first_not_of('\0', bytes.size()), std::string::npos);
            EXPECT_TRUE(only_zeros_from(file.get(), off_t(head.size())));
        }
    }
}
