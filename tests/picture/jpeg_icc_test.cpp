// SPDX-License-Identifier: GPL-3.0-or-later
// The JPEG writer's colour profile: embedded whole (over as many markers
// as it needs) and read back by libjpeg and by the metadata reader; no
// profile leaves the output as it was.
#include "codecs/jpeg/jpeg_writer.h"

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <unistd.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "codecs/picture_metadata.h"
#include "metadata_fixtures.h"

namespace fs = std::filesystem;

namespace {

struct ReadErrors {
    jpeg_error_mgr standard;
    std::jmp_buf recovery;
};

void read_failed(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ReadErrors *>(info->err)->recovery, 1);
}

// The profile libjpeg itself reassembles from the file's APP2 markers;
// false when the file cannot be read. Only C objects live in this frame.
bool libjpeg_profile(const char *path, Bytes *profile) {
    FILE *file = std::fopen(path, "rb");
    if (file == nullptr) {
        return false;
    }
    jpeg_decompress_struct info;
    ReadErrors errors;
    info.err = jpeg_std_error(&errors.standard);
    errors.standard.error_exit = read_failed;
    if (setjmp(errors.recovery) != 0) {
        jpeg_destroy_decompress(&info);
        std::fclose(file);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_save_markers(&info, JPEG_APP0 + 2, 0xFFFF);
    jpeg_read_header(&info, TRUE);
    JOCTET *data = nullptr;
    unsigned int length = 0;
    if (jpeg_read_icc_profile(&info, &data, &length)) {
        profile->assign(data, data + length);
        std::free(data);  // libjpeg hands it over from the C heap
    }
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    return true;
}

Bytes file_bytes(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

class JpegIcc : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("tessarine-jpeg-icc-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        for (int i = 0; i < width_ * height_ * 3; ++i) {
            pixels_.push_back(static_cast<uint8_t>(i * 13));
        }
    }
    void TearDown() override { fs::remove_all(folder_); }
    std::string at(const char *name) const { return (folder_ / name).string(); }

    fs::path folder_;
    const int width_ = 40;
    const int height_ = 30;
    std::vector<uint8_t> pixels_;
};

TEST_F(JpegIcc, ProfileRoundTripsWholeThroughEveryMarkerItTakes) {
    // The smallest profile, exactly one marker's worth, and three markers.
    for (size_t size : {size_t{160}, size_t{65519}, size_t{150000}}) {
        const Bytes profile = icc_profile("RGB ", size);
        const std::string path = at("with.jpg");
        ASSERT_EQ(write_JPEG_file(pixels_.data(), path.c_str(), 85, width_, height_, profile),
                  std::nullopt);
        Bytes read_back;
        ASSERT_TRUE(libjpeg_profile(path.c_str(), &read_back));
        EXPECT_EQ(read_back, profile) << size;
        EXPECT_EQ(read_picture_metadata(path).iccProfile, profile) << size;
    }
}

TEST_F(JpegIcc, NoProfileWritesTheSameBytesAsBefore) {
    const std::string plain = at("plain.jpg");
    const std::string empty = at("empty.jpg");
    const std::string with = at("with.jpg");
    ASSERT_EQ(write_JPEG_file(pixels_.data(), plain.c_str(), 90, width_, height_), std::nullopt);
    ASSERT_EQ(write_JPEG_file(pixels_.data(), empty.c_str(), 90, width_, height_, Bytes{}),
              std::nullopt);
    ASSERT_EQ(write_JPEG_file(pixels_.data(), with.c_str(), 90, width_, height_,
                              icc_profile("RGB ", 500)),
              std::nullopt);
    EXPECT_EQ(file_bytes(plain), file_bytes(empty));
    Bytes none;
    ASSERT_TRUE(libjpeg_profile(plain.c_str(), &none));
    EXPECT_TRUE(none.empty());
    // The profile adds its marker and nothing else: the pixels are the same.
    const Bytes with_bytes = file_bytes(with);
    EXPECT_EQ(with_bytes.size(), file_bytes(plain).size() + 500 + 18);
}

TEST_F(JpegIcc, TheStreamWriterEmbedsTheProfileToo) {
    const Bytes profile = icc_profile("RGB ", 2000);
    const std::string path = at("stream.jpg");
    FILE *file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(write_JPEG_file(pixels_.data(), file, "stream.jpg", 75, width_, height_, profile),
              std::nullopt);
    std::fclose(file);
    EXPECT_EQ(read_picture_metadata(path).iccProfile, profile);
}

}  // namespace
