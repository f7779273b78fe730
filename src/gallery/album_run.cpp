// SPDX-License-Identifier: GPL-3.0-or-later
// The pieces of a run over an album tree: rules, settings, lists, cells.
#include "gallery/album_run.h"

#include "file/directory_scan.h"
#include "file/path_join.h"
#include "gallery/modern_index_page.h"
#include "gallery/output_name_rules.h"

namespace {

// The first part of `folder` as the plan compares it ("" for none).
std::string first_part(const std::string &folder) {
    // A key without a slash makes find return npos, so substr keeps the whole key and an empty one
    // stays empty.
    const std::string key = folder_key(folder);
    return key.substr(0, key.find('/'));
}

}  // namespace

AlbumWalkRules album_walk_rules(const GallerySettings &settings) {
    AlbumWalkRules rules;
    FolderId destination;
    // Compared by device and inode, so a link or another spelling of the path still counts as the
    // same folder. A destination that cannot be looked up adds nothing to skip.
    if (folder_id(settings.tDstName, destination)) {
        rules.skipped.push_back(destination);
        FolderId source;
        rules.destinationIsSource = folder_id(settings.tSrcName, source) && source == destination;
    }
    // Only first parts are kept because the walk checks them against the name of one sub-folder at
    // a time, and only when destinationIsSource is set.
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
    // Joined to the parent's destination, so passing the result in again as `parent` nests deeper
    // albums.
    settings.tDstName = AddPart(parent.tDstName, folder);
    return settings;
}

std::string up_link(const GallerySettings &settings) {
    const std::string &page = settings.tHtmlName;
    const size_t slash = page.rfind('/');
    const std::string pageFolder = slash == std::string::npos ? "" : page.substr(0, slash);
    // The first part climbs from the page's folder to the album's, and "../" leaves the album. The
    // page then has the same relative path there, since sub_album_settings copies tHtmlName
    // unchanged.
    return way_up_from(pageFolder) + "../" + page;
}

void list_album_files(const AlbumNode &album, GallerySettings &settings, FileList &list) {
    FileListSource source;
    // createFileList reads `selected` only when sgGallery is not kGalleryFile.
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
