// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a gallery database file of the ShowGirls picture viewer.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "storage/entity.h"

// Reads the gallery file at `path` into `storage`, or into a new storage
// when none is passed; its tags go into the tag registry. Returns the
// storage read into. Gives back `storage` as it was passed (none when none
// was) when the file cannot be opened, is no regular file (a FIFO, a
// device, a directory) or does not start with the "SGST"
// header and version "1". Prints nothing.
std::unique_ptr<Storage> storage_load(std::unique_ptr<Storage> storage, const std::string &path);

// The same for an open file, read from its current position.
std::unique_ptr<Storage> storage_parse(std::unique_ptr<Storage> storage, std::FILE *file);
