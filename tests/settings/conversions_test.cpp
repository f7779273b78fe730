// SPDX-License-Identifier: GPL-3.0-or-later
// Colour-component, hex-text and number conversions shared by the window and the CLI.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "settings/color_convert.h"
#include "settings/gadget_values.h"
#include "settings/number_text.h"

namespace {
// Checks the small conversions between stored colour components, 8-bit levels, hex text, typed
// numbers and the limits of input fields. Several of them lose or correct information, so the
// tests pin down the exact result for odd input as well as the plain round trips. The helper here
// marks the levels that do not survive the trip through a 32-bit component.
bool is_power_of_two(int b) {
    // Clearing the lowest set bit leaves 0 just for a power of two; the test for b > 0 is needed
    // because 0 would pass as well.
    return b > 0 && (b & (b - 1)) == 0;
}
}  // namespace

TEST(GetRgb, EveryLevelComesBackExceptThePowersOfTwo) {
    for (int b = 0; b < 256; ++b) {
        // Level 128 comes back as 127 and level 1 as 0, while 0 itself stays 0.
        const int expected = is_power_of_two(b) ? b - 1 : b;
        EXPECT_EQ(get_rgb(component_from_level(b)), expected) << "level " << b;
    }
    EXPECT_EQ(get_rgb(0x80808080u), 0x7F);
    EXPECT_EQ(get_rgb(0xFFFFFFFFu), 0xFF);
    EXPECT_EQ(get_rgb(0x7FFFFFFFu), 0x7F);  // a saturated "99999999999"
    EXPECT_EQ(get_rgb(0x00000001u), 0x00);
}

TEST(HexText, AdjusterToText) {
    EXPECT_EQ(color_hex_text(color_from_adjuster({0x0A0A0A0Au, 0xFFFFFFFFu, 0x00000000u})),
              "0aff00");
    EXPECT_EQ(color_hex_text({0x00, 0x83, 0xC1}), "0083c1");
    EXPECT_EQ(color_hex_text({0x100, -1, 7}), "00ff07");  // low 8 bits only
}

TEST(HexText, TextToColorByLength) {
    // The length decides the split. Three digits give one each, not doubled, so "fff" is 15, 15,
    // 15. Four give 2 + 1 + 1, five give 2 + 2 + 1, and from six on each component takes two, with
    // the rest ignored. A component's value ends at its first character that is not a hex digit:
    // "1z" is 1 and "g" is 0.
    const struct {
        std::string text;
        int red, green, blue;
    } cases[] = {
        {"0083c1", 0x00, 0x83, 0xC1},
        {"0083C1", 0x00, 0x83, 0xC1},
        {"fff", 15, 15, 15},
        {"abcd", 0xAB, 0xC, 0xD},
        {"abcde", 0xAB, 0xCD, 0xE},
        {"a1b2c3d4", 0xA1, 0xB2, 0xC3},
        {"g0a", 0, 0, 10},
        {"0g1z2x", 0, 1, 2},
    };
    for (const auto &c : cases) {
        const auto color = getColors(c.text);
        ASSERT_TRUE(color.has_value()) << c.text;
        EXPECT_EQ(color->red, c.red) << c.text;
        EXPECT_EQ(color->green, c.green) << c.text;
        EXPECT_EQ(color->blue, c.blue) << c.text;
    }
    EXPECT_FALSE(getColors("").has_value());
    EXPECT_FALSE(getColors("ab").has_value());
}

TEST(HexText, EveryLevelSurvivesTextAndBack) {
    for (int b = 0; b < 256; ++b) {
        // The three levels differ from one another for every b, so swapped components cannot go
        // unnoticed.
        const auto color = getColors(color_hex_text({b, 255 - b, b ^ 0x5A}));
        ASSERT_TRUE(color.has_value());
        EXPECT_EQ(color->red, b);
        EXPECT_EQ(color->green, 255 - b);
        EXPECT_EQ(color->blue, b ^ 0x5A);
    }
}

TEST(LeadingNumber, FormsAndLimits) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    // Leading white space and one sign are accepted, but a digit must follow the sign directly, so
    // "- 5" and "--5" give 0. Values beyond the 32-bit range stop at its ends instead of wrapping,
    // however many digits there are, and leading zeros do not count towards that limit.
    const struct {
        std::string text;
        int32_t expected;
    } cases[] = {
        {"007", 7},
        {"  -5x", -5},
        {"+12", 12},
        {"\t\n\v\f\r 3", 3},
        {"12\r", 12},
        {"1e5", 1},
        {"abc", 0},
        {"", 0},
        {"- 5", 0},
        {"--5", 0},
        {"2147483647", kMax},
        {"2147483648", kMax},
        {"99999999999", kMax},
        {"-2147483648", kMin},
        {"-2147483649", kMin},
        {"-99999999999", kMin},
        {std::string(5000, '9'), kMax},
        {"-" + std::string(5000, '9'), kMin},
        {"000000000000000000000042", 42},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(leading_number(c.text), c.expected) << "text \"" << c.text << "\"";
    }
}

TEST(Corrections, SizesAndColumns) {
    // Anything below 1 is replaced, by 10 for a size and by 1 for columns; large values are not
    // capped.
    EXPECT_EQ(correct_size(0), 10);
    EXPECT_EQ(correct_size(-5), 10);
    EXPECT_EQ(correct_size(1), 1);
    EXPECT_EQ(correct_size(std::numeric_limits<int32_t>::max()), 2147483647);
    EXPECT_EQ(correct_columns(0), 1);
    EXPECT_EQ(correct_columns(-3), 1);
    EXPECT_EQ(correct_columns(4), 4);
}

TEST(GadgetValues, ChoiceRangeAndCheckBox) {
    EXPECT_TRUE(is_valid_choice(0, kScaleModeChoices));
    // The valid numbers run from 0 to one less than the count of choices, so with seven scale
    // modes 6 is the last.
    EXPECT_TRUE(is_valid_choice(6, kScaleModeChoices));
    EXPECT_FALSE(is_valid_choice(7, kScaleModeChoices));
    EXPECT_FALSE(is_valid_choice(-1, kCommentChoices));
    EXPECT_FALSE(is_valid_choice(std::numeric_limits<int32_t>::min(), kPicturesChoices));
    EXPECT_TRUE(check_box_state(1));
    EXPECT_TRUE(check_box_state(-7));
    EXPECT_FALSE(check_box_state(0));
}

TEST(GadgetValues, FieldCutKeepsWholeCharacters) {
    EXPECT_EQ(cut_to_field_length("abcdef", 4), "abcd");
    EXPECT_EQ(cut_to_field_length("ab", 4), "ab");
    // "é" is two bytes, "€" three: one character each. "𝄞", four bytes and
    // outside the basic plane, takes two places, as in the window's fields,
    // and is left out whole when only one is free.
    const std::string mixed = "\xc3\xa9\xe2\x82\xac\xf0\x9d\x84\x9ez";
    EXPECT_EQ(cut_to_field_length(mixed, 3), "\xc3\xa9\xe2\x82\xac");
    EXPECT_EQ(cut_to_field_length(mixed, 4), "\xc3\xa9\xe2\x82\xac\xf0\x9d\x84\x9e");
    // The whole text needs 1 + 1 + 2 + 1 = 5 places, though it is ten bytes long.
    EXPECT_EQ(cut_to_field_length(mixed, 5), mixed);
    EXPECT_EQ(cut_to_field_length("\xc3\xa9\xe2\x82\xac", 1), "\xc3\xa9");
    std::string faces;
    for (int i = 0; i < 79; ++i) {
        faces += "\xf0\x9f\x98\x80";
    }
    // Each face takes two places and four bytes: 39 of them use 78 places, and a fortieth would
    // need 80, more than the field has.
    EXPECT_EQ(cut_to_field_length(faces, kTextFieldCapacity), faces.substr(0, 39 * 4));
    // Bytes that form no valid sequence count one each.
    EXPECT_EQ(cut_to_field_length("\xff\xc3x\xe2\x82", 3), "\xff\xc3x");
    // The first two bytes of an unfinished "€" are separate places, so the cut may fall between
    // them.
    EXPECT_EQ(cut_to_field_length("\xe2\x82", 1), "\xe2");
    EXPECT_EQ(cut_to_field_length(std::string(300, 'p'), kPathFieldCapacity).size(), 255u);
}
