// SPDX-License-Identifier: GPL-3.0-or-later
// Replacing a settings file so that a failed write never damages the old one.
#pragma once

#include <string>
#include <string_view>

// What a save came to: written, or why not.
struct SaveOutcome {
    int error = 0;  // errno of the step that failed; 0 when the file was written

    bool written() const { return error == 0; }
    explicit operator bool() const { return written(); }
};

// Writes `bytes` as the whole content of `path`.
//
// The file a symbolic link at `path` leads to (through a chain of links,
// also one that leads to no file yet) is the one written; the link stays.
// The new content goes into a new temporary file in that file's folder,
// flushed to the disk, then renamed over the file in one step, so that a
// crash or a full disk leaves the old file whole. The new file keeps the old
// one's permission bits, its extended attributes (its user.xdg.comment and
// every other user.* attribute) and, where the system lets it, its owner.
//
// Where the folder takes no new file (no write permission) but the file
// exists and may be written, the file is written in place instead. That is
// NOT crash-safe: a crash or a full disk part way leaves it damaged. It keeps
// everything the file had, hard links included.
//
// Returns the errno of the failed step (no such folder, no permission, a
// full disk, a folder in the way, a link loop); with the temporary file the
// old file is then exactly as it was and no temporary file is left.
SaveOutcome replace_file_contents(const std::string &path, std::string_view bytes);
