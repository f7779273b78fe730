// SPDX-License-Identifier: GPL-3.0-or-later
// Byte-for-byte copy of a source picture into the gallery.
#pragma once

#include <optional>

#include "file/failure.h"
#include "gallery/interface_texts.h"

// A copy that did not happen: the message for the user and why.
struct CopyRefusal {
    Text message;
    Failure failure;
};

// Copies the open source file `source`, from its first byte to its end,
// into the open file `target` (new and empty; the caller creates and
// publishes it). The bytes come from the very file that was decoded: the
// path is not opened again. `sourcePath` must still name that file (same
// device and inode); a file swapped in since, a link or a FIFO, is never
// read. The kernel copies the bytes (copy_file_range), with a buffered copy
// where it cannot (across some file systems). Only the source's data is
// copied: its holes stay holes in `target`, which is given the source's
// size at the end, so a sparse source takes no more disk in the gallery
// than where it stands. Returns nothing when copied, else
// Text::kCannotFindSource with the failure of `sourcePath` when it no
// longer names `source`, or Text::kCannotWriteDestination with the
// system's reason (the failure's file left empty: the caller names the
// target) when `target` cannot be written.
std::optional<CopyRefusal> CopyFile(int source, const char *sourcePath, int target);
