// SPDX-License-Identifier: GPL-3.0-or-later
// What an update may remove of an earlier run's files, and how many files in
// the output folders a run did not write.
#pragma once

#include <functional>
#include <string>

#include "file/safe_output.h"
#include "gallery/output_file.h"

// The places a run writes in, open for it, and the sources it must keep.
// A folder that is not open (or null) holds nothing that may be removed.
struct OutputPlaces {
    const OutputFolder *destination = nullptr;
    const OutputFolder *thumbnails = nullptr;
    const OutputFolder *pictures = nullptr;
    std::string htmlName;  // settings.tHtmlName: the index pages' names
    const ProtectedFiles *sources = nullptr;
};

// True when `relative` (inside the destination) is the name of an index
// page of `htmlName`, the first or a numbered one, whatever the number.
bool is_index_page_path(const std::string &relative, const std::string &htmlName);

// True when `relative` (inside the destination) is the name the modern
// pages' stylesheet or script takes, as planned or numbered past a source
// of that name: a run of either style may remove it, so that an update from
// modern to classic pages leaves none of them behind.
bool is_shared_file_path(const std::string &relative);

// True when `relative` is a name this run's plan could give a file: one
// component in the thumbnail or picture folder, an index page, or a shared
// file of the modern pages; never a temporary name, the update record, a
// "." or ".." part or an absolute path.
bool may_remove_name(const std::string &relative, const OutputPlaces &places);

// Removes `relative` when may_remove_name allows it and it is a regular
// file (a link, a folder or anything else stays) that is no source of the
// run. The folders are reached from the destination's descriptor without
// following a link. True when it was removed.
bool remove_earlier_output(const std::string &relative, const OutputPlaces &places);

// Removes what an earlier update made in the album folder `folder` (one
// component inside places.destination) that this run has no album for:
// every file its own record and journal name, by the rules above with the
// folder names of `places` (thumbnails, pictures, index pages) taken
// inside it, the same in its own sub-albums, then its record, and the
// folders that are empty then. A folder without a record it can read is
// left as it is, and so is every file and folder not named. Returns how
// many files were removed.
int remove_earlier_album(const std::string &folder, const OutputPlaces &places,
                         const std::string &thumbnailFolder, const std::string &pictureFolder);

// The regular files in the thumbnail and picture folders, and the index
// pages of `htmlName` beside the first, that `written` (given a relative
// path) says this run did not write: no sources, temporary names or
// update record among them.
int count_unwritten_files(const OutputPlaces &places,
                          const std::function<bool(const std::string &)> &written);
