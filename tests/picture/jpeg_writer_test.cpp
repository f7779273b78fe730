// SPDX-License-Identifier: GPL-3.0-or-later
// JPEG output: files that decode back to the right picture, and the -1 cases
// (unwritable paths, sizes the format refuses, a disk that fills up) that
// leave no partial file behind and keep the program running.
#include "codecs/jpeg/jpeg_writer.h"

#include "file/report.h"

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csetjmp>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// What decode() hands back. Check ok before the rest: the sizes are filled in before the scanlines
// are read, so a file that breaks off later can leave them set with ok still false. The pixels are
// packed rows with no padding between them.
struct Decoded {
    bool ok = false;
    int width = 0;
    int height = 0;
    int components = 0;
    std::vector<uint8_t> pixels;
};

// The libjpeg part has to stay the first member, because decode_failed casts the library's error
// manager pointer back to this struct to reach the jump buffer.
struct DecodeErrors {
    jpeg_error_mgr standard;
    std::jmp_buf recovery;
};

// Replaces libjpeg's default handler, which ends the process. The library expects this function
// not to return, so it jumps back to the setjmp in decode_into.
void decode_failed(j_common_ptr info) {
    std::longjmp(reinterpret_cast<DecodeErrors *>(info->err)->recovery, 1);
}

// Decodes with libjpeg in a frame that holds only C objects (setjmp).
bool decode_into(FILE *file, Decoded *out, std::vector<uint8_t> *pixels) {
    jpeg_decompress_struct info;
    DecodeErrors errors;
    info.err = jpeg_std_error(&errors.standard);
    errors.standard.error_exit = decode_failed;
    // Armed before the first call that can raise an error. A failure in any later libjpeg call
    // resumes here with a nonzero value, frees the decoder and reports false; the FILE stays the
    // caller's to close.
    if (setjmp(errors.recovery) != 0) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    // Set after the header is read, which picks a default, and before decompression starts, which
    // settles the output size and component count.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    out->width = static_cast<int>(info.output_width);
    out->height = static_cast<int>(info.output_height);
    out->components = info.output_components;
    // The vector belongs to decode()'s frame, so a jump out of the loop below skips no destructor.
    // A 37x23 RGB picture needs 37 * 23 * 3 = 2553 bytes.
    pixels->resize(static_cast<size_t>(out->width) * out->height * out->components);
    while (info.output_scanline < info.output_height) {
        // jpeg_read_scanlines moves output_scanline on, so the row address is worked out afresh on
        // each pass and the loop needs no counter of its own.
        JSAMPROW row = pixels->data() +
                       static_cast<size_t>(info.output_scanline) * out->width * out->components;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

Decoded decode(const fs::path &path) {
    Decoded decoded;
    FILE *file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return decoded;
    }
    // decode_into returns normally even after a libjpeg error, so the file is closed on both
    // outcomes.
    decoded.ok = decode_into(file, &decoded, &decoded.pixels);
    std::fclose(file);
    return decoded;
}

// Red rises from left to right and green from top to bottom over a constant blue. Neighbouring
// pixels differ little, which keeps JPEG loss small enough for a tight tolerance.
std::vector<uint8_t> gradient(int width, int height) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t *p = &pixels[(static_cast<size_t>(y) * width + x) * 3];
            // The last column reaches exactly 255: at width 37, x = 1 gives 7 and x = 36 gives
            // 255. A width of 1 divides by 1 instead of 0 and gives 0.
            p[0] = static_cast<uint8_t>(x * 255 / (width > 1 ? width - 1 : 1));
            p[1] = static_cast<uint8_t>(y * 255 / (height > 1 ? height - 1 : 1));
            p[2] = 128;
        }
    }
    return pixels;
}

// Gives each test a directory of its own, named after the process and the test, so that runs side
// by side don't share files.
class JpegWriter : public ::testing::Test {
  protected:
    void SetUp() override {
        directory_ = fs::temp_directory_path() /
                     ("tessarine-jpeg-" + std::to_string(getpid()) + "-" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same process id may have left behind.
        fs::remove_all(directory_);
        fs::create_directories(directory_);
    }
    void TearDown() override {
        std::error_code ignored;
        // Removal needs owner rights on the directory. The error_code overloads keep a failed
        // cleanup from throwing.
        fs::permissions(directory_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(directory_, ignored);
    }
    fs::path directory_;
};

}  // namespace

TEST_F(JpegWriter, WrittenFilesDecodeToTheirPicture) {
    struct Case {
        int width, height;
    };
    // 16x16 fills whole 8x8 blocks, 37x23 leaves partial ones at the edges, and the others are a
    // single pixel wide or high.
    const Case cases[] = {{1, 1}, {37, 23}, {16, 16}, {1, 300}, {300, 1}};
    for (const Case &c : cases) {
        const std::vector<uint8_t> pixels = gradient(c.width, c.height);
        const fs::path path = directory_ / "out.jpg";
        ASSERT_EQ(write_JPEG_file(pixels.data(), path.c_str(), 100, c.width, c.height),
                  std::nullopt);
        const Decoded decoded = decode(path);
        ASSERT_TRUE(decoded.ok) << c.width << "x" << c.height;
        EXPECT_EQ(decoded.width, c.width);
        EXPECT_EQ(decoded.height, c.height);
        // Fatal, because the loop below indexes the decoded pixels by the source's length.
        ASSERT_EQ(decoded.components, 3);
        // Quality 100 with chroma subsampling: close, not exact.
        for (size_t i = 0; i < pixels.size(); ++i) {
            ASSERT_NEAR(decoded.pixels[i], pixels[i], 12)
                << c.width << "x" << c.height << " @" << i;
        }
    }
}

TEST_F(JpegWriter, ReplacesAnExistingFile) {
    const fs::path path = directory_ / "old.jpg";
    // The temporary stream closes at the end of this statement, so the filler is on disk before
    // the writer runs.
    std::ofstream(path) << std::string(100000, 'x');
    const std::vector<uint8_t> pixels = gradient(8, 8);
    ASSERT_EQ(write_JPEG_file(pixels.data(), path.c_str(), 100, 8, 8), std::nullopt);
    // A writer that overwrote without truncating would leave the length at 100000.
    EXPECT_LT(fs::file_size(path), 100000u);
    const Decoded decoded = decode(path);
    ASSERT_TRUE(decoded.ok);
    EXPECT_EQ(decoded.width, 8);
}

TEST_F(JpegWriter, NoPixelsWritesNothingAndSucceeds) {
    const fs::path path = directory_ / "none.jpg";
    // The size is valid here, so the null pointer alone decides the outcome.
    EXPECT_EQ(write_JPEG_file(nullptr, path.c_str(), 100, 10, 10), std::nullopt);
    EXPECT_FALSE(fs::exists(path));
}

// A file that cannot be opened is named on standard error, inert, and the
// caller gets the system's reason, to name in its message with the file.
TEST_F(JpegWriter, UnopenablePathsSayCantOpenAndKeepTheSystemsReason) {
    ReportCapture capture;
    std::ofstream(directory_ / "plain") << "file";
    fs::create_directory(directory_ / "folder");
    struct Case {
        fs::path path;
        std::string shown;  // the path as the line shows it
        const char *reason;
    };
    const fs::path missing = directory_ / "missing" / "out.jpg";
    const fs::path plain = directory_ / "plain" / "out.jpg";
    const fs::path folder = directory_ / "folder";
    // The escape and newline bytes must reach standard error as the text \x1b and \x0a, while the
    // printable [2J stays as it is.
    const fs::path escape = directory_ / "gone\x1b[2J\n" / "out.jpg";
    const std::string directory = directory_.string();
    const Case cases[] = {
        {missing, missing.string(), "No such file or directory"},
        {plain, plain.string(), "Not a directory"},
        {folder, folder.string(), "Is a directory"},
        {escape, directory + "/gone\\x1b[2J\\x0a/out.jpg", "No such file or directory"}};
    const std::vector<uint8_t> pixels = gradient(4, 4);
    for (const Case &c : cases) {
        const std::optional<Failure> failure =
            write_JPEG_file(pixels.data(), c.path.c_str(), 100, 4, 4);
        ASSERT_TRUE(failure) << c.path;
        EXPECT_EQ(capture.take_stdout(), "");
        EXPECT_EQ(capture.take_stderr(), "can't open " + c.shown + "\n") << c.path;
        // The failure carries the raw path; only the printed line is escaped.
        EXPECT_EQ(failure->file, c.path) << c.path;
        EXPECT_EQ(failure->reason, c.reason) << c.path;
    }
    EXPECT_TRUE(fs::is_directory(directory_ / "folder"));
}

TEST_F(JpegWriter, ReadOnlyFileIsNotReplaced) {
    ReportCapture capture;
    const fs::path path = directory_ / "locked.jpg";
    std::ofstream(path) << "keep me";
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Root passes this check despite the mode bits, and the open would then succeed.
    if (access(path.c_str(), W_OK) == 0) {
        GTEST_SKIP() << "running with rights that write read-only files (root)";
    }
    const std::vector<uint8_t> pixels = gradient(4, 4);
    const std::optional<Failure> failure = write_JPEG_file(pixels.data(), path.c_str(), 100, 4, 4);
    EXPECT_EQ(capture.take_stderr(), "can't open " + path.string() + "\n");
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->reason, "Permission denied");
    EXPECT_EQ(failure->error, EACCES);
    std::ifstream in(path);
    std::string content;
    std::getline(in, content);
    EXPECT_EQ(content, "keep me");
}

TEST_F(JpegWriter, SizesTheLibraryRefusesFailWithoutAFile) {
    ReportCapture capture;
    struct Case {
        int width, height;
        const char *message;
    };
    // As an unsigned libjpeg dimension, -5 becomes a huge number, so it meets the same limit of
    // 65500 as 100000 does.
    const Case cases[] = {{0, 5, "Empty JPEG image"},
                          {5, 0, "Empty JPEG image"},
                          {-5, 5, "Maximum supported image dimension"},
                          {1, 100000, "Maximum supported image dimension"}};
    // Large enough for the biggest case, 1 x 100000 pixels of three bytes.
    const std::vector<uint8_t> pixels(3 * 100000, 77);
    for (const Case &c : cases) {
        const fs::path path = directory_ / "refused.jpg";
        const std::optional<Failure> failure =
            write_JPEG_file(pixels.data(), path.c_str(), 100, c.width, c.height);
        ASSERT_TRUE(failure) << c.width << "x" << c.height;
        // The library's text is the reason, not a raw line of its own.
        EXPECT_EQ(capture.take_stderr(), "");
        EXPECT_NE(failure->reason.find(c.message), std::string::npos) << failure->reason;
        // Zero marks a reason that came from the library and not from a system call.
        EXPECT_EQ(failure->error, 0) << failure->reason;
        EXPECT_FALSE(fs::exists(path)) << c.width << "x" << c.height;
    }
    // The program goes on, and the next file is fine.
    const fs::path path = directory_ / "after.jpg";
    ASSERT_EQ(write_JPEG_file(pixels.data(), path.c_str(), 100, 10, 10), std::nullopt);
    EXPECT_TRUE(decode(path).ok);
}

TEST_F(JpegWriter, FullDiskRemovesThePartialFile) {
    ReportCapture capture;
    // A file size limit makes writes fail as a full disk would.
    std::mt19937 random(1);
    // Random bytes hardly compress, so 270000 of them at quality 100 go far past the 8192-byte
    // limit set below.
    std::vector<uint8_t> noise(300 * 300 * 3);
    for (uint8_t &b : noise) {
        b = static_cast<uint8_t>(random());
    }
    const fs::path path = directory_ / "full.jpg";
    rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Only the soft limit drops. The hard limit stays, so the process may raise the soft one again
    // afterwards.
    small.rlim_cur = 8192;
    // The signal's default action would end the process; when it is ignored, the write fails with
    // EFBIG instead. This has to come before the limit is lowered.
    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::optional<Failure> result =
        write_JPEG_file(noise.data(), path.c_str(), 100, 300, 300);
    const std::string message = capture.take_stderr();
    // Limit and signal handler are put back before the assertions, since a failed ASSERT returns
    // at once and would leave both in force for later tests.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    ASSERT_TRUE(result);
    // The library's own text only asks "out of disk space?": the reason
    // given is the system's, here the file size limit's.
    EXPECT_EQ(message, "");
    EXPECT_EQ(result->reason, "File too large");
    EXPECT_EQ(result->error, EFBIG);
    EXPECT_FALSE(fs::exists(path));
}
