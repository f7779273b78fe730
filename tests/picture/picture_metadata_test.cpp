// SPDX-License-Identifier: GPL-3.0-or-later
// Reading picture metadata: the EXIF block, the RGB colour profile and the
// orientation of each container, from fixtures made here and from the
// shared picture suites; broken, cut, gray and CMYK blocks give nothing.
#include "codecs/picture_metadata.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "codecs/common/exif_block.h"
#include "codecs/common/icc_profile.h"
#include "codecs/picture_facts.h"
#include "metadata_fixtures.h"
#include "pixels/decode_limits.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSuites = TESSARINE_TESTIMAGES;

// The tests also pass empty input through here, so the reader may get a null pointer with size 0
// and has to answer with empty metadata rather than read through it.
PictureMetadata metadata_of(const Bytes &file) {
    return read_picture_metadata_from_memory(file.data(), file.size());
}

// A small EXIF block with a camera and an orientation, in libexif's order.
Bytes camera_exif(uint16_t orientation) {
    ExifBlockBuilder block;
    block.add_text(EXIF_IFD_0, EXIF_TAG_MAKE, "Fixture");
    block.add_text(EXIF_IFD_0, EXIF_TAG_MODEL, "Maker 1");
    block.add_short(EXIF_IFD_0, EXIF_TAG_ORIENTATION, orientation);
    return block.bytes();
}

TEST(IccProfileCheck, TakesWholeRgbProfilesOnly) {
    const Bytes rgb = icc_profile("RGB ", 400);
    EXPECT_TRUE(is_rgb_icc_profile(rgb.data(), rgb.size()));
    struct Case {
        const char *what;
        Bytes profile;
    };
    // The first four bytes hold the profile's size, high byte first: 400 is 0x0190, and taking one
    // from byte 3 makes it 0x018F, 399, while the buffer keeps its 400 bytes.
    Bytes short_size = rgb;
    short_size[3] = static_cast<uint8_t>(short_size[3] - 1);  // header says 399
    Bytes no_signature = rgb;
    no_signature[36] = 'x';
    Bytes too_many_tags = rgb;
    // The tag count fills bytes 128 to 131 and the table starts at 132, so 40 entries would end at
    // 132 + 480 = 612.
    too_many_tags[131] = 40;  // 40 tags of 12 bytes do not fit in 400
    Bytes tag_outside = rgb;
    // The first table entry has its signature at 132, its data offset at 136 and its size at 140,
    // so byte 143 is the low byte of that size.
    tag_outside[143] = static_cast<uint8_t>(tag_outside[143] + 1);  // one byte past the end
    // The last case ends one byte before the four-byte tag count is complete, so a check that read
    // the count without looking at the length would run past the buffer.
    const Case cases[] = {
        {"gray", icc_profile("GRAY", 400)},
        {"cmyk", icc_profile("CMYK", 400)},
        {"cut short", Bytes(rgb.begin(), rgb.end() - 1)},
        {"size field disagrees", short_size},
        {"no acsp", no_signature},
        {"tag table beyond the end", too_many_tags},
        {"tag data beyond the end", tag_outside},
        {"header only", Bytes(rgb.begin(), rgb.begin() + 131)},
    };
    for (const Case &c : cases) {
        EXPECT_FALSE(is_rgb_icc_profile(c.profile.data(), c.profile.size())) << c.what;
    }
}

TEST(JpegMetadata, TakesExifOrientationAndProfileSplitOverMarkers) {
    const Bytes exif = camera_exif(6);
    // A marker holds at most 65533 bytes after its length field, and 14 of them go to the ICC
    // chunk header; 150000 / 65519 is about 2.3, hence three.
    const Bytes profile = icc_profile("RGB ", 150000);  // three markers at least
    std::vector<JpegMarker> markers = {exif_marker(exif)};
    for (const JpegMarker &chunk : icc_markers(profile, 3)) {
        markers.push_back(chunk);
    }
    const PictureMetadata metadata = metadata_of(jpeg_with_markers(markers));
    // The marker carries "Exif\0\0" before the TIFF data; equality with the bare block shows that
    // the reader strips this prefix.
    EXPECT_EQ(metadata.exif, exif);
    EXPECT_EQ(metadata.orientation, 6);
    EXPECT_EQ(metadata.iccProfile, profile);
}

TEST(JpegMetadata, ReassemblesChunksByTheirNumbersNotTheirOrder) {
    const Bytes profile = icc_profile("RGB ", 3000);
    std::vector<JpegMarker> chunks = icc_markers(profile, 4);
    // The two swaps turn the order 1, 2, 3, 4 into 4, 3, 2, 1, so joining the chunks as they stand
    // in the file would give the wrong bytes.
    std::swap(chunks[0], chunks[3]);
    std::swap(chunks[1], chunks[2]);
    EXPECT_EQ(metadata_of(jpeg_with_markers(chunks)).iccProfile, profile);
}

TEST(JpegMetadata, DropsProfilesWhoseChunksDoNotHoldTogether) {
    const Bytes profile = icc_profile("RGB ", 3000);
    // Each payload opens with the 12 bytes "ICC_PROFILE\0", then the chunk's number, counted from
    // 1, at index 12 and the total at index 13; the edits below change one of these two or remove
    // a chunk.
    const std::vector<JpegMarker> whole = icc_markers(profile, 3);
    std::vector<JpegMarker> missing = whole;
    missing.erase(missing.begin() + 1);
    std::vector<JpegMarker> doubled = whole;
    doubled[2].payload[12] = 2;  // two chunks numbered 2, none 3
    std::vector<JpegMarker> counts = whole;
    counts[1].payload[13] = 4;
    std::vector<JpegMarker> zero = whole;
    zero[0].payload[12] = 0;
    // These two sets of chunks are complete, so it is the colour space that drops them.
    std::vector<JpegMarker> gray = icc_markers(icc_profile("GRAY", 3000), 3);
    std::vector<JpegMarker> cmyk = icc_markers(icc_profile("CMYK", 3000), 1);
    struct Case {
        const char *what;
        std::vector<JpegMarker> markers;
    };
    const Case cases[] = {
        {"a chunk missing", missing}, {"a number twice", doubled}, {"counts disagree", counts},
        {"a chunk numbered 0", zero}, {"a gray profile", gray},    {"a CMYK profile", cmyk},
    };
    for (const Case &c : cases) {
        EXPECT_TRUE(metadata_of(jpeg_with_markers(c.markers)).iccProfile.empty()) << c.what;
    }
}

TEST(JpegMetadata, TakesTheFirstExifBlockAndTheFirstOrientationThatTurns) {
    // An XMP block and an upright EXIF block come first; the decoder turns
    // the picture by the first EXIF orientation other than 1.
    const char xmp[] = "http://ns.adobe.com/xap/1.0/";
    // XMP shares the marker APP1 with EXIF, so only the text at the start of the payload tells
    // them apart. sizeof counts the closing zero byte, which belongs to the XMP identifier.
    const JpegMarker xmp_marker{1, Bytes(xmp, xmp + sizeof xmp)};
    const Bytes upright = camera_exif(1);
    const PictureMetadata metadata = metadata_of(
        jpeg_with_markers({xmp_marker, exif_marker(upright), exif_marker(camera_exif(8))}));
    // The two fields come from different markers here: the block kept is the first, which says 1,
    // while the orientation is the 8 of the second. Code using both must not expect them to agree.
    EXPECT_EQ(metadata.exif, upright);
    EXPECT_EQ(metadata.orientation, 8);
}

TEST(JpegMetadata, BrokenOrCutFilesGiveWhatWasWholeAndNeverFail) {
    const Bytes exif = camera_exif(3);
    const Bytes profile = icc_profile("RGB ", 5000);
    std::vector<JpegMarker> markers = {exif_marker(exif)};
    for (const JpegMarker &chunk : icc_markers(profile, 2)) {
        markers.push_back(chunk);
    }
    const Bytes file = jpeg_with_markers(markers);
    // Cut inside the second ICC chunk: the EXIF block is whole, the
    // profile is not and is dropped.
    const size_t cut = file.size() - 2000;
    const PictureMetadata cut_file = metadata_of(Bytes(file.begin(), file.begin() + cut));
    EXPECT_EQ(cut_file.exif, exif);
    EXPECT_EQ(cut_file.orientation, 3);
    EXPECT_TRUE(cut_file.iccProfile.empty());
    // Every shorter prefix reads without failing.
    for (size_t length = 0; length < file.size(); length += 97) {
        const PictureMetadata part = metadata_of(Bytes(file.begin(), file.begin() + length));
        // A long enough prefix may already hold the last ICC chunk whole, so the full profile is
        // allowed too; a part of it never is.
        EXPECT_TRUE(part.iccProfile.empty() || part.iccProfile == profile) << length;
    }
    // An EXIF marker whose TIFF header is garbage gives no block.
    const JpegMarker garbage{1, {'E', 'x', 'i', 'f', 0, 0, 'X', 'X', 1, 2, 3, 4, 5, 6}};
    // TIFF data starts with II or MM for its byte order; XX is neither, so nothing after it can be
    // read.
    const PictureMetadata garbled = metadata_of(jpeg_with_markers({garbage}));
    EXPECT_TRUE(garbled.exif.empty());
    // Without a usable block the orientation falls back to 1, upright, and not to 0, which is no
    // EXIF orientation.
    EXPECT_EQ(garbled.orientation, 1);
}

TEST(PngMetadata, TakesTheProfileAndTheExifChunk) {
    const Bytes exif = camera_exif(6);
    const Bytes profile = icc_profile("RGB ", 2000);
    const PictureMetadata metadata = metadata_of(png_with_metadata(profile, exif));
    EXPECT_EQ(metadata.iccProfile, profile);
    EXPECT_EQ(metadata.exif, exif);
    // The loader shows PNG pixels as stored: no turn is reported.
    EXPECT_EQ(metadata.orientation, 1);
    EXPECT_TRUE(metadata_of(png_with_metadata({}, {})).exif.empty());
}

TEST(PngMetadata, DropsProfilesThatDoNotFitThePixels) {
    // libpng refuses a gray profile in an RGB file, and we a broken one.
    EXPECT_TRUE(metadata_of(png_with_metadata(icc_profile("GRAY", 2000), {})).iccProfile.empty());
    Bytes broken = icc_profile("RGB ", 2000);
    // Byte 36 is the first of the signature acsp. The colour space still says RGB, so the profile
    // fails by its own structure and not by a mismatch with the pixels.
    broken[36] = 0;
    EXPECT_TRUE(metadata_of(png_with_metadata(broken, {})).iccProfile.empty());
}

TEST(WebpMetadata, TakesTheChunksTheFlagsAnnounce) {
    const Bytes exif = camera_exif(6);
    const Bytes profile = icc_profile("RGB ", 1001);  // odd: the chunk is padded
    const PictureMetadata metadata = metadata_of(webp_with_metadata(profile, exif));
    // RIFF chunks start at even offsets and the size field leaves out the padding: the profile
    // must come back with 1001 bytes, though the next chunk begins 1002 bytes after its data
    // starts.
    EXPECT_EQ(metadata.iccProfile, profile);
    EXPECT_EQ(metadata.exif, exif);
    EXPECT_EQ(metadata.orientation, 1);
    // Chunks the VP8X flags do not announce are not the file's metadata.
    const PictureMetadata unflagged = metadata_of(webp_with_metadata(profile, exif, false));
    EXPECT_TRUE(unflagged.iccProfile.empty());
    EXPECT_TRUE(unflagged.exif.empty());
    // Many writers put "Exif\0\0" before the block; it is dropped.
    const Bytes prefixed = exif_marker(exif).payload;
    EXPECT_EQ(metadata_of(webp_with_metadata({}, prefixed)).exif, exif);
}

TEST(WebpMetadata, CutFilesNeverFail) {
    const Bytes file = webp_with_metadata(icc_profile("RGB ", 600), camera_exif(1));
    for (size_t length = 0; length < file.size(); length += 13) {
        // The sizes in the RIFF and chunk headers still state the full lengths after a cut, so the
        // reader must hold them against the bytes it was given.
        const PictureMetadata part = metadata_of(Bytes(file.begin(), file.begin() + length));
        EXPECT_TRUE(part.iccProfile.empty() || part.iccProfile.size() == 600) << length;
    }
}

TEST(TiffMetadata, TakesOrientationProfileAndCameraTags) {
    const Bytes profile = icc_profile("RGB ", 700);
    const PictureMetadata metadata =
        metadata_of(tiff_with_metadata(profile, "Fixture", "Maker 2", "2024:02:29 13:14:15", 8));
    EXPECT_EQ(metadata.orientation, 8);
    EXPECT_EQ(metadata.iccProfile, profile);
    // picture_facts sees nothing but the metadata, so the TIFF's make, model and date tags must
    // have been carried over into it.
    const PictureFacts facts = picture_facts(metadata);
    EXPECT_EQ(facts.camera, "Fixture Maker 2");
    EXPECT_EQ(facts.dateTaken, "2024-02-29 13:14:15");
    const PictureMetadata gray =
        metadata_of(tiff_with_metadata(icc_profile("GRAY", 700), "A", "B", "", 1));
    EXPECT_TRUE(gray.iccProfile.empty());
}

TEST(TiffMetadata, TakesTheFactsOfItsExifDirectory) {
    const PictureMetadata metadata = metadata_of(
        tiff_with_exif_directory("NIKON CORPORATION", "NIKON D850", "2023:06:07 08:09:10",
                                 1.0 / 500, 5.6, 64, 105, "105mm f/2.8 MACRO"));
    const PictureFacts facts = picture_facts(metadata);
    // The make is NIKON CORPORATION and the model already starts with NIKON, so the model stands
    // alone; Fixture and Maker 2 above share no word and are joined.
    EXPECT_EQ(facts.camera, "NIKON D850");
    EXPECT_EQ(facts.dateTaken, "2023-06-07 08:09:10");
    EXPECT_EQ(facts.lens, "105mm f/2.8 MACRO");
    EXPECT_EQ(facts.exposure, "1/500 s, f/5.6, ISO 64, 105 mm");
}

TEST(PictureMetadata, FilesWithoutMetadataOrNotPicturesGiveNothing) {
    const Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0};
    const Bytes text = {'h', 'e', 'l', 'l', 'o'};
    for (const Bytes &file : {gif, text, Bytes{}}) {
        const PictureMetadata metadata = metadata_of(file);
        EXPECT_TRUE(metadata.exif.empty());
        EXPECT_TRUE(metadata.iccProfile.empty());
        EXPECT_EQ(metadata.orientation, 1);
    }
    EXPECT_TRUE(read_picture_metadata("/nonexistent/picture.jpg").exif.empty());
    // This device never reports an end, so a reader that took it for a file and read until the end
    // would not return.
    EXPECT_TRUE(read_picture_metadata("/dev/zero").exif.empty());
}

TEST(PictureMetadata, BlocksBeyondTheirBoundsAreLeftOut) {
    // Whole, well-formed blocks, each just over its bound.
    const Bytes big_profile = icc_profile("RGB ", kMaxIccProfileBytes + 1);
    // The added 1 rounds up and keeps the average chunk under 65000 bytes, inside what a marker
    // holds: 130001 bytes would give 2 + 1 = 3 chunks.
    const size_t chunks = big_profile.size() / 65000 + 1;
    EXPECT_TRUE(metadata_of(jpeg_with_markers(icc_markers(big_profile, static_cast<int>(chunks))))
                    .iccProfile.empty());
    EXPECT_TRUE(metadata_of(webp_with_metadata(big_profile, {})).iccProfile.empty());
    Bytes big_exif = camera_exif(1);
    // The appended zeros leave the TIFF structure at the front as it was, so only the length can
    // be the reason to leave the block out.
    big_exif.resize(kMaxExifBytes + 1);
    EXPECT_TRUE(metadata_of(png_with_metadata({}, big_exif)).exif.empty());
    EXPECT_TRUE(metadata_of(webp_with_metadata({}, big_exif)).exif.empty());
    // At the bound they are kept.
    const Bytes bound_profile = icc_profile("RGB ", kMaxIccProfileBytes);
    EXPECT_EQ(metadata_of(webp_with_metadata(bound_profile, {})).iccProfile.size(),
              kMaxIccProfileBytes);
    big_exif.resize(kMaxExifBytes);
    EXPECT_EQ(metadata_of(png_with_metadata({}, big_exif)).exif.size(), kMaxExifBytes);
}

TEST(PictureMetadata, ReadsAFileByItsPath) {
    const fs::path path = fs::temp_directory_path() / "tessarine-metadata-path.jpg";
    const Bytes exif = camera_exif(5);
    const Bytes file = jpeg_with_markers({exif_marker(exif)});
    // The stream is a temporary that closes at the end of this statement, so the bytes have
    // reached the file before it is read below.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char *>(file.data()),
               static_cast<std::streamsize>(file.size()));
    const PictureMetadata metadata = read_picture_metadata(path.string());
    EXPECT_EQ(metadata.exif, exif);
    EXPECT_EQ(metadata.orientation, 5);
    // Read from an open descriptor, whose offset the reading leaves alone.
    const int descriptor = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(descriptor, 0);
    // An offset other than 0 catches two mistakes: reading from the current position would miss
    // the JPEG start marker, and rewinding would leave the offset changed.
    ASSERT_EQ(::lseek(descriptor, 7, SEEK_SET), 7);
    EXPECT_EQ(read_open_picture_metadata(descriptor, "open.jpg").exif, exif);
    // This call also shows that the descriptor is still open; closing it stays with the caller.
    EXPECT_EQ(::lseek(descriptor, 0, SEEK_CUR), 7);
    ::close(descriptor);
    fs::remove(path);
    // A descriptor of no regular file gives nothing.
    const int folder = ::open(fs::temp_directory_path().c_str(), O_RDONLY | O_DIRECTORY);
    EXPECT_TRUE(read_open_picture_metadata(folder, "folder").exif.empty());
    ::close(folder);
}

// Files of the shared suites: what each holds, as their notes say.
struct SuiteCase {
    const char *path;
    bool exif;
    size_t iccBytes;  // 0: no profile kept
    int orientation;
    const char *camera;  // null: not checked
};

// The AVIF row expects the same 596 profile bytes and the same camera as the
// paris_exif_xmp_icc.jpg row, so the container must make no difference to either.
const SuiteCase kSuiteCases[] = {
    {"exif-orientation-examples/Landscape_0.jpg", true, 0, 1, nullptr},
    {"exif-orientation-examples/Landscape_6.jpg", true, 0, 6, nullptr},
    {"exif-orientation-examples/Portrait_8.jpg", true, 0, 8, nullptr},
    {"libavif-test-data/paris_exif_orientation_5.jpg", true, 0, 5, nullptr},
    {"libavif-test-data/paris_exif_xmp_icc.jpg", true, 596, 1, "Google Pixel 4a"},
    {"libavif-test-data/apple_gainmap_old.jpg", true, 536, 1, "Apple iPhone 13 mini"},
    {"libavif-test-data/paris_icc_exif_xmp.avif", true, 596, 1, "Google Pixel 4a"},
    {"jpeg-decoder-tests/reftest/images/mozilla/jpg-srgb-icc.jpg", false, 3048, 1, nullptr},
    {"jpeg-decoder-tests/icc/icc_missing_chunk.jpeg", false, 0, 1, nullptr},
    {"jpeg-decoder-tests/icc/icc_chunk_double_seq_no.jpeg", false, 0, 1, nullptr},
    {"jpeg-decoder-tests/icc/icc_chunk_count_mismatch.jpeg", false, 0, 1, nullptr},
    {"jpeg-decoder-tests/icc/icc_chunk_seq_no_0.jpeg", false, 0, 1, nullptr},
    {"image-png-extra/bugfixes/F-exif-chunk-early.png", true, 672, 1, nullptr},
    {"image-png-extra/bugfixes/issue#1825.png", false, 0, 1, nullptr},
    {"libjpeg-turbo-testimages/monkey16.png", false, 3024, 1, nullptr},
    {"pngsuite/exif2c08.png", true, 0, 1, nullptr},
    {"libpng-testpngs/crashers/huge_eXIf_chunk.png", false, 0, 1, nullptr},
    {"libpng-testpngs/crashers/huge_iCCP_chunk.png", false, 0, 1, nullptr},
    {"libtiff-test-images/custom_dir_EXIF_GPS.tiff", true, 0, 1, nullptr},
};

TEST(PictureMetadata, SuiteFilesHoldWhatTheirNotesSay) {
    if (!fs::exists(kSuites)) {
        GTEST_SKIP() << "picture suites not found at " << kSuites << ": suite cases skipped";
    }
    for (const SuiteCase &c : kSuiteCases) {
        const fs::path path = kSuites / c.path;
        // Absent suites skip the test, but a single absent file in present suites is a failure;
        // the loop goes on so that the other rows are still checked.
        if (!fs::exists(path)) {
            ADD_FAILURE() << c.path << " is missing from the suites";
            continue;
        }
        const PictureMetadata metadata = read_picture_metadata(path.string());
        EXPECT_EQ(!metadata.exif.empty(), c.exif) << c.path;
        EXPECT_EQ(metadata.iccProfile.size(), c.iccBytes) << c.path;
        EXPECT_EQ(metadata.orientation, c.orientation) << c.path;
        if (c.camera != nullptr) {
            EXPECT_EQ(picture_facts(metadata).camera, c.camera) << c.path;
        }
    }
}

TEST(PictureMetadata, CmykProfileOfTheSuitesIsDroppedAndRgbOneKept) {
    const fs::path cmyk = kSuites / "libjpeg-turbo-testimages/test1.icc";
    const fs::path rgb = kSuites / "libjpeg-turbo-testimages/test3.icc";
    if (!fs::exists(cmyk) || !fs::exists(rgb)) {
        GTEST_SKIP() << "the suites' ICC profiles are not at " << cmyk.parent_path();
    }
    const auto bytes_of = [](const fs::path &path) {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    };
    // The CMYK profile is large: it takes several markers.
    const Bytes cmyk_profile = bytes_of(cmyk);
    const Bytes rgb_profile = bytes_of(rgb);
    EXPECT_TRUE(metadata_of(jpeg_with_markers(icc_markers(
                                cmyk_profile, static_cast<int>(cmyk_profile.size() / 60000 + 1))))
                    .iccProfile.empty());
    // One marker suffices only for a profile of up to 65519 bytes. Keeping this one shows that the
    // CMYK profile is not lost through the way the markers are made.
    EXPECT_EQ(metadata_of(jpeg_with_markers(icc_markers(rgb_profile, 1))).iccProfile, rgb_profile);
}

}  // namespace
