// SPDX-License-Identifier: GPL-3.0-or-later
// The interface text table: texts by name only, and a translation per name.
#include <gtest/gtest.h>

#include <type_traits>

#include "gallery/interface_texts.h"
#include "gallery/worker_message.h"

namespace {

// A bare number must not stand for a text anywhere a text is asked for.
static_assert(!std::is_convertible_v<int, Text>);
// The check above covers the type alone. These two cover the functions, and would fail to compile
// if a parameter were changed to a plain number.
static_assert(!std::is_invocable_v<decltype(&interface_text), int>);
static_assert(!std::is_invocable_v<decltype(&set_interface_text), int, const char *>);

// The names keep the string IDs the catalogs were made with.
static_assert(text_index(Text::kProject) == 0);
// Spot checks along the list: a name inserted or removed before one of these shifts its number and
// stops the build.
static_assert(text_index(Text::kSourceDirectory) == 10);
static_assert(text_index(Text::kChangeType) == 85);
static_assert(text_index(Text::kFastThumbnails) == 86);
static_assert(text_index(Text::kCannotSaveFile) == 87);
static_assert(text_index(Text::kOpenInBrowser) == 91);
static_assert(text_index(Text::kNameNotUtf8) == 92);
static_assert(text_index(Text::kJpegQuality) == 99);
static_assert(text_index(Text::kCannotStoreComment) == 103);
static_assert(text_index(Text::kIncludeSubfolders) == 108);
static_assert(text_index(Text::kFilesNotWritten) == 111);
// Ties the last name to the size of the table, so a text added after it must be entered here.
static_assert(text_index(Text::kFollowFolderLinks) == kAppStringCount - 1);

TEST(InterfaceTextTable, NamesGiveTheirEnglishText) {
    // The table is shared by the whole program, so a translation left by another test is cleared
    // first.
    reset_interface_texts();
    struct Case {
        Text text;
        const char *english;
    };
    const Case cases[] = {
        {Text::kProject, "Project"},
        {Text::kSourceDirectory, "\033cSource directory"},
        {Text::kCannotWriteDestination, "Cannot write desantion file!"},
        {Text::kNoSource, "There is no name in source directory!"},
        {Text::kSameHeight, "Same height with aspect"},
        {Text::kFastThumbnails, "Fast thumbnails"},
    };
    for (const Case &c : cases) {
        EXPECT_STREQ(interface_text(c.text), c.english) << text_index(c.text);
    }
}

TEST(InterfaceTextTable, ATranslationReplacesOnlyItsOwnTextUntilReset) {
    // Static because the table keeps the pointer itself, so the array must outlive its use there.
    static const char translated[] = "Erzeugen";
    set_interface_text(Text::kGenerate, translated);
    set_interface_text(Text::kJpeg, nullptr);
    // Compares addresses, not characters: the table must hand back the very pointer it was given.
    EXPECT_EQ(interface_text(Text::kGenerate), translated);
    EXPECT_STREQ(interface_text(Text::kJpeg), "JPEG") << "a null translation is ignored";
    EXPECT_STREQ(interface_text(Text::kOutputPage), "Output page");
    // Worker messages take their text from the same table, so they are translated too.
    EXPECT_STREQ(worker_message(Text::kGenerate, "a.jpg", "").text, translated);
    reset_interface_texts();
    EXPECT_STREQ(interface_text(Text::kGenerate), "Generate");
}

}  // namespace
