// The built-in English interface texts and the table the program reads.
#include "gallery/interface_texts.h"

#include <cstddef>

const std::array<const char *, kAppStringCount> AppStrings = {
    // clang-format off
    "Project", // 0
    "About...", // 1
    "About MUI...", // 2
    "Quit", // 3
    "Creating in progress", // 4
    "Source file", // 5
    "Destination file", // 6
    "Tessarine main window", // 7
    "Site title", // 8
    "Source", // 9
    "\033cSource directory", // 10
    "Please select source dir", // 11
    "Destination", // 12
    "\033cDirectory", // 13
    "Please select desantion dir", // 14
    "\033cHTML filename", // 15
    "\033cPicture dir name", // 16
    "\033cPreview dir name", // 17
    "HTML settings", // 18
    "Background color settings", // 19
    "Red", // 20
    "Green", // 21
    "Blue", // 22
    "Text color settings", // 23
    "Link color settings", // 24
    "VLink color settings", // 25
    "Pictures in column:", // 26
    "Preview:", // 27
    "Thumbnails", // 28
    "Scale:", // 29
    "\033cwidth:", // 30
    "\033cheight:", // 31
    "\033cSave all files as loaded", // 32
    "Output pictures", // 33
    "Generate", // 34
    "JPEG", // 35
    "Only pictures", // 36
    "Pictures with titles", // 37
    "Save without scale(JPEG)", // 38
    "Scale in pixels(JPEG)", // 39
    "Scale in precent(JPEG)", // 40
    "In pixels", // 41
    "In percents", // 42
    "Main page", // 43
    "HTML page", // 44
    "Output page", // 45
    "Cannot write desantion file!", // 46
    "Cannot find source file!", // 47
    "Cannot allocate memory for bitmap!", // 48
    "Cannot allocate memory!", // 49
    "Directory is a file!", // 50
    "Could not examine!", // 51
    "Cannot create file!", // 52
    "Could not lock the directory!", // 53
    "There is no name in picture dir!", // 54
    "There is no name in preview dir!", // 55
    "There is no name in html file name!", // 56
    "There is no name in destination directory!", // 57
    "There is no name in source directory!", // 58
    "Save", // 59
    "Select all files", // 60
    "Toggle", // 61
    "Keep aspect", // 62
    "Scale Mode", // 63
    "Files page", // 64
    "Configuration", // 65
    "Load...", // 66
    "Save...", // 67
    "Page details", // 68
    "Only filename", // 69
    "Only comment", // 70
    "Filename and comment", // 71
    "Text under picture (main page):", // 72
    "Text under picture (subpage):", // 73
    "Comment", // 74
    "Internal Picshow", // 75
    "Columns on page:", // 76
    "Load Colors...", // 77
    "Save Colors...", // 78
    "Page menu:", // 79
    "On top", // 80
    "On bottom", // 81
    "Both", // 82
    "Same width with aspect", // 83
    "Same height with aspect", // 84
    "Change type:", // 85
    "Fast thumbnails", // 86
    // clang-format on
};

std::array<const char *, kAppStringCount> localeptr = AppStrings;

void reset_interface_texts() {
    localeptr = AppStrings;
}

void set_interface_text(int id, const char *text) {
    if (id < 0 || id >= kAppStringCount || text == nullptr) {
        return;
    }
    localeptr[static_cast<size_t>(id)] = text;
}
