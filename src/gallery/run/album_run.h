// SPDX-License-Identifier: GPL-3.0-or-later
// What a run over an album tree needs besides a run over one folder: the
// walk's rules, each sub-album's settings and list, and its summary for
// the cell that its parent shows.
#pragma once

#include <string>

#include "gallery/plan/album_tree.h"
#include "gallery/plan/file_list.h"
#include "settings/gallery_settings.h"
#include "styles/page_fields.h"

// Where a run stands in an album tree.
struct AlbumPlace {
    const AlbumNode *node = nullptr;  // its album; null for a run of one folder
    std::string upLink;               // to the parent's first index page; "" at the top
    int *filesDone = nullptr;         // pictures of the albums run before, for fileNr
};

// What a finished album gives its parent's cell.
struct AlbumSummary {
    int pictures = 0;  // written in it and its sub-albums
    // Its first written picture's thumbnail (else its first sub-album's
    // cover), as a path from its folder; empty for none.
    std::string cover;
    std::string cover2x;
    int coverWidth = 0;
    int coverHeight = 0;
};

// The rules of the walk of settings.tSrcName: the destination is passed
// over wherever it lies inside, and with destination = source the output
// folders are too.
AlbumWalkRules album_walk_rules(const GallerySettings &settings);

// How many levels of albums below the source a run can hold: each level
// keeps a few descriptors open while the albums below it run (its source,
// its destination and output folders), so the soft limit of open files
// less what the pictures and pages need, over that. At least 1.
int album_depth_limit();

// The settings of sub-album `album`, whose folder in the parent's
// destination is `folder`: its source and its destination, the rest as
// the parent's.
GallerySettings sub_album_settings(const GallerySettings &parent, const AlbumNode &album,
                                   const std::string &folder);

// The link from a sub-album's index pages up to its parent's first one.
std::string up_link(const GallerySettings &settings);

// Fills `list` with every plain file of `album` in name order, with
// their comments: a sub-album takes all its files.
void list_album_files(const AlbumNode &album, GallerySettings &settings, FileList &list);

// The cell of a sub-album in folder `folder` with its `summary`.
AlbumCell album_cell_of(const AlbumNode &album, const std::string &folder,
                        const AlbumSummary &summary);
