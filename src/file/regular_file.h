// SPDX-License-Identifier: GPL-3.0-or-later
// Opening outside files for reading only when they are regular files.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "file/failure.h"

// Closes a stdio stream when its owner goes.
struct StreamCloser {
    void operator()(std::FILE *file) const {
        if (file != nullptr) {
            std::fclose(file);
        }
    }
};
using FileStream = std::unique_ptr<std::FILE, StreamCloser>;

// A read-only descriptor of `path`, or -1 when it is not a regular file or
// cannot be opened. A FIFO would block its reader until a writer came, a
// device such as /dev/zero never ends, and a directory is no file, so the
// type is checked before the open; the open does not block, and the opened
// file is checked again in case the path was swapped in between. `size`,
// when given, receives the file's size.
int open_regular_descriptor(const char *path, uint64_t *size = nullptr);

// The same as a binary stdio stream; empty when refused.
FileStream open_regular_file(const std::string &path, uint64_t *size = nullptr);

// The whole of the regular file `name` in the folder open at `folder`,
// read without following a link and without blocking on a FIFO. Fails,
// with `name` as the failure's file, when it cannot be opened (the error
// of the open, ENOENT when missing), is no regular file or holds more than
// `maxBytes` (EINVAL), or cannot be read to its end (EIO or the error of
// the read).
Result<std::string> read_whole_file_at(int folder, std::string_view name, uint64_t maxBytes);
