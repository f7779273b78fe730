// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers of the fault tests: a record of a whole file tree (to prove that
// no source byte changed and nothing appeared outside the destination),
// small real JPEG pictures, and a run of the real generation worker.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "gallery/plan/file_list.h"
#include "gallery/run/generate.h"
#include "settings/gallery_settings.h"

namespace hostile {

// What one entry of a tree is: its kind and, for a file, all of its bytes;
// for a link, where it leads. FIFOs and devices are never opened.
struct EntryRecord {
    char kind = '?';  // f file, d directory, l link, p FIFO, c/b device, s socket
    std::string content;
    unsigned mode = 0;
    bool operator==(const EntryRecord &) const = default;
};
using TreeRecord = std::map<std::string, EntryRecord>;

// Every entry under `root` by its path relative to `root`; links are not
// followed, so a link loop is recorded as the links themselves.
TreeRecord record_tree(const std::filesystem::path &root);

// Names of the differences between two records, for a failure message.
std::string tree_difference(const TreeRecord &before, const TreeRecord &after);

// A small noisy JPEG (noise keeps the file from compressing away).
void write_jpeg_picture(const std::string &path, int width, int height, unsigned seed);

// The bytes of a small JPEG made once and reused.
const std::string &small_jpeg_bytes();

// Settings for a run from `source` into `destination`, copying pictures.
GallerySettings settings_for(const std::string &source, const std::string &destination);

// The list the window builds from every plain file of `source`.
FileList list_of_directory(GallerySettings &settings);

struct RunResult {
    std::vector<std::string> shown;  // message boxes, in order
    std::vector<std::string> lines;  // the same with file and reason
    const char *error = nullptr;     // errorString at the end
    int isWorkingAtEnd = -1;
    int finished = 0;       // fileNr at the end
    std::string errorFile;  // what the error is about
    int unwritten = 0;      // outputs that could not be written
};

// Runs Generate (the real pipeline unless `pipeline` is given); `onPicture`
// runs at each progress signal with the number of pictures done so far.
// A run that does not end within `seconds` aborts the test program, so a
// hang shows as a failure rather than a stuck test. `jobs` picture threads
// make the pictures (1, or a pool as the window uses).
RunResult run_worker(const GallerySettings &settings, FileList &list,
                     const std::function<void(int done)> &onPicture = {},
                     const PicturePipeline *pipeline = nullptr, int seconds = 600, int jobs = 1);

// True when the file at `path` decodes with the program's loader.
bool decodes(const std::string &path);

// Checks every file the run left in the destination: a picture is the
// source's bytes (copied), a thumbnail decodes; nothing is half written.
// Returns a description of each fault found, empty when none.
std::vector<std::string> check_destination(const GallerySettings &settings);

}  // namespace hostile
