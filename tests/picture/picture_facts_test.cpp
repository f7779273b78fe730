// SPDX-License-Identifier: GPL-3.0-or-later
// Picture facts from EXIF blocks: each fact's text from the fields that
// hold it, the rules for absent, blank and out-of-range fields, and broken
// blocks that give no facts.
#include "codecs/picture_facts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codecs/common/exif_block.h"
#include "metadata_fixtures.h"

namespace {

// Sets nothing but the EXIF block, so each fact a test sees comes from that block or from a
// default.
PictureFacts facts_of(const Bytes &exif) {
    PictureMetadata metadata;
    metadata.exif = exif;
    return picture_facts(metadata);
}

TEST(PictureFacts, ReadsEveryFactOfALittleEndianBlock) {
    ExifBlockBuilder block;
    block.add_text(EXIF_IFD_0, EXIF_TAG_MAKE, "Canon");
    block.add_text(EXIF_IFD_0, EXIF_TAG_MODEL, "Canon EOS 5D Mark IV");
    // This date differs from the original below in every part, so a mix-up would show.
    block.add_text(EXIF_IFD_0, EXIF_TAG_DATE_TIME, "2021:01:01 00:00:01");
    block.add_text(EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_ORIGINAL, "2020:07:14 18:05:59");
    block.add_text(EXIF_IFD_EXIF, EXIF_TAG_LENS_MODEL, "EF24-70mm f/2.8L II USM");
    block.add_rational(EXIF_IFD_EXIF, EXIF_TAG_EXPOSURE_TIME, 1.0 / 125);
    block.add_rational(EXIF_IFD_EXIF, EXIF_TAG_FNUMBER, 2.8);
    block.add_short(EXIF_IFD_EXIF, EXIF_TAG_ISO_SPEED_RATINGS, 100);
    block.add_rational(EXIF_IFD_EXIF, EXIF_TAG_FOCAL_LENGTH, 35);
    const PictureFacts facts = facts_of(block.bytes());
    EXPECT_EQ(facts.dateTaken, "2020-07-14 18:05:59");  // the original, not the file's date
    // The model already starts with the make, so the make is not put in front.
    EXPECT_EQ(facts.camera, "Canon EOS 5D Mark IV");
    EXPECT_EQ(facts.lens, "EF24-70mm f/2.8L II USM");
    EXPECT_EQ(facts.exposure, "1/125 s, f/2.8, ISO 100, 35 mm");
    EXPECT_FALSE(facts.empty());
}

// The hand-made entries give values exactly as stored; the counts 6 and 9 include the NUL. The
// EXIF entries are not in tag order, as 0x920A stands before 0x8827.
TEST(PictureFacts, ReadsABigEndianBlockAndItsRawRationals) {
    // Values as cameras write them: 10/1250 s, 80/10, a zero denominator.
    const Bytes exif =
        big_endian_exif({{0x010F, 2, 6, be_ascii("SONY ")}, {0x0110, 2, 9, be_ascii("ILCE-7M3")}},
                        {{0x829A, 5, 1, be_rational(10, 1250)},
                         {0x829D, 5, 1, be_rational(80, 10)},
                         {0x920A, 5, 1, be_rational(50, 0)},
                         {0x8827, 3, 1, be_short(6400)}});
    const PictureFacts facts = facts_of(exif);
    EXPECT_EQ(facts.camera, "SONY ILCE-7M3");
    // 10/1250 reduces to 1/125 and 80/10 to 8, while the focal length 50/0 leaves no part at all.
    EXPECT_EQ(facts.exposure, "1/125 s, f/8, ISO 6400");
    EXPECT_EQ(facts.dateTaken, "");
}

TEST(PictureFacts, CameraNamesTheMakeOnce) {
    struct Case {
        const char *make;
        const char *model;
        const char *camera;
    };
    // The model stands alone when it already carries the make: whatever the letter case, without a
    // space after it, or with just the first word of "NIKON CORPORATION". Otherwise the two are
    // joined, and runs of blanks and tabs become one space.
    const Case cases[] = {
        {"Canon", "Canon PowerShot G7", "Canon PowerShot G7"},
        {"NIKON CORPORATION", "NIKON D750", "NIKON D750"},
        {"Apple", "iPhone 12", "Apple iPhone 12"},
        {"samsung", "SAMSUNG SM-G991B", "SAMSUNG SM-G991B"},
        {"OLYMPUS", "OLYMPUSE-M5", "OLYMPUSE-M5"},
        {"FUJIFILM", "X100V", "FUJIFILM X100V"},
        {"", "Only Model", "Only Model"},
        {"Only Make", "", "Only Make"},
        {"  Padded\tMake  ", " Model\n", "Padded Make Model"},
    };
    for (const Case &c : cases) {
        ExifBlockBuilder block;
        block.add_text(EXIF_IFD_0, EXIF_TAG_MAKE, c.make);
        block.add_text(EXIF_IFD_0, EXIF_TAG_MODEL, c.model);
        EXPECT_EQ(facts_of(block.bytes()).camera, c.camera) << c.make << " / " << c.model;
    }
}

TEST(PictureFacts, DatesAreTakenOnlyWhenTheyAreDates) {
    struct Case {
        const char *original;  // null: absent
        const char *file_date;
        const char *taken;
        const char *original_only;  // date_time_original: never the file date
    };
    // Second 60 is accepted as a leap second, but month 13 and hour 24 are not. A blank original
    // falls back to the file's date, and dashes pass as well as colons.
    const Case cases[] = {
        {"2019:12:31 23:59:60", nullptr, "2019-12-31 23:59:60", "2019-12-31 23:59:60"},
        {nullptr, "2018:03:04 05:06:07", "2018-03-04 05:06:07", ""},
        {"    :  :     :  :  ", "2018:03:04 05:06:07", "2018-03-04 05:06:07", ""},
        {"0000:00:00 00:00:00", nullptr, "", ""},
        {"2019:13:01 10:00:00", nullptr, "", ""},
        {"2019:12:31 24:00:00", nullptr, "", ""},
        {"yesterday", nullptr, "", ""},
        {"2019-12-31 08:00:00", nullptr, "2019-12-31 08:00:00", "2019-12-31 08:00:00"},
    };
    for (const Case &c : cases) {
        ExifBlockBuilder block;
        if (c.original != nullptr) {
            block.add_text(EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_ORIGINAL, c.original);
        }
        if (c.file_date != nullptr) {
            block.add_text(EXIF_IFD_0, EXIF_TAG_DATE_TIME, c.file_date);
        }
        EXPECT_EQ(facts_of(block.bytes()).dateTaken, c.taken)
            << (c.original != nullptr ? c.original : "(none)");
        PictureMetadata metadata;
        metadata.exif = block.bytes();
        // The same block goes to date_time_original, which must give an empty text in rows two and
        // three, where facts_of takes the file's date.
        EXPECT_EQ(date_time_original(metadata), c.original_only)
            << (c.original != nullptr ? c.original : "(none)");
    }
}

TEST(PictureFacts, ExposurePartsReadAsPhotographersWriteThem) {
    struct Case {
        double seconds, aperture, focal;  // 0: absent
        uint16_t iso;
        const char *exposure;
    };
    // 1.0 / 3 is expected as a fraction and 0.3 as a decimal, since 1 / 0.3 is not near a whole
    // number. 4.25 is expected as 4.2.
    const Case cases[] = {
        {1.0 / 4000, 1.4, 50, 200, "1/4000 s, f/1.4, ISO 200, 50 mm"},
        {1.0 / 3, 0, 0, 0, "1/3 s"},
        {0.3, 0, 0, 0, "0.3 s"},
        {2, 11, 0, 0, "2 s, f/11"},
        {1.5, 0, 4.25, 0, "1.5 s, 4.2 mm"},
        {0, 0, 0, 3200, "ISO 3200"},
        {0, 0, 0, 0, ""},
    };
    for (const Case &c : cases) {
        ExifBlockBuilder block;
        // The make keeps a readable text in each block, even in the row where the exposure is
        // empty.
        block.add_text(EXIF_IFD_0, EXIF_TAG_MAKE, "M");
        // A zero here is written as a zero value that must count as absent; the ISO field alone is
        // really left out.
        block.add_rational(EXIF_IFD_EXIF, EXIF_TAG_EXPOSURE_TIME, c.seconds);
        block.add_rational(EXIF_IFD_EXIF, EXIF_TAG_FNUMBER, c.aperture);
        block.add_rational(EXIF_IFD_EXIF, EXIF_TAG_FOCAL_LENGTH, c.focal);
        if (c.iso != 0) {
            block.add_short(EXIF_IFD_EXIF, EXIF_TAG_ISO_SPEED_RATINGS, c.iso);
        }
        EXPECT_EQ(facts_of(block.bytes()).exposure, c.exposure) << c.exposure;
    }
}

TEST(PictureFacts, HostileTextsAreCleanedAndCut) {
    ExifBlockBuilder block;
    // The escape byte, and the CR and LF together, each become one space; the DEL at the end
    // vanishes, and the printable "[31m" stays.
    block.add_text(EXIF_IFD_0, EXIF_TAG_MODEL, "Cam\x1b[31m\r\nera\x7f");
    // A lens name of 300 bytes, the cut falling inside a two-byte letter.
    std::string lens(95, 'x');
    // Texts are cut at 96 bytes, as the last check shows. Byte 96 is the first half of a letter,
    // so the cut moves back to 95 and leaves valid UTF-8.
    for (int i = 0; i < 100; ++i) {
        lens += "\xC3\xA9";
    }
    block.add_text(EXIF_IFD_EXIF, EXIF_TAG_LENS_MODEL, lens);
    const PictureFacts facts = facts_of(block.bytes());
    EXPECT_EQ(facts.camera, "Cam [31m era");
    EXPECT_EQ(facts.lens, std::string(95, 'x'));
    // A long make and model together are cut as one fact.
    ExifBlockBuilder long_names;
    // Joined they are 401 bytes. Cutting each name first would let the model's b's through.
    long_names.add_text(EXIF_IFD_0, EXIF_TAG_MAKE, std::string(200, 'A'));
    long_names.add_text(EXIF_IFD_0, EXIF_TAG_MODEL, std::string(200, 'b'));
    EXPECT_EQ(facts_of(long_names.bytes()).camera, std::string(96, 'A'));
}

TEST(PictureFacts, MissingOrBrokenBlocksGiveNoFacts) {
    ExifBlockBuilder block;
    block.add_text(EXIF_IFD_0, EXIF_TAG_MAKE, "Canon");
    block.add_text(EXIF_IFD_0, EXIF_TAG_MODEL, "EOS");
    const Bytes whole = block.bytes();
    // Shows that the undamaged block gives facts; otherwise the empty results below would prove
    // nothing.
    ASSERT_FALSE(facts_of(whole).empty());
    Bytes wild_offset = whole;
    wild_offset[4] = 0xF0;  // IFD0 far beyond the end
    // The count claims 0x7FFFFFFF bytes of text where the value has six.
    Bytes wild_count = big_endian_exif({{0x010F, 2, 0x7FFFFFFF, be_ascii("Canon")}}, {});
    const std::vector<Bytes> broken = {
        {},
        {'M', 'M', 0, 42},
        wild_offset,
        wild_count,
        Bytes(whole.begin(), whole.begin() + whole.size() / 2),
        Bytes(5000, 0xFF),
    };
    for (const Bytes &exif : broken) {
        EXPECT_TRUE(facts_of(exif).empty()) << exif.size() << " bytes";
    }
}

}  // namespace
