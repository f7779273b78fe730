// SPDX-License-Identifier: GPL-3.0-or-later
// The output plan: every file a run writes, named before the first write so
// that no output ever replaces another.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "gallery/plan/output_names.h"
#include "settings/gallery_settings.h"

class GalleryStyle;

// A file an entry gets besides its thumbnail, picture and page (a style's
// further files, EntryFiles::extras): its folder, its name in that folder
// and its path. Planned whether or not the run ends up writing it.
struct ExtraOutput {
    bool inPreviewDir = false;  // in tPreviewDir, else in tPictureDir
    std::string name;
    std::string path;
};

// The files of one list entry. All paths are empty when the entry has no
// output name (then it gets no files).
struct PlannedPicture {
    std::string name;           // output name, also for the links to it
    std::string thumbnailName;  // as the style names it (EntryFiles::thumbnail)
    std::string thumbnailPath;  // tDstName/tPreviewDir/thumbnailName
    std::string picturePath;    // tDstName/tPictureDir/name
    std::string pagePath;       // tDstName/tPictureDir/name.html
    // The style's further files, in its order (EntryFiles::extras).
    std::vector<ExtraOutput> extras;
};

// The names of one run, taken in this order: the names the run keeps for
// itself (reserved_output_name: the update record and the journal in the
// destination, and the temporary form anywhere), the two folders (each
// part of their paths), every index page, the shared files of the pages,
// then each entry in list order with its thumbnail, picture and picture
// page together (with the style's further files, and the thumbnail by the
// style's name for it: GalleryStyle::entry_files). An entry whose
// name any earlier file has taken in one of its folders gets the first
// numbered form (stem_2.ext, ...) that is free for all its files. Files
// are compared by the folder and name their joined path names ("pic" and
// "./pic/" are one folder; a folder "x:" joins without a "/", so its files
// are "x:name" beside the index pages) with ASCII case folded, so the
// gallery also holds on a file system that ignores case. Names that
// nothing else takes stay as they are.
class OutputPlan {
  public:
    // Takes the folders and the `pages` index pages of `settings`, whose
    // page style decides the files of each entry. The
    // names of `settings` should pass check_output_names; when they do
    // not, the plan is blocked.
    OutputPlan(const GallerySettings &settings, int pages);

    // True when the run cannot be planned: the two folders are one, or an
    // index page has the name of a folder (a later page such as "0pic" with
    // a picture folder "0pic"). No entry gets files then.
    bool blocked() const { return blocked_; }

    // Takes a file that the pages share (a stylesheet, a script) in
    // `folder` ("" for the destination), before any entry is added.
    // Returns the name it gets: `name`, or its first free numbered form.
    std::string reserve_shared(const std::string &folder, const std::string &name);

    // Takes a folder of the destination for each sub-album, given by its
    // source folder's name, after the shared files and before any entry
    // is added: clear of the two output folders (and every part of their
    // paths), of the index pages and of the shared files, so that a
    // sub-folder named "pic" or like an index page never lands on them.
    // Returns each album's folder name: its name as one path component,
    // or its first free numbered form ("pic_2").
    std::vector<std::string> add_albums(const std::vector<std::string> &folderNames);

    // Plans the entries named `names` (as listed, before change_url), in
    // list order, after every entry added before.
    void add_pictures(const std::vector<std::string> &names);

    // The path of every shared file reserved, in the order reserved.
    const std::vector<std::string> &shared_paths() const { return sharedPaths_; }

    // The path of every index page, page_name(0) first.
    const std::vector<std::string> &index_page_paths() const { return indexPages_; }

    // The planned files of every entry added, in list order.
    const std::vector<PlannedPicture> &pictures() const { return pictures_; }

  private:
    enum class Owner { kReserved, kFolder, kIndexPage, kShared, kAlbum, kEntry };

    // One file of an entry: in the thumbnail folder or the picture folder.
    struct EntryFile {
        bool inPreviewDir;
        std::string name;
    };
    std::vector<EntryFile> entry_files(const std::string &name) const;
    std::string key(const std::string &folderKey, const std::string &name) const;
    std::string file_key(const std::string &folder, const std::string &name) const;
    bool free(const std::string &fileKey) const;
    bool holds_index_page(const std::string &folder) const;
    void take_folder(const std::string &folderKey);
    PlannedPicture plan_entry(const std::string &listedName);

    std::string destination_;
    std::string pictureDir_;
    std::string previewDir_;
    std::string pictureKey_;
    std::string previewKey_;
    const GalleryStyle *style_;
    bool blocked_ = false;
    std::vector<std::string> indexPages_;
    std::vector<std::string> sharedPaths_;
    std::vector<PlannedPicture> pictures_;
    std::unordered_map<std::string, Owner> taken_;
    FreeNameSearch search_;
};
