// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the album list of a gallery file for the command line.
#include "cli/cli_gallery.h"

#include "cli/cli_output.h"
#include "file/report.h"
#include "gallery/plan/gallery_source.h"
#include "storage/storage_load.h"

namespace {

// Whether `path` reads as a gallery file (one without albums counts).
bool readable_gallery(const std::string &path) {
    std::unique_ptr<Storage> storage = storage_load(nullptr, path);
    const bool readable = storage != nullptr;
    storage_delete(std::move(storage));
    return readable;
}

}  // namespace

bool resolve_gallery_album(CliOptions &options, std::string &error) {
    if (!readable_gallery(options.galleryPath)) {
        error = "--gallery cannot read '" + options.galleryPath + "' as a gallery file";
        return false;
    }
    options.settings.sgGallery = PictureSource::kGalleryFile;
    if (options.albumPos == 0) {
        options.albumText = "All";
        return true;
    }
    const std::vector<std::string> albums = list_gallery_albums(options.galleryPath);
    if (static_cast<size_t>(options.albumPos) > albums.size()) {
        error = "--album " + std::to_string(options.albumPos) + ": '" + options.galleryPath +
                "' has " + std::to_string(albums.size()) + " album" +
                (albums.size() == 1 ? "" : "s");
        return false;
    }
    options.albumText = albums[static_cast<size_t>(options.albumPos) - 1];
    return true;
}

FileListSource gallery_file_source(const CliOptions &options) {
    FileListSource source;
    source.galleryPath = options.galleryPath;
    source.albumPos = options.albumPos;
    source.albumText = options.albumText;
    return source;
}

int print_album_list(const std::string &galleryPath) {
    // A file that is no gallery file is a usage error, as for --gallery.
    if (!readable_gallery(galleryPath)) {
        report_cli_message("--list-albums cannot read '" + galleryPath +
                           "' as a gallery file (see --help)");
        return 2;
    }
    // One write for the whole list: a reader sees it whole or not at all.
    std::string list = "All\n";
    // An album's name is whatever the gallery file says, control sequences
    // included: printed inert, also into a pipe or a file.
    for (const std::string &name : list_gallery_albums(galleryPath)) {
        list += inert_line(name);
    }
    report_stdout(list);
    return 0;
}
