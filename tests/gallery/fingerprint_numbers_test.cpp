// SPDX-License-Identifier: GPL-3.0-or-later
// The update record's fingerprint writes each cycle setting as the number
// of its label, the number records of earlier runs hold.
#include <gtest/gtest.h>

#include <string>

#include "gallery/update_session.h"

namespace {

bool holds(const std::string &text, const std::string &part) {
    return text.find(part) != std::string::npos;
}

TEST(OutputFingerprint, EachChoiceAsTheNumberOfItsLabel) {
    const struct {
        ThumbnailScale thumbnail;
        PictureFiles files;
        PictureScale picture;
        ResizeFilter filter;
        PageStyle style;
        const char *thumbnailPart, *picturePart, *filterPart, *stylePart;
    } cases[] = {
        {ThumbnailScale::kPixels, PictureFiles::kReencoded, PictureScale::kNone, ResizeFilter::kBox,
         PageStyle::kClassic, "thumbnail 0 ", "picture 0 0 ", "filter 0;", "style 0 "},
        {ThumbnailScale::kPercent, PictureFiles::kAsLoaded, PictureScale::kPixels,
         ResizeFilter::kBilinear, PageStyle::kModern, "thumbnail 1 ", "picture 1 1 ", "filter 1;",
         "style 1 "},
        {ThumbnailScale::kSameWidth, PictureFiles::kReencoded, PictureScale::kPercent,
         ResizeFilter::kBicubic, PageStyle::kClassic, "thumbnail 2 ", "picture 0 2 ", "filter 2;",
         "style 0 "},
        {ThumbnailScale::kSameHeight, PictureFiles::kReencoded, PictureScale::kSameWidth,
         ResizeFilter::kCatmul, PageStyle::kClassic, "thumbnail 3 ", "picture 0 3 ", "filter 3;",
         "style 0 "},
        {ThumbnailScale::kPixels, PictureFiles::kReencoded, PictureScale::kSameHeight,
         ResizeFilter::kLanczos, PageStyle::kClassic, "thumbnail 0 ", "picture 0 4 ", "filter 4;",
         "style 0 "},
        {ThumbnailScale::kPixels, PictureFiles::kAsLoaded, PictureScale::kNone,
         ResizeFilter::kSpline, PageStyle::kModern, "thumbnail 0 ", "picture 1 0 ", "filter 5;",
         "style 1 "},
        {ThumbnailScale::kPixels, PictureFiles::kAsLoaded, PictureScale::kNone,
         ResizeFilter::kBlackMan, PageStyle::kModern, "thumbnail 0 ", "picture 1 0 ", "filter 6;",
         "style 1 "},
    };
    for (const auto &c : cases) {
        GallerySettings settings;
        settings.tScaleprv = c.thumbnail;
        settings.tJpeg = c.files;
        settings.tScale = c.picture;
        settings.scaleMode = c.filter;
        settings.pageStyle = c.style;
        const std::string fingerprint = output_fingerprint(settings);
        EXPECT_TRUE(holds(fingerprint, c.thumbnailPart)) << fingerprint;
        EXPECT_TRUE(holds(fingerprint, c.picturePart)) << fingerprint;
        EXPECT_TRUE(holds(fingerprint, c.filterPart)) << fingerprint;
        EXPECT_TRUE(holds(fingerprint, c.stylePart)) << fingerprint;
    }
}

}  // namespace
