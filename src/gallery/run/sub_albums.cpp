// SPDX-License-Identifier: GPL-3.0-or-later
// Running the sub-albums of a run, their cells and the album's cover.
#include "gallery/run/sub_albums.h"

#include <cerrno>
#include <utility>

#include "file/report.h"

bool SubAlbums::run_all(const std::vector<std::string> &folders, const OutputFolder &destination,
                        const AlbumRunner &runAlbum) {
    const int albums = place_.node != nullptr ? static_cast<int>(place_.node->albums.size()) : 0;
    for (int i = 0; i < albums; ++i) {
        const AlbumNode &album = place_.node->albums[static_cast<size_t>(i)];
        const std::string &folder = folders[static_cast<size_t>(i)];
        AlbumSummary made;
        if (state_.tQuit != 1 && !state_.cancelPictures) {
            made = run_album(album, folder, destination, runAlbum);
        }
        if (state_.errorString != nullptr) {
            return false;
        }
        summary_.pictures += made.pictures;
        cells_.push_back(album_cell_of(album, folder, made));
    }
    return true;
}

// Runs sub-album `album` into `folder` of `destination`, made here without
// following a link. A folder that cannot be made is said and counted; its
// album stays empty.
AlbumSummary SubAlbums::run_album(const AlbumNode &album, const std::string &folder,
                                  const OutputFolder &destination, const AlbumRunner &runAlbum) {
    Failure failure;
    // Closed again before the album runs, which opens it as its own
    // destination: a level of albums keeps no more open than it needs.
    const ReachStatus status = [&] {
        OutputFolder reached;
        return reach_folder(destination, folder, true, reached, failure);
    }();
    if (status != ReachStatus::reached) {
        const std::string reason =
            status == ReachStatus::link ? kLinkNotFollowedReason : failure.reason;
        ++state_.counts.unwrittenOutputs;
        report_.show(worker_message(Text::kCannotWriteDestination, failure.file, reason));
        return AlbumSummary();
    }
    GallerySettings settings = sub_album_settings(settings_, album, folder);
    FileList list;
    initFileList(list);
    // The walk checked the folder it found at this path (not a link out of
    // the source, say); another one put there since is not read: its album
    // comes out empty, and the folder is named as skipped.
    AlbumNode emptied;
    const AlbumNode *node = &album;
    if (FolderId now; folder_id(album.source, now) && now == album.id) {
        list_album_files(album, settings, list);
    } else {
        emptied.folderName = album.folderName;
        emptied.source = album.source;
        node = &emptied;
        createFileList(list, settings, FileListSource());
        ++state_.counts.foldersSkipped;
        if (state_.noteSkipped) {
            state_.noteSkipped(album.source, SkipReason::folder_changed);
        }
    }
    return runAlbum(settings, list, AlbumPlace{node, up_link(settings_), place_.filesDone});
}

bool SubAlbums::write_cells(IndexPageWriter &pages, bool picturesFollow) {
    for (size_t i = 0; i < cells_.size(); ++i) {
        pages.add_album_cell(cells_[i]);
        if (!pages.count_picture(i + 1 < cells_.size() || picturesFollow)) {
            return false;
        }
    }
    // Without a picture of its own, an album's cover is its first
    // sub-album's.
    for (const AlbumCell &cell : cells_) {
        if (!cell.cover.empty()) {
            summary_.cover = cell.folder + "/" + cell.cover;
            summary_.cover2x = cell.cover2x.empty() ? "" : cell.folder + "/" + cell.cover2x;
            summary_.coverWidth = cell.coverWidth;
            summary_.coverHeight = cell.coverHeight;
            break;
        }
    }
    return true;
}

void SubAlbums::note_cover(const RunPlan &plan, int index, const PictureOutcome &outcome) {
    ++summary_.pictures;
    if (ownPictures_++ > 0 || place_.node == nullptr) {
        return;
    }
    const PlannedPicture &planned = plan.planned(index);
    summary_.cover = settings_.tPreviewDir + "/" + planned.thumbnailName;
    summary_.cover2x.clear();
    const std::string doubled = style_.thumbnail_2x_name(plan.extra_names(index), outcome.shown);
    if (!doubled.empty()) {
        summary_.cover2x = settings_.tPreviewDir + "/" + doubled;
    }
    summary_.coverWidth = outcome.shown.thumbnail.width;
    summary_.coverHeight = outcome.shown.thumbnail.height;
}
