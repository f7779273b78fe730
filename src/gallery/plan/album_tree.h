// SPDX-License-Identifier: GPL-3.0-or-later
// The albums of a source tree: each sub-folder an album, found before the
// run so that every album's outputs can be planned with its parent's.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

#include "gallery/plan/skip_reason.h"

// The longest path of a folder that becomes an album (the worker's limit).
inline constexpr size_t kMaxAlbumPath = 999;

// A folder as the file system knows it, whatever path leads to it.
struct FolderId {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FolderId &other) const {
        return device == other.device && inode == other.inode;
    }
};

// The folder that `path` names (links followed), or false when there is
// none that can be looked at.
bool folder_id(const std::string &path, FolderId &id);

// One album: a folder of the source and the albums of its sub-folders.
struct AlbumNode {
    std::string folderName;         // its own name in its parent; "" for the source
    std::string source;             // its path
    FolderId id;                    // the folder the walk found there
    int files = 0;                  // its plain files (the source's: not counted)
    std::vector<AlbumNode> albums;  // in the listing's name order
};

// What a walk of the source passes over besides hidden folders (names
// starting with ".") and folders reached a second time (a link back up
// the tree, or a second link to one folder): these folders themselves
// (the destination, wherever it lies inside the source), and, inside a
// folder that is its own album's destination (destination = source), the
// sub-folders named `outputNames` (case folded: the first part of the
// picture and thumbnail folders, which the run writes there).
//
// Unless `followLinks` is set, a link to a folder whose real path lies
// outside the source's is not followed: whoever can put a link into the
// source must not publish the folder it leads to. Such a link, a folder
// whose path is longer than kMaxAlbumPath and a folder more than
// `maxDepth` levels below the source are not albums either; unlike the
// folders passed over, each is named in AlbumTree::skipped.
struct AlbumWalkRules {
    std::vector<FolderId> skipped;
    std::vector<std::string> outputNames;
    bool destinationIsSource = false;
    bool followLinks = false;
    int maxDepth = 1 << 20;
};

// A folder of the source that did not become an album: its path and why.
struct SkippedFolder {
    std::string path;
    SkipReason why = SkipReason::none;
};

// A walk's albums, and the folders it named instead of taking them, in
// the order it met them.
struct AlbumTree {
    AlbumNode root;
    std::vector<SkippedFolder> skipped;
};

// The album tree of `source`: its sub-folders, theirs and so on, each
// folder's in natural_less order with its files counted. A folder that
// cannot be read has no albums and no files. The walk keeps its place on
// the heap, not the stack, and holds one folder open at a time, so no
// depth of tree can exhaust either.
AlbumTree album_tree(const std::string &source, const AlbumWalkRules &rules);

// The pictures in every album of `tree` but its own (the sub-albums'
// files), for the progress of a run.
long long files_below(const AlbumNode &tree);
