// SPDX-License-Identifier: GPL-3.0-or-later
// The order of an album's pictures: as listed by name, or by date taken.
#pragma once

#include <cstddef>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "settings/gallery_settings.h"

// The date the picture at `path` was taken, as "YYYY-MM-DD HH:MM:SS": its
// EXIF DateTimeOriginal, else the file's modification time on the local
// clock (the camera's clock is a local one too). Empty when the file
// cannot be read at all.
std::string date_taken_key(const std::string &path);

// The two halves of date_taken_key: the EXIF DateTimeOriginal of the
// picture at `path` (empty when it has none), which costs a read of its
// header, and the file's modification time on the local clock, which
// costs a stat.
std::string exif_date_taken(const std::string &path);
std::string file_date_key(const std::string &path);

// `seconds` since the epoch as file_date_key gives them, for a caller that
// has the file's time already.
std::string file_time_key(std::time_t seconds);

// The positions of entries 0 to names.size() - 1 in the order `order`
// (settings.pictureOrder): by name keeps the listed order; by date sorts by
// `dateOf(position)`, oldest or newest first, with equal dates by name in
// the listing's name order (and equal names as listed). An entry without
// a date comes last.
std::vector<size_t> picture_order(PictureOrder order, const std::vector<std::string> &names,
                                  const std::function<std::string(size_t)> &dateOf);
