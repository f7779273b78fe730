// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures' order: by name as listed, by date taken oldest or newest
// first with equal dates by name, the date from EXIF or the file's time,
// and a run whose pages and picture links follow that order.
#include "gallery/plan/picture_order.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "codecs/common/exif_block.h"
#include "gallery/run/generate.h"
#include "gallery_test_support.h"
#include "settings/gallery_settings.h"

namespace fs = std::filesystem;
using gallery_test::make_list;
using gallery_test::read_text;
using gallery_test::run_generate;
using gallery_test::ScratchDir;
using gallery_test::write_fake_picture;

namespace {

// The names in the order picture_order gives for `dates` (one a name).
std::vector<std::string> ordered(PictureOrder order, const std::vector<std::string> &names,
                                 const std::vector<std::string> &dates) {
    std::vector<std::string> out;
    for (const size_t position :
         picture_order(order, names, [&](size_t at) { return dates.at(at); })) {
        out.push_back(names[position]);
    }
    return out;
}

// Sets the modification time of `path` to `seconds` since the epoch.
void set_modified(const std::string &path, std::time_t seconds) {
    const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// A 4 x 4 PNG whose eXIf chunk holds `taken` as DateTimeOriginal; none
// when `taken` is empty.
void write_png_taken(const std::string &path, const std::string &taken) {
    ExifBlockBuilder block;
    block.add_text(EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_ORIGINAL, taken);
    std::vector<uint8_t> exif = block.bytes();
    std::FILE *file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        FAIL() << "libpng failed";
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, 4, 4, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!taken.empty()) {
        png_set_eXIf_1(png, info, static_cast<png_uint_32>(exif.size()), exif.data());
    }
    png_write_info(png, info);
    std::vector<png_byte> row(4 * 3, 0x80);
    for (int y = 0; y < 4; ++y) {
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

// The first letter of each picture's name in the cells of the index page
// at `path`, in the page's order.
std::string cell_initials(const std::string &path) {
    const std::string index = read_text(path);
    std::string initials;
    for (size_t at = index.find("href=\"pic/"); at != std::string::npos;
         at = index.find("href=\"pic/", at + 1)) {
        initials += index[at + 10];
    }
    return initials;
}

}  // namespace

TEST(PictureOrder, DatesSortWithEqualDatesByNameAndUndatedLast) {
    // As listed (name order), with two pairs of equal dates and one file
    // without any date.
    const std::vector<std::string> names = {"a2", "a10", "B", "c", "d"};
    const std::vector<std::string> dates = {"2020-05-01 10:00:00", "2019-01-01 00:00:00", "",
                                            "2020-05-01 10:00:00", "2019-01-01 00:00:00"};
    struct Case {
        PictureOrder order;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {PictureOrder::kName, {"a2", "a10", "B", "c", "d"}},
        {PictureOrder::kDate, {"a10", "d", "a2", "c", "B"}},
        {PictureOrder::kDateNewest, {"a2", "c", "a10", "d", "B"}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ordered(c.order, names, dates), c.expected) << "order " << choice_number(c.order);
    }
}

TEST(PictureOrder, EqualDatesFollowTheNameOrderNotTheGivenOne) {
    // Numbers by value and letters in either case, as the listing sorts;
    // names that are equal keep the order they came in.
    const std::vector<std::string> names = {"img10", "IMG9", "b", "b", "a"};
    const std::vector<std::string> same(names.size(), "2021-01-01 00:00:00");
    EXPECT_EQ(ordered(PictureOrder::kDate, names, same),
              (std::vector<std::string>{"a", "b", "b", "IMG9", "img10"}));
    EXPECT_EQ(ordered(PictureOrder::kDateNewest, names, same),
              (std::vector<std::string>{"a", "b", "b", "IMG9", "img10"}));
    // By name the list stays as given: it is the caller's listing.
    EXPECT_EQ(ordered(PictureOrder::kName, names, same), names);
}

TEST(PictureOrder, TheDateTakenBeatsTheFileTimeWhichIsLocal) {
    const ScratchDir dir;
    const std::string withExif = dir / "taken.png";
    write_png_taken(withExif, "2001:02:03 04:05:06");
    set_modified(withExif, 1'600'000'000);
    EXPECT_EQ(date_taken_key(withExif), "2001-02-03 04:05:06");

    const std::string plain = dir / "plain.png";
    write_fake_picture(plain, 4, 4);
    const std::time_t when = 1'500'000'000;
    set_modified(plain, when);
    std::tm local{};
    ASSERT_NE(::localtime_r(&when, &local), nullptr);
    char expected[32];
    std::strftime(expected, sizeof expected, "%Y-%m-%d %H:%M:%S", &local);
    EXPECT_EQ(date_taken_key(plain), expected);

    EXPECT_EQ(date_taken_key(dir / "missing.png"), "");
}

TEST(PictureOrder, ARunPlacesCellsAndPageLinksInDateOrder) {
    const ScratchDir dir;
    fs::create_directory(dir / "src");
    fs::create_directory(dir / "dst");
    // By name a, b, c, d; by time c, a = d (a tie), b.
    const std::vector<std::pair<std::string, std::time_t>> pictures = {
        {"a", 2000}, {"b", 3000}, {"c", 1000}, {"d", 2000}};
    std::vector<std::string> names;
    for (const auto &[name, seconds] : pictures) {
        write_fake_picture(dir / "src/" + name, 20, 20);
        set_modified(dir / "src/" + name, seconds);
        names.push_back(name);
    }
    struct Case {
        PictureOrder order;
        std::string cells;
    };
    const Case cases[] = {
        {PictureOrder::kName, "abcd"},
        {PictureOrder::kDate, "cadb"},
        {PictureOrder::kDateNewest, "badc"},
    };
    for (const Case &c : cases) {
        fs::remove_all(dir / "dst");
        fs::create_directory(dir / "dst");
        GallerySettings settings;
        settings.tSrcName = dir / "src";
        settings.tDstName = dir / "dst";
        settings.pictureOrder = c.order;
        FileList list = make_list(settings, names);
        const auto report = run_generate(settings, list);
        ASSERT_EQ(report.error, nullptr);
        EXPECT_EQ(cell_initials(dir / "dst/index.html"), c.cells)
            << "order " << choice_number(c.order);
        // The picture pages lead through the same order.
        const std::string first = read_text(dir / "dst/pic/" + c.cells.substr(0, 1) + ".html");
        EXPECT_NE(first.find("href=\"" + c.cells.substr(1, 1) + ".html\""), std::string::npos)
            << first;
    }
}

// An update sorts a picture whose file is unchanged by the EXIF date its
// record kept, without reading the picture for it, and a changed one by
// its own date. The record's date is altered by hand here to tell the two
// apart: the orders below follow it while the file stands as it was.
TEST(PictureOrder, AnUpdateSortsUnchangedPicturesByTheDatesItsRecordKept) {
    const ScratchDir dir;
    fs::create_directory(dir / "src");
    fs::create_directory(dir / "dst");
    write_png_taken(dir / "src/a.png", "2024:01:03 00:00:00");
    write_png_taken(dir / "src/b.png", "2024:01:01 00:00:00");
    write_png_taken(dir / "src/c.png", "");
    set_modified(dir / "src/c.png", 1000);  // no date taken: 1970, the oldest
    GallerySettings settings;
    settings.tSrcName = dir / "src";
    settings.tDstName = dir / "dst";
    settings.pictureOrder = PictureOrder::kDate;
    settings.update = true;
    const auto cells = [&] {
        FileList list = make_list(settings, {"a.png", "b.png", "c.png"});
        // The real pipeline: the pictures are PNG files with EXIF.
        GenerationState state;
        state.pages = compute_pages(list.filesInDir, settings.picsColumns, settings.tColumnsOnPage);
        Generate(settings, list, state);
        EXPECT_EQ(state.errorString, nullptr);
        return cell_initials(dir / "dst/index.html");
    };
    EXPECT_EQ(cells(), "cba");
    const std::string record = dir / "dst/.tessarine-manifest";
    std::string text = read_text(record);
    const std::string kept = " 2024-01-03%2000:00:00\n";
    const size_t at = text.find(kept);
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, kept.size(), " 1960-01-01%2000:00:00\n");
    {
        std::FILE *file = std::fopen(record.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }
    EXPECT_EQ(cells(), "acb") << "a by the kept date, not read again";
    // A changed file is read for its date; the unchanged one keeps its own.
    write_png_taken(dir / "src/b.png", "1950:01:01 00:00:00");
    EXPECT_EQ(cells(), "bac");
    // A run that does not update reads every date: a's own is 2024.
    settings.update = false;
    EXPECT_EQ(cells(), "bca");
}
