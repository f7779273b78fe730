// SPDX-License-Identifier: GPL-3.0-or-later
// What one command line of tessarine-cli asks for, as the parser fills it
// in and the run and the gallery-file options read it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pixels/decode_limits.h"
#include "settings/gallery_settings.h"

// Everything one command line asks for.
struct CliOptions {
    GallerySettings settings;  // tSrcName and tDstName are SOURCE, DESTINATION
    bool quiet = false;
    // --verbose: each skipped file is named with why.
    bool verbose = false;
    // --jobs N: threads that make the pictures; 0 = one per core.
    int jobs = 0;
    // --max-megapixels N: pictures larger than this are not decoded; 0
    // leaves only the formats' own size limit. The run sets it for the
    // whole process.
    uint64_t maxMegapixels = kDefaultMaxPixels / 1'000'000;
    // --memory MB: the memory the pictures in flight may hold together, in
    // bytes; 0 = the default (a quarter of the memory, at most 2 GB).
    uint64_t memoryBudget = 0;
    bool help = false;
    bool version = false;
    // --project FILE: the file, and once read, its stored selection (entry
    // positions in the listing order of the source directory).
    std::string projectPath;
    std::optional<std::vector<int32_t>> projectSelection;
    // --gallery FILE [--album N]: a gallery database file as the picture
    // source, all its albums (0) or the N-th in walk order, whose name is
    // then albumText. --list-albums FILE: print the album list and exit.
    std::string galleryPath;
    int albumPos = 0;
    bool albumGiven = false;
    std::string albumText = "All";
    std::string listAlbumsPath;
    // Place for the picture sources and settings files of later options
    // (a gallery file and its album, a project file): they fill fields here
    // and relax the positional check in check_positionals.
};
