// SPDX-License-Identifier: GPL-3.0-or-later
// --gallery, --album and --list-albums: a gallery database file as the source.
#pragma once

#include <string>

#include "cli/cli_request.h"
#include "gallery/plan/file_entry.h"

// Checks options.galleryPath and settles the album: position 0 takes every
// album (the list's "All" entry), position n the n-th album in walk order,
// whose name becomes options.albumText. False, with `error` set, when the
// file cannot be read as a gallery file or has no album n.
bool resolve_gallery_album(CliOptions &options, std::string &error);

// The picture source of a gallery run: the file and the album settled by
// resolve_gallery_album.
FileListSource gallery_file_source(const CliOptions &options);

// Prints the album list as the window shows it: "All", then every album
// name in walk order, one a line, each escaped by terminal_safe, on
// standard output through the report module. Returns the exit status: 0,
// or 2 (a usage error: nothing on standard output, the reason on standard
// error) when the file cannot be read as a gallery file.
int print_album_list(const std::string &galleryPath);
