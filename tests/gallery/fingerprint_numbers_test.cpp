// SPDX-License-Identifier: GPL-3.0-or-later
// The update record's fingerprint: every setting that shapes the made files
// moves it, one that shapes only the pages or the run does not, and each
// cycle setting is written as the number of its label, the number records
// of earlier runs hold.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>

#include "gallery/update/update_session.h"
#include "pixels/decode_limits.h"

namespace {

// The fingerprint's entries by name: "outputs 1; filter 0" gives
// {outputs: 1, filter: 0}.
std::map<std::string, std::string> entries_of(const std::string &fingerprint) {
    std::map<std::string, std::string> entries;
    size_t start = 0;
    // For "outputs 1; filter 0", 19 characters long, the first entry ends at 9 and the next starts
    // at 11. The second search finds no separator, so end becomes 19 and start 21, which ends the
    // loop. An empty text still runs once and gives one entry with an empty name.
    while (start <= fingerprint.size()) {
        size_t end = fingerprint.find("; ", start);
        end = end == std::string::npos ? fingerprint.size() : end;
        const std::string entry = fingerprint.substr(start, end - start);
        const size_t space = entry.find(' ');
        // Only the first space separates name from value, so a value may hold spaces itself. An
        // entry without a space is all name with an empty value, since substr(0, npos) takes the
        // whole text.
        entries[entry.substr(0, space)] = space == std::string::npos ? "" : entry.substr(space + 1);
        start = end + 2;
    }
    return entries;
}

// Puts the process-wide decode limit back when a case has changed it.
struct KeptDecodeLimit {
    // Read when the object is made, so it has to be constructed before anything changes the limit.
    uint64_t limit = decode_pixel_limit();
    ~KeptDecodeLimit() { set_decode_pixel_limit(limit); }
};

using Change = std::function<void(GallerySettings &)>;

// Works in two stages. First the names listed by output_settings() must equal the keys of the
// table below. Then each change is applied to fresh default settings, and the new fingerprint is
// compared entry by entry with that of the defaults.
TEST(OutputFingerprint, EverySettingThatShapesTheMadeFilesMovesIt) {
    // One change for each entry of output_settings(), away from the
    // defaults, so that a setting the fingerprint forgets fails here.
    const std::map<std::string, Change> changes = {
        {"limit", [](GallerySettings &) { set_decode_pixel_limit(1'000'000); }},
        {"thumbnail-scale", [](GallerySettings &s) { s.tScaleprv = ThumbnailScale::kSameWidth; }},
        {"thumbnail-width", [](GallerySettings &s) { s.tPreviewWidth = 51; }},
        {"thumbnail-height", [](GallerySettings &s) { s.tPreviewHeight = 49; }},
        {"fast-thumbnails", [](GallerySettings &s) { s.fastThumbnails = true; }},
        {"picture-files", [](GallerySettings &s) { s.tJpeg = PictureFiles::kReencoded; }},
        {"picture-scale", [](GallerySettings &s) { s.tScale = PictureScale::kPercent; }},
        {"picture-width", [](GallerySettings &s) { s.tWidth = 640; }},
        {"picture-height", [](GallerySettings &s) { s.tHeight = 480; }},
        {"filter", [](GallerySettings &s) { s.scaleMode = ResizeFilter::kLanczos; }},
        {"style", [](GallerySettings &s) { s.pageStyle = PageStyle::kModern; }},
        {"quality", [](GallerySettings &s) { s.jpegQuality = 85; }},
        {"modern-thumbnail-box", [](GallerySettings &s) { s.modernThumbnailBox = 200; }},
        {"modern-picture-box", [](GallerySettings &s) { s.modernPictureBox = 1024; }},
    };
    std::set<std::string> listed;
    for (const OutputSetting &setting : output_settings()) {
        // The insert reports false for a name already present. A duplicate has to be caught here
        // because the set would swallow it and the comparison below would still pass.
        EXPECT_TRUE(listed.insert(std::string(setting.name)).second)
            << setting.name << " is listed twice";
    }
    std::set<std::string> changed;
    for (const auto &[name, change] : changes) {
        changed.insert(name);
    }
    // Equality works both ways: a listed setting without a change fails, and so does a change
    // whose name is no longer listed.
    EXPECT_EQ(listed, changed) << "each listed setting needs its change here";

    // Besides supplying the value for the reset in the loop, this restores the limit when an
    // ASSERT leaves the test early, between a change and that reset.
    const KeptDecodeLimit kept;
    const GallerySettings defaults;
    const std::map<std::string, std::string> before = entries_of(output_fingerprint(defaults));
    for (const auto &[name, change] : changes) {
        SCOPED_TRACE(name);
        GallerySettings settings;
        change(settings);
        // Taken before the limit is put back, because the "limit" case changes process-wide state
        // and not the settings object.
        const std::map<std::string, std::string> after = entries_of(output_fingerprint(settings));
        // The map runs in name order, so "limit" comes before cases such as "modern-picture-box".
        // Without this reset their fingerprints would show a moved limit entry as well, and the
        // check for other entries would fail.
        set_decode_pixel_limit(kept.limit);
        // Stops here when the entry is missing, since at() on the next line would throw instead of
        // giving a readable failure.
        ASSERT_EQ(after.count(name), 1u);
        EXPECT_NE(after.at(name), before.at(name));
        // The change moves its own entry and no other.
        for (const auto &[other, value] : after) {
            if (other != name) {
                EXPECT_EQ(value, before.at(other)) << other;
            }
        }
    }
}

// Compares whole fingerprints as text rather than single entries, so a difference anywhere in the
// string fails the case.
TEST(OutputFingerprint, SettingsThatShapeOnlyThePagesOrTheRunLeaveItAlone) {
    // Pages are written again on every run, and the files' names are in
    // the record of their own.
    const struct {
        // Serves only as the label in the failure message; one case may change several settings at
        // once.
        const char *setting;
        Change change;
    } cases[] = {
        {"title", [](GallerySettings &s) { s.tSiteTitle = "Holidays"; }},
        {"columns and rows",
         [](GallerySettings &s) {
             s.picsColumns = 3;
             s.tColumnsOnPage = 2;
         }},
        {"titles under thumbnails",
         [](GallerySettings &s) { s.tPictures = ThumbnailTitles::kWithTitles; }},
        {"page texts",
         [](GallerySettings &s) {
             s.tCommPage = PictureText::kComment;
             s.tCommSubpage = PictureText::kFilenameAndComment;
         }},
        {"menu", [](GallerySettings &s) { s.tPageMenu = PageMenu::kBoth; }},
        {"colours",
         [](GallerySettings &s) {
             s.col1 = {1, 2, 3};
         }},
        {"order", [](GallerySettings &s) { s.pictureOrder = PictureOrder::kDateNewest; }},
        {"sub-folders",
         [](GallerySettings &s) {
             s.includeSubfolders = true;
             s.followLinks = true;
         }},
        {"update", [](GallerySettings &s) { s.update = true; }},
        {"folders and names",
         [](GallerySettings &s) {
             s.tSrcName = "/photos";
             s.tDstName = "/web";
             s.tHtmlName = "start.html";
             s.tPictureDir = "big";
             s.tPreviewDir = "small";
         }},
    };
    const std::string before = output_fingerprint(GallerySettings{});
    for (const auto &c : cases) {
        // Each case starts from the defaults again, so a failure points at that case alone and not
        // at a change left over from an earlier one.
        GallerySettings settings;
        c.change(settings);
        EXPECT_EQ(output_fingerprint(settings), before) << c.setting;
    }
}

TEST(OutputFingerprint, OpensWithTheOutputsRevisionAndTheLibraries) {
    const std::string fingerprint = output_fingerprint(GallerySettings{});
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test. The text that follows "libraries " is not checked.
    EXPECT_EQ(fingerprint.rfind("outputs " + std::to_string(kOutputsRevision) + "; libraries ", 0),
              0u)
        << fingerprint;
}

// The expected numbers are written out as text instead of being cast from the enums, so reordering
// an enum fails here. The same label can have different numbers in two settings: kPixels is 0 for
// thumbnails but 1 for pictures, where kNone comes first, and kSameHeight is likewise 3 and 4. The
// filters need the most rows, 0 to 6; the shorter columns repeat values.
TEST(OutputFingerprint, EachChoiceAsTheNumberOfItsLabel) {
    const struct {
        ThumbnailScale thumbnail;
        PictureFiles files;
        PictureScale picture;
        ResizeFilter filter;
        PageStyle style;
        // The expected texts stand in the same order as the five enum fields above, and the rows
        // rely on that order because they are initialised by position.
        const char *thumbnailScale, *pictureFiles, *pictureScale, *filterKind, *styleNumber;
    } cases[] = {
        {ThumbnailScale::kPixels, PictureFiles::kReencoded, PictureScale::kNone, ResizeFilter::kBox,
         PageStyle::kClassic, "0", "0", "0", "0", "0"},
        {ThumbnailScale::kPercent, PictureFiles::kAsLoaded, PictureScale::kPixels,
         ResizeFilter::kBilinear, PageStyle::kModern, "1", "1", "1", "1", "1"},
        {ThumbnailScale::kSameWidth, PictureFiles::kReencoded, PictureScale::kPercent,
         ResizeFilter::kBicubic, PageStyle::kClassic, "2", "0", "2", "2", "0"},
        {ThumbnailScale::kSameHeight, PictureFiles::kReencoded, PictureScale::kSameWidth,
         ResizeFilter::kCatmul, PageStyle::kClassic, "3", "0", "3", "3", "0"},
        {ThumbnailScale::kPixels, PictureFiles::kReencoded, PictureScale::kSameHeight,
         ResizeFilter::kLanczos, PageStyle::kClassic, "0", "0", "4", "4", "0"},
        {ThumbnailScale::kPixels, PictureFiles::kAsLoaded, PictureScale::kNone,
         ResizeFilter::kSpline, PageStyle::kModern, "0", "1", "0", "5", "1"},
        {ThumbnailScale::kPixels, PictureFiles::kAsLoaded, PictureScale::kNone,
         ResizeFilter::kBlackMan, PageStyle::kModern, "0", "1", "0", "6", "1"},
    };
    for (const auto &c : cases) {
        GallerySettings settings;
        settings.tScaleprv = c.thumbnail;
        settings.tJpeg = c.files;
        settings.tScale = c.picture;
        settings.scaleMode = c.filter;
        settings.pageStyle = c.style;
        const std::string fingerprint = output_fingerprint(settings);
        // Looking the numbers up by entry name keeps the test independent of where each entry
        // stands in the fingerprint.
        const std::map<std::string, std::string> entries = entries_of(fingerprint);
        EXPECT_EQ(entries.at("thumbnail-scale"), c.thumbnailScale) << fingerprint;
        EXPECT_EQ(entries.at("picture-files"), c.pictureFiles) << fingerprint;
        EXPECT_EQ(entries.at("picture-scale"), c.pictureScale) << fingerprint;
        EXPECT_EQ(entries.at("filter"), c.filterKind) << fingerprint;
        EXPECT_EQ(entries.at("style"), c.styleNumber) << fingerprint;
    }
}

}  // namespace
