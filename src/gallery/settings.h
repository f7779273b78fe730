// The settings snapshot every generation reads.
#pragma once

#include <string>

// Red, green and blue, each 0 to 255.
struct ColorTriple {
    int red = 0;
    int green = 0;
    int blue = 0;
};

// Every value the generator reads, filled from the window (or the CLI)
// just before a run and left alone while the worker runs. Cycle settings
// are plain ints that index the cycle's labels.
struct GallerySettings {
    int sgGallery = 0;   // 0 = selected files of tSrcName, 1 = gallery file
    int sgAlbumPos = 0;  // gallery source: 0 = all albums, n = n-th album
    std::string tSrcName;
    std::string tDstName;
    std::string tHtmlName = "index.html";
    std::string tPictureDir = "pic";
    std::string tPreviewDir = "prev";
    std::string tSiteTitle = "Tessarine Gallery";
    int tPictures = 0;  // 1 = a text under every thumbnail
    int tScaleprv = 0;  // thumbnail: pixels, percent, width, height
    int tPreviewWidth = 50;
    int tPreviewHeight = 50;
    int tJpeg = 1;   // 1 = copy pictures byte for byte
    int tScale = 0;  // picture: none, pixels, percent, width, height
    int tWidth = 50;
    int tHeight = 50;
    int scaleMode = 0;  // filter index 0 to 6
    // Thumbnails of copied JPEG pictures from a decode at 1/2, 1/4 or 1/8 of
    // the size (still at least twice the thumbnail): much faster, slightly
    // different pixels. A preference of the window, not of project files.
    bool fastThumbnails = false;
    int picsColumns = 5;
    int tColumnsOnPage = 5;
    int tCommPage = 0;                   // 0 filename, 1 comment, 2 both
    int tCommSubpage = 0;                // same, for the picture pages
    int tPageMenu = 0;                   // 0 top, 1 bottom, 2 both
    ColorTriple col1{0x00, 0x83, 0xC1};  // background
    ColorTriple col2{0xC0, 0xDC, 0xC0};  // link
    ColorTriple col3{0xA6, 0xCA, 0xF0};  // visited link
    ColorTriple col4{0xFF, 0xFF, 0xFF};  // text
};
