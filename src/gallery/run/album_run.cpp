// SPDX-License-Identifier: GPL-3.0-or-later
// The pieces of a run over an album tree: rules, settings, lists, cells.
#include "gallery/run/album_run.h"

#include <sys/resource.h>

#include <algorithm>

#include "file/directory_scan.h"
#include "file/path_join.h"
#include "settings/output_name_rules.h"
#include "styles/common/page_names.h"

namespace {

// The first part of `folder` as the plan compares it ("" for none).
std::string first_part(const std::string &folder) {
    const std::string key = folder_key(folder);
    return key.substr(0, key.find('/'));
}

// The descriptors an album holds while the albums below it run: the lock on
// its source, its destination, its two output folders and an update's
// journal (5; measured 6 a level when the sub-album's folder stayed open
// too), with one to spare.
constexpr long long kDescriptorsPerLevel = 6;
// Kept for the rest: the picture threads' sources and outputs, the pages,
// the window's own.
constexpr long long kDescriptorsKept = 256;

}  // namespace

int album_depth_limit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return static_cast<int>(kMaxAlbumPath);
    }
    const long long open = static_cast<long long>(limit.rlim_cur);
    const long long levels = (open - kDescriptorsKept) / kDescriptorsPerLevel;
    return static_cast<int>(std::clamp<long long>(levels, 1, kMaxAlbumPath));
}

AlbumWalkRules album_walk_rules(const GallerySettings &settings) {
    AlbumWalkRules rules;
    rules.followLinks = settings.followLinks;
    FolderId destination;
    if (folder_id(settings.tDstName, destination)) {
        rules.skipped.push_back(destination);
        FolderId source;
        rules.destinationIsSource = folder_id(settings.tSrcName, source) && source == destination;
    }
    for (const std::string *folder : {&settings.tPictureDir, &settings.tPreviewDir}) {
        const std::string part = first_part(*folder);
        if (!part.empty()) {
            rules.outputNames.push_back(part);
        }
    }
    return rules;
}

GallerySettings sub_album_settings(const GallerySettings &parent, const AlbumNode &album,
                                   const std::string &folder) {
    GallerySettings settings = parent;
    settings.tSrcName = album.source;
    settings.tDstName = AddPart(parent.tDstName, folder);
    return settings;
}

std::string up_link(const GallerySettings &settings) {
    const std::string &page = settings.tHtmlName;
    const size_t slash = page.rfind('/');
    const std::string pageFolder = slash == std::string::npos ? "" : page.substr(0, slash);
    return way_up_from(pageFolder) + "../" + page;
}

void list_album_files(const AlbumNode &album, GallerySettings &settings, FileList &list) {
    FileListSource source;
    for (DirectoryEntry &entry : list_plain_files(album.source, true)) {
        source.selected.push_back({std::move(entry.name), std::move(entry.comment)});
    }
    createFileList(list, settings, source);
}

AlbumCell album_cell_of(const AlbumNode &album, const std::string &folder,
                        const AlbumSummary &summary) {
    AlbumCell cell;
    cell.folder = folder;
    cell.name = album.folderName;
    cell.pictures = summary.pictures;
    cell.cover = summary.cover;
    cell.cover2x = summary.cover2x;
    cell.coverWidth = summary.coverWidth;
    cell.coverHeight = summary.coverHeight;
    return cell;
}
