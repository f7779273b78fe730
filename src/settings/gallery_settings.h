// SPDX-License-Identifier: GPL-3.0-or-later
// The settings snapshot every generation reads.
#pragma once

#include <string>
#include <type_traits>

#include "scale/filters.h"

// Red, green and blue, each 0 to 255.
struct ColorTriple {
    int red = 0;
    int green = 0;
    int blue = 0;
};

// The cycle settings of GallerySettings, one type each, so that a number
// or another cycle's value in place of one does not compile. Each value is
// the index of its label in the cycle: the number the window's gadget, the
// project file, the command line and the update record use for it. The
// plain numbers stay at those edges and are turned into these types there
// (choice_number gives the number back).

// sgGallery: "Change type:", where the pictures come from.
enum class PictureSource : int {
    kDirlist = 0,      // "Dirlist": selected files of tSrcName
    kGalleryFile = 1,  // "ShowGirls gallery": a gallery file
};

// tScaleprv: how the thumbnail size is computed.
enum class ThumbnailScale : int {
    kPixels = 0,      // "In pixels"
    kPercent = 1,     // "In percents"
    kSameWidth = 2,   // "Same width with aspect"
    kSameHeight = 3,  // "Same height with aspect"
};

// tScale: how a re-encoded picture is sized.
enum class PictureScale : int {
    kNone = 0,        // "Save without scale(JPEG)"
    kPixels = 1,      // "Scale in pixels(JPEG)"
    kPercent = 2,     // "Scale in precent(JPEG)"
    kSameWidth = 3,   // "Same width with aspect"
    kSameHeight = 4,  // "Same height with aspect"
};

// tJpeg: the check box "Save all files as loaded".
enum class PictureFiles : int {
    kReencoded = 0,  // written as JPEG, sized by tScale
    kAsLoaded = 1,   // copied byte for byte
};

// tPictures: "Preview:", what goes under each thumbnail.
enum class ThumbnailTitles : int {
    kOnlyPictures = 0,  // "Only pictures"
    kWithTitles = 1,    // "Pictures with titles"
};

// tCommPage and tCommSubpage: the text under a picture.
enum class PictureText : int {
    kFilename = 0,            // "Only filename"
    kComment = 1,             // "Only comment"
    kFilenameAndComment = 2,  // "Filename and comment"
};

// tPageMenu: where the navigation rows go.
enum class PageMenu : int {
    kOnTop = 0,     // "On top"
    kOnBottom = 1,  // "On bottom"
    kBoth = 2,      // "Both"
};

// pageStyle: how the pages look. Classic pages are the specified HTML 4.01
// pages byte for byte; modern pages are HTML5 with a stylesheet, for
// today's browsers and phones.
enum class PageStyle : int {
    kClassic = 0,  // "Classic"
    kModern = 1,   // "Modern"
};

// pictureOrder: the order of each album's pictures. By name is the
// listing's order; by date is the date taken (the EXIF DateTimeOriginal,
// else the file's modification time), equal dates by name.
enum class PictureOrder : int {
    kName = 0,        // "By name"
    kDate = 1,        // "By date, oldest first"
    kDateNewest = 2,  // "By date, newest first"
};

// scaleMode: "Scale Mode", the resize filter, in the order of its labels
// (the resizer's own kind numbers).
enum class ResizeFilter : int {
    kBox = kFilterBox,            // "Box"
    kBilinear = kFilterBilinear,  // "Bilinear"
    kBicubic = kFilterBicubic,    // "Bicubic"
    kCatmul = kFilterCatmul,      // "Catmul"
    kLanczos = kFilterLanczos,    // "Lanczos"
    kSpline = kFilterSpline,      // "Spline"
    kBlackMan = kFilterBlackMan,  // "BlackMan"
};

// The number of a cycle setting's value: the index of its label.
template <typename Choice>
requires std::is_enum_v<Choice>
constexpr int choice_number(Choice choice) {
    return static_cast<int>(choice);
}

// The filter kind the resizer takes for `filter`.
constexpr int filter_kind(ResizeFilter filter) {
    return choice_number(filter);
}

// jpegQuality: the value that stands for "auto", which is 100 for classic
// pages (as specified) and 85 for modern ones.
inline constexpr int kAutoJpegQuality = 0;

// The boxes of the modern style: its thumbnails and web versions fit inside
// a square of this many pixels (the classic size fields keep their meaning).
inline constexpr int kDefaultModernThumbnailBox = 240;
inline constexpr int kDefaultModernPictureBox = 2048;
inline constexpr int kMinModernBox = 16;
inline constexpr int kMaxModernBox = 16384;

// Every value the generator reads, filled from the window (or the CLI)
// just before a run and left alone while the worker runs. Cycle settings
// have the types above.
struct GallerySettings {
    PictureSource sgGallery = PictureSource::kDirlist;
    int sgAlbumPos = 0;  // gallery source: 0 = all albums, n = n-th album
    std::string tSrcName;
    std::string tDstName;
    std::string tHtmlName = "index.html";
    std::string tPictureDir = "pic";
    std::string tPreviewDir = "prev";
    std::string tSiteTitle = "Tessarine Gallery";
    ThumbnailTitles tPictures = ThumbnailTitles::kOnlyPictures;
    ThumbnailScale tScaleprv = ThumbnailScale::kPixels;
    int tPreviewWidth = 50;
    int tPreviewHeight = 50;
    PictureFiles tJpeg = PictureFiles::kAsLoaded;
    PictureScale tScale = PictureScale::kNone;
    int tWidth = 50;
    int tHeight = 50;
    ResizeFilter scaleMode = ResizeFilter::kBox;
    // Thumbnails of copied JPEG pictures from a decode at 1/2, 1/4 or 1/8 of
    // the size (still at least twice the thumbnail; in modern style, twice
    // its largest output): much faster, slightly different pixels. A
    // preference of the window, not of project files.
    bool fastThumbnails = false;
    // Settings of the window's store and the command line, not of project
    // files: the page style, the modern style's two boxes, and the JPEG
    // quality of thumbnails and re-encoded pictures (1 to 100, or
    // kAutoJpegQuality).
    PageStyle pageStyle = PageStyle::kClassic;
    int modernThumbnailBox = kDefaultModernThumbnailBox;
    int modernPictureBox = kDefaultModernPictureBox;
    int jpegQuality = kAutoJpegQuality;
    // Also settings of the store and the command line: each sub-folder of
    // the source as an album of its own (its index pages and picture pages
    // at the same place under the destination; the list is the source
    // folder's own, sub-albums take all their files), and the pictures'
    // order.
    bool includeSubfolders = false;
    PictureOrder pictureOrder = PictureOrder::kName;
    // With sub-folders: a link to a folder outside the source becomes an
    // album too. Off, such a link is named as skipped and not followed.
    // Loops and second ways to one folder are passed over either way.
    bool followLinks = false;
    // "Only changed pictures" (--update): the run keeps a record in the
    // destination, makes again only the pictures whose source, settings or
    // files changed since, and removes the files of the earlier run that
    // this one did not write. Off, the run writes no record. A preference
    // of the window, not of project files.
    bool update = false;
    int picsColumns = 5;
    int tColumnsOnPage = 5;
    PictureText tCommPage = PictureText::kFilename;
    PictureText tCommSubpage = PictureText::kFilename;  // on the picture pages
    PageMenu tPageMenu = PageMenu::kOnTop;
    ColorTriple col1{0x00, 0x83, 0xC1};  // background
    ColorTriple col2{0xC0, 0xDC, 0xC0};  // link
    ColorTriple col3{0xA6, 0xCA, 0xF0};  // visited link
    ColorTriple col4{0xFF, 0xFF, 0xFF};  // text
};

// The JPEG quality a run writes with: settings.jpegQuality, or for auto
// 100 in classic style and 85 in modern style.
inline int effective_jpeg_quality(const GallerySettings &settings) {
    if (settings.jpegQuality != kAutoJpegQuality) {
        return settings.jpegQuality;
    }
    return settings.pageStyle == PageStyle::kModern ? 85 : 100;
}
