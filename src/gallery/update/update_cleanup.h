// SPDX-License-Identifier: GPL-3.0-or-later
// What an update may remove of an earlier run's files, and how many files in
// the output folders a run did not write.
#pragma once

#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "file/safe_output.h"
#include "gallery/update/update_manifest.h"
#include "gallery/work/output_file.h"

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

// True when `relative` (inside the destination) is the name a shared file
// of any style takes (the modern pages' stylesheet and script), as planned
// or numbered past a source of that name: a run of any style may remove
// it, so that an update from modern to classic pages leaves none of them
// behind.
bool is_shared_file_path(const std::string &relative);

// True when `relative` is a name this run's plan could give a file: one
// component in the thumbnail or picture folder, an index page, or a shared
// file of a style's pages; never a temporary name, the update record, a
// "." or ".." part or an absolute path.
bool may_remove_name(const std::string &relative, const OutputPlaces &places);

// What became of a file an earlier run wrote.
enum class EarlierFile {
    removed,  // it was as the earlier run left it, and is gone
    kept,     // it changed since (or no stamp of it is known): it stays
    absent,   // nothing there that may be removed: no file, a link, a
              // folder, a source, a name the plan cannot give
};

// Removes `relative` when may_remove_name allows it, it is a regular file
// (a link, a folder or anything else stays) that is no source of the run,
// and it is still the file one of `stamps` describes (stamp_holds): a file
// this program wrote and nothing changed since. The folders are reached
// from the destination's descriptor without following a link.
EarlierFile remove_earlier_output(const std::string &relative, std::span<const FileStamp> stamps,
                                  const OutputPlaces &places);

// What a cleanup did: the files it removed, and the ones it kept as
// changed since the earlier run, by their paths relative to the
// destination of the places it was given.
struct CleanupCounts {
    int removed = 0;
    std::vector<std::string> kept;
};

// The files an earlier run may have left, by path, each with every stamp
// its record and journal give it. A path the journal names without a
// stamp (a run ended between taking the name and telling the stamp) has
// none, and is kept whatever stands there: only a temporary name may go
// then, and those every run sweeps from its folders before it starts.
class EarlierFiles {
  public:
    // Adds every file of `record`, and every path and stamp of `journal`.
    void add_record(const Manifest &record);
    void add_journal(const Journal &journal);

    // Removes, by remove_earlier_output, each file that `written` (given a
    // relative path; may be empty) does not say this run wrote, and adds
    // what it removed and kept to `counts`. Paths go in sorted order.
    void remove(const OutputPlaces &places, const std::function<bool(const std::string &)> &written,
                CleanupCounts &counts) const;

  private:
    void add(const std::string &path, const FileStamp *stamp);
    std::map<std::string, std::vector<FileStamp>> stamps_;
};

// Removes what an earlier update made in the album folder `folder` (one
// component inside places.destination) that this run has no album for:
// every file its own record and journal name, by the rules above with the
// folder names of `places` (thumbnails, pictures, index pages) taken
// inside it, the same in its own sub-albums, then its record, and the
// folders that are empty then. A folder without a record it can read is
// left as it is, and so is every file and folder not named. Adds what it
// removed and kept to `counts`.
void remove_earlier_album(const std::string &folder, const OutputPlaces &places,
                          const std::string &thumbnailFolder, const std::string &pictureFolder,
                          CleanupCounts &counts);

// The regular files in the thumbnail and picture folders, and the index
// pages of `htmlName` beside the first, that `written` (given a relative
// path) says this run did not write: no sources, temporary names or
// update record among them.
int count_unwritten_files(const OutputPlaces &places,
                          const std::function<bool(const std::string &)> &written);
