// SPDX-License-Identifier: GPL-3.0-or-later
// Sorting an album's pictures by the date they were taken.
#include "gallery/plan/picture_order.h"

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <numeric>

#include "codecs/picture_facts.h"
#include "codecs/picture_metadata.h"
#include "file/directory_scan.h"
#include "settings/gallery_settings.h"

// Turns a picture's date into text that sorts as time does, then orders list positions by such
// texts. The EXIF date is tried first, and the file's modification time is looked up only when
// that is empty. picture_order opens no file itself: its dates come from the caller's dateOf.
std::string date_taken_key(const std::string &path) {
    std::string taken = exif_date_taken(path);
    return taken.empty() ? file_date_key(path) : taken;
}

std::string exif_date_taken(const std::string &path) {
    return date_time_original(read_picture_metadata(path));
}

std::string file_date_key(const std::string &path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return std::string();
    }
    return file_time_key(info.st_mtime);
}

std::string file_time_key(std::time_t seconds) {
    std::tm parts{};
    if (::localtime_r(&seconds, &parts) == nullptr) {
        return std::string();
    }
    char text[32];
    // A four-digit year gives 19 characters; a text that did not fit would give length 0 and so an
    // empty key.
    const size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return std::string(text, length);
}

std::vector<size_t> picture_order(PictureOrder order, const std::vector<std::string> &names,
                                  const std::function<std::string(size_t)> &dateOf) {
    std::vector<size_t> positions(names.size());
    std::iota(positions.begin(), positions.end(), size_t{0});
    if (order != PictureOrder::kDate && order != PictureOrder::kDateNewest) {
        return positions;
    }
    std::vector<std::string> dates;
    dates.reserve(names.size());
    // Each date is fetched once, ahead of the sort, because the comparison meets the same entry
    // many times.
    for (size_t i = 0; i < names.size(); ++i) {
        dates.push_back(dateOf(i));
    }
    const bool newestFirst = order == PictureOrder::kDateNewest;
    std::stable_sort(positions.begin(), positions.end(), [&](size_t a, size_t b) {
        const std::string &dateA = dates[a];
        const std::string &dateB = dates[b];
        if (dateA != dateB) {
            // The dates differ, so just one is empty here: the dated entry goes first, whichever
            // direction is asked for.
            if (dateA.empty() || dateB.empty()) {
                return dateB.empty();
            }
            return newestFirst ? dateB < dateA : dateA < dateB;
        }
        // Equal names compare as neither less, and the stable sort then keeps their listed order.
        return natural_less(names[a], names[b]);
    });
    return positions;
}
