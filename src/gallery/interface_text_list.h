// SPDX-License-Identifier: GPL-3.0-or-later
// The one list of interface texts: each text's name, string ID and English.
#pragma once

// X(name, id, english) for every interface text, in string ID order. The
// IDs are the catalogs' message IDs ("tessarine_<id>") and must never be
// renumbered; a new text takes the next free ID at the end. A centred label
// begins with "\033c". The English stands as it is shown, typos included.
// clang-format off
#define TESSARINE_INTERFACE_TEXTS(X) \
    X(kProject, 0, "Project") \
    X(kAbout, 1, "About...") \
    X(kAboutMui, 2, "About MUI...") \
    X(kQuit, 3, "Quit") \
    X(kCreatingInProgress, 4, "Creating in progress") \
    X(kSourceFile, 5, "Source file") \
    X(kDestinationFile, 6, "Destination file") \
    X(kMainWindowTitle, 7, "Tessarine main window") \
    X(kSiteTitle, 8, "Site title") \
    X(kSource, 9, "Source") \
    X(kSourceDirectory, 10, "\033cSource directory") \
    X(kSelectSourceDirectory, 11, "Please select source dir") \
    X(kDestination, 12, "Destination") \
    X(kDestinationDirectory, 13, "\033cDirectory") \
    X(kSelectDestinationDirectory, 14, "Please select desantion dir") \
    X(kHtmlFilename, 15, "\033cHTML filename") \
    X(kPictureDirName, 16, "\033cPicture dir name") \
    X(kPreviewDirName, 17, "\033cPreview dir name") \
    X(kHtmlSettings, 18, "HTML settings") \
    X(kBackgroundColor, 19, "Background color settings") \
    X(kRed, 20, "Red") \
    X(kGreen, 21, "Green") \
    X(kBlue, 22, "Blue") \
    X(kTextColor, 23, "Text color settings") \
    X(kLinkColor, 24, "Link color settings") \
    X(kVisitedLinkColor, 25, "VLink color settings") \
    X(kPicturesInColumn, 26, "Pictures in column:") \
    X(kPreview, 27, "Preview:") \
    X(kThumbnails, 28, "Thumbnails") \
    X(kScale, 29, "Scale:") \
    X(kWidth, 30, "\033cwidth:") \
    X(kHeight, 31, "\033cheight:") \
    X(kSaveAllAsLoaded, 32, "\033cSave all files as loaded") \
    X(kOutputPictures, 33, "Output pictures") \
    X(kGenerate, 34, "Generate") \
    X(kJpeg, 35, "JPEG") \
    X(kOnlyPictures, 36, "Only pictures") \
    X(kPicturesWithTitles, 37, "Pictures with titles") \
    X(kSaveWithoutScale, 38, "Save without scale(JPEG)") \
    X(kScaleInPixels, 39, "Scale in pixels(JPEG)") \
    X(kScaleInPercent, 40, "Scale in precent(JPEG)") \
    X(kInPixels, 41, "In pixels") \
    X(kInPercents, 42, "In percents") \
    X(kMainPage, 43, "Main page") \
    X(kHtmlPage, 44, "HTML page") \
    X(kOutputPage, 45, "Output page") \
    X(kCannotWriteDestination, 46, "Cannot write desantion file!") \
    X(kCannotFindSource, 47, "Cannot find source file!") \
    X(kCannotAllocateBitmap, 48, "Cannot allocate memory for bitmap!") \
    X(kCannotAllocateMemory, 49, "Cannot allocate memory!") \
    X(kDirectoryIsAFile, 50, "Directory is a file!") \
    X(kCouldNotExamine, 51, "Could not examine!") \
    X(kCannotCreateFile, 52, "Cannot create file!") \
    X(kCouldNotLock, 53, "Could not lock the directory!") \
    X(kNoPictureDir, 54, "There is no name in picture dir!") \
    X(kNoPreviewDir, 55, "There is no name in preview dir!") \
    X(kNoHtmlName, 56, "There is no name in html file name!") \
    X(kNoDestination, 57, "There is no name in destination directory!") \
    X(kNoSource, 58, "There is no name in source directory!") \
    X(kSave, 59, "Save") \
    X(kSelectAllFiles, 60, "Select all files") \
    X(kToggle, 61, "Toggle") \
    X(kKeepAspect, 62, "Keep aspect") \
    X(kScaleMode, 63, "Scale Mode") \
    X(kFilesPage, 64, "Files page") \
    X(kConfiguration, 65, "Configuration") \
    X(kLoad, 66, "Load...") \
    X(kSaveAs, 67, "Save...") \
    X(kPageDetails, 68, "Page details") \
    X(kOnlyFilename, 69, "Only filename") \
    X(kOnlyComment, 70, "Only comment") \
    X(kFilenameAndComment, 71, "Filename and comment") \
    X(kTextUnderMainPage, 72, "Text under picture (main page):") \
    X(kTextUnderSubpage, 73, "Text under picture (subpage):") \
    X(kComment, 74, "Comment") \
    X(kInternalPicshow, 75, "Internal Picshow") \
    X(kColumnsOnPage, 76, "Columns on page:") \
    X(kLoadColors, 77, "Load Colors...") \
    X(kSaveColors, 78, "Save Colors...") \
    X(kPageMenu, 79, "Page menu:") \
    X(kOnTop, 80, "On top") \
    X(kOnBottom, 81, "On bottom") \
    X(kBoth, 82, "Both") \
    X(kSameWidth, 83, "Same width with aspect") \
    X(kSameHeight, 84, "Same height with aspect") \
    X(kChangeType, 85, "Change type:") \
    X(kFastThumbnails, 86, "Fast thumbnails") \
    X(kCannotSaveFile, 87, "Cannot save file!") \
    X(kCreateTheFolder, 88, "Create the folder %1?") \
    X(kGalleryWritten, 89, "Gallery written: %1 pictures") \
    X(kStoppedAfter, 90, "Stopped: %1 of %2 pictures") \
    X(kOpenInBrowser, 91, "Open in browser") \
    X(kNameNotUtf8, 92, "Cannot use %1: its name is not UTF-8.") \
    X(kPageStyle, 93, "Page style:") \
    X(kClassicStyle, 94, "Classic") \
    X(kModernStyle, 95, "Modern") \
    X(kModernSizes, 96, "Modern pages") \
    X(kThumbnailBox, 97, "Thumbnail box:") \
    X(kWebVersionBox, 98, "Web version box:") \
    X(kJpegQuality, 99, "JPEG quality:") \
    X(kDontShowAgain, 100, "Don't show again") \
    X(kMessagesOfTheRun, 101, "Messages of this run: %1") \
    X(kRepeatedMessage, 102, "%1 (%2 times)") \
    X(kCannotStoreComment, 103, "Cannot store the comment!") \
    X(kPictureOrder, 104, "Order:") \
    X(kByName, 105, "By name") \
    X(kByDateOldest, 106, "By date, oldest first") \
    X(kByDateNewest, 107, "By date, newest first") \
    X(kIncludeSubfolders, 108, "Include sub-folders") \
    X(kOnlyChangedPictures, 109, "Only changed pictures") \
    X(kUpdateRecordDamaged, 110, "Update record damaged; every picture is made again:") \
    X(kFilesNotWritten, 111, "%1 files in the output folders were not written by this run") \
    X(kFollowFolderLinks, 112, "Follow folder links")

// clang-format on
