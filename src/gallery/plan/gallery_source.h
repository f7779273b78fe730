// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures taken from a gallery database file instead of a directory.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "gallery/plan/file_entry.h"
#include "settings/gallery_settings.h"

// Count step: stores source.albumPos in settings.sgAlbumPos and returns the
// number of pictures of the albums taken (0 when the file cannot be read).
int count_gallery_pictures(GallerySettings &settings, const FileListSource &source);

// Fill step: fills `records` (exactly the counted records, never more) with
// the pictures of the same albums, in the same order.
void fill_gallery_pictures(const GallerySettings &settings, const FileListSource &source,
                           std::span<FileEntry> records);

// The album names of the gallery file in walk order (every group's albums,
// first group first), for the album list; empty when it cannot be read.
std::vector<std::string> list_gallery_albums(const std::string &galleryPath);
