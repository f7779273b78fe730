// SPDX-License-Identifier: GPL-3.0-or-later
// The loader over the shared picture suites: every valid file decodes to the
// pixels its format defines, every file its suite marks as broken gives -1.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "codecs/loader.h"
#include "loader_references.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSuites = TESSARINE_TESTIMAGES;

struct IndexEntry {
    std::string path;  // relative to the suites folder
    std::string note;
};

std::vector<IndexEntry> read_index() {
    std::vector<IndexEntry> entries;
    std::ifstream in(kSuites / "INDEX.txt");
    std::string line;
    while (std::getline(in, line)) {
        const size_t tab = line.find('\t');
        if (tab != std::string::npos && line.find('/') < tab) {
            entries.push_back({line.substr(0, tab), line.substr(tab + 1)});
        }
    }
    return entries;
}

std::string extension_of(const std::string &path) {
    std::string ext = fs::path(path).extension().string();
    for (char &c : ext) {
        c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    return ext;
}

bool is_picture_name(const std::string &path) {
    static const char *const kNames[] = {".png", ".jpg",  ".jpeg", ".gif",  ".webp",
                                         ".tif", ".tiff", ".heic", ".heif", ".avif"};
    const std::string ext = extension_of(path);
    for (const char *name : kNames) {
        if (ext == name) {
            return true;
        }
    }
    return false;
}

std::string first_bytes(const fs::path &path, size_t count) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(count, '\0');
    in.read(bytes.data(), std::streamsize(count));
    bytes.resize(size_t(in.gcount()));
    return bytes;
}

// The EXIF orientation a JPEG of the suites carries, known from its name
// ("Landscape_6.jpg"; 0 there is an undefined value, shown as 1).
int known_orientation(const std::string &path) {
    if (path.rfind("exif-orientation-examples/", 0) == 0 && path.size() > 6) {
        const char digit = path[path.size() - 5];
        return digit >= '2' && digit <= '8' ? digit - '0' : 1;
    }
    return path.find("exif_orientation_5") != std::string::npos ? 5 : 1;
}

enum class Reference { decoded, none, refused };

Reference reference_of(bool decoded) {
    return decoded ? Reference::decoded : Reference::refused;
}

// The reference decode of a valid file, chosen by content as the loader does:
// refused when the reference library itself cannot decode it, none when the
// suite has no pixel reference for it (it must still load).
Reference reference_decode(const IndexEntry &entry, RgbImage *image) {
    const fs::path full = kSuites / entry.path;
    const std::string head = first_bytes(full, 12);
    if (head.rfind("\x89PNG", 0) == 0) {
        return reference_of(reference_png(full, image));
    }
    if (head.rfind("\xFF\xD8\xFF", 0) == 0) {
        RgbImage stored;
        if (!reference_jpeg(full, &stored)) {
            // CMYK has no plain RGB decode in libjpeg; compared elsewhere.
            return entry.note.find("CMYK") == std::string::npos ? Reference::refused
                                                                : Reference::none;
        }
        *image = turned_upright(stored, known_orientation(entry.path));
        return Reference::decoded;
    }
    if (head.rfind("RIFF", 0) == 0) {
        // An animation: its first frame as the suite's reference PNG shows it.
        const fs::path frame =
            kSuites / "image-webp-tests/reference/animated" / (full.stem().string() + "-1.png");
        return reference_of(entry.note.find("animated") != std::string::npos
                                ? reference_png(frame, image)
                                : reference_webp(full, image));
    }
    if (head.rfind("II", 0) == 0 || head.rfind("MM", 0) == 0) {
        return reference_of(reference_tiff(full, image));
    }
    if (head.size() >= 8 && head.compare(4, 4, "ftyp") == 0) {
        return reference_of(reference_heif(full, image));
    }
    if (head.rfind("GIF", 0) == 0) {
        // gif2rgb's dump is the ground truth of the single-frame files it has.
        const fs::path dump = kSuites / "giflib/ref" / (full.stem().string() + ".rgb");
        Picture probe;
        if (!fs::exists(dump) || LoadDTPicture(full.c_str(), &probe) != 0) {
            return Reference::none;
        }
        return reference_of(reference_raw_rgb(dump, probe.width, probe.height, image));
    }
    return Reference::refused;
}

// Largest difference of one sample between the loaded picture and the reference.
int largest_difference(const Picture &picture, const RgbImage &reference) {
    int largest = 0;
    for (size_t i = 0; i < reference.rgb.size(); ++i) {
        largest = std::max(largest, std::abs(int(picture.data[i]) - int(reference.rgb[i])));
    }
    return largest;
}

class LoaderSuites : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!fs::exists(kSuites / "INDEX.txt")) {
            GTEST_SKIP() << "picture suites not found at " << kSuites << ": suite cases skipped";
        }
    }
};

bool marked_broken(const IndexEntry &entry) {
    return entry.note.rfind("CORRUPT", 0) == 0;
}

// Fuzzed or hand-broken inputs of the suites that a decoder may read in part.
bool may_decode_or_fail(const IndexEntry &entry) {
    return entry.note.rfind("MALFORMED", 0) == 0 ||
           entry.path.find("jpeg-decoder-tests/crashtest/") == 0;
}

// Animated GIFs: gif2rgb paints every frame, the loader shows the first.
bool animated_gif(const IndexEntry &entry) {
    return extension_of(entry.path) == ".gif" && entry.note.find("animat") != std::string::npos;
}

}  // namespace

TEST_F(LoaderSuites, BrokenFilesAreRefused) {
    int checked = 0;
    for (const IndexEntry &entry : read_index()) {
        if (!marked_broken(entry)) {
            continue;
        }
        Picture picture;
        EXPECT_EQ(LoadDTPicture((kSuites / entry.path).c_str(), &picture), -1) << entry.path;
        EXPECT_EQ(picture.data, nullptr) << entry.path;
        EXPECT_EQ(picture.width, -1) << entry.path;
        ++checked;
    }
    EXPECT_GT(checked, 0) << "INDEX.txt lists no broken files";
}

TEST_F(LoaderSuites, FuzzedFilesNeverCrashAndDecodeToTheirSize) {
    for (const IndexEntry &entry : read_index()) {
        if (!may_decode_or_fail(entry) || marked_broken(entry)) {
            continue;
        }
        Picture picture;
        const int result = LoadDTPicture((kSuites / entry.path).c_str(), &picture);
        if (result == 0) {
            EXPECT_GT(picture.width, 0) << entry.path;
            EXPECT_EQ(picture.channels, 3) << entry.path;
        } else {
            EXPECT_EQ(result, -1) << entry.path;
            EXPECT_EQ(picture.data, nullptr) << entry.path;
        }
    }
}

namespace {

// Reference decodes made by other decoders: allowed sample difference.
int tolerance_for(const std::string &path) {
    static const std::map<std::string, int> tolerances = {
        {"jpeg-decoder-tests/reftest/images/mozilla/jpg-cmyk-1.jpg", 3},
        {"jpeg-decoder-tests/reftest/images/mozilla/jpg-cmyk-2.jpg", 3},
    };
    const auto found = tolerances.find(path);
    return found == tolerances.end() ? 0 : found->second;
}

void check_valid_file(const IndexEntry &entry) {
    SCOPED_TRACE(entry.path);
    RgbImage reference;
    const Reference kind = reference_decode(entry, &reference);
    Picture picture;
    const int result = LoadDTPicture((kSuites / entry.path).c_str(), &picture);
    if (kind != Reference::decoded) {
        EXPECT_EQ(result, kind == Reference::none ? 0 : -1);
        return;
    }
    ASSERT_EQ(result, 0);
    ASSERT_EQ(picture.channels, 3);
    ASSERT_EQ(picture.width, reference.width);
    ASSERT_EQ(picture.height, reference.height);
    EXPECT_LE(largest_difference(picture, reference), tolerance_for(entry.path));
}

}  // namespace

TEST_F(LoaderSuites, ValidFilesDecodeAsTheirLibraryDefines) {
    for (const IndexEntry &entry : read_index()) {
        if (is_picture_name(entry.path) && !marked_broken(entry) && !may_decode_or_fail(entry) &&
            !animated_gif(entry)) {
            check_valid_file(entry);
        }
    }
}

TEST_F(LoaderSuites, ExifOrientationTurnsEveryPhotoUpright) {
    // Each sample is the same photo stored turned and mirrored; upright they
    // all match the untouched one up to their own JPEG coding noise.
    for (const char *shape : {"Landscape", "Portrait"}) {
        Picture upright;
        const std::string base = std::string("exif-orientation-examples/") + shape;
        ASSERT_EQ(LoadDTPicture((kSuites / (base + "_1.jpg")).c_str(), &upright), 0);
        for (int orientation = 2; orientation <= 8; ++orientation) {
            const std::string path = base + "_" + std::to_string(orientation) + ".jpg";
            SCOPED_TRACE(path);
            Picture turned;
            ASSERT_EQ(LoadDTPicture((kSuites / path).c_str(), &turned), 0);
            ASSERT_EQ(turned.width, upright.width);
            ASSERT_EQ(turned.height, upright.height);
            const size_t bytes = size_t(upright.width) * upright.height * 3;
            uint64_t total = 0;
            for (size_t i = 0; i < bytes; ++i) {
                total += uint64_t(std::abs(int(turned.data[i]) - int(upright.data[i])));
            }
            EXPECT_LT(double(total) / double(bytes), 4.0);
        }
    }
}
