// SPDX-License-Identifier: GPL-3.0-or-later
// Shared fixtures of the gallery tests: a scratch directory, file helpers
// and a stand-in picture pipeline that needs no real decoder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "gallery/plan/file_list.h"
#include "gallery/run/generate.h"
#include "settings/gallery_settings.h"

namespace gallery_test {

// A fresh directory under the system's temporary directory, removed again
// at the end of the test.
class ScratchDir {
  public:
    ScratchDir();
    ~ScratchDir();
    const std::filesystem::path &path() const { return path_; }
    std::string str() const { return path_.string(); }
    std::string operator/(const std::string &name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

std::string read_text(const std::string &path);
void write_text(const std::string &path, const std::string &text);

// Every entry under `root` by its relative path: a file with its bytes, a
// folder as "<dir>". For comparing whole gallery trees.
std::map<std::string, std::string> tree_of(const std::filesystem::path &root);

// Writes `rgb` (width x height x 3 bytes) as an 8-bit RGB PNG file.
void write_rgb_png(const std::string &path, int width, int height,
                   const std::vector<unsigned char> &rgb);

// A "picture" the stand-in loader decodes: a text file "PIC <w> <h>".
void write_fake_picture(const std::string &path, int width, int height);

// The stand-in decoder: hands the rows of a fake picture (grey, of the size
// it declares) to `sink` as a decoder of the program hands its rows, and
// returns as such a decoder does (0, or -1 for a file that is no fake
// picture or a sink that gave up). A format that cannot reduce: `rule` is
// never called.
int fake_load_rows(int source, const char *path, RowSink &sink, const LoadHintRule *rule);

// The stand-in pipeline: the program's pipeline with the stand-in decoder
// and a writer of "JPEG <w> <h> q<quality>" files in place of the codecs;
// the resizers and the rest are the program's own.
PicturePipeline fake_pipeline();

// A list of `names` (with `comments` where given) as the window builds it.
FileList make_list(GallerySettings &settings, const std::vector<std::string> &names,
                   const std::vector<std::string> &comments = {});

// What one run reported: the messages shown and the end state.
struct RunReport {
    std::vector<std::string> shown;       // their interface texts, in order
    std::vector<WorkerMessage> messages;  // the same messages whole
    int unwritten = 0;                    // unwrittenOutputs at the end
    RunCounts counts;                     // the run's whole count
    std::string ending;                   // the ending message's line
    const char *error = nullptr;
    int signals = 0;
    int isWorkingAtEnd = -1;
    int picturesWritten = 0;
    int foldersSkipped = 0;
    // Every skipped entry and folder told to noteSkipped, in order.
    std::vector<std::pair<std::string, SkipReason>> skipped;
};

// Runs Generate with the stand-in pipeline and `pages` from the list;
// `beforeSignal` (if set) runs at each progress signal with fileNr.
RunReport run_generate(const GallerySettings &settings, FileList &list,
                       const std::function<void(GenerationState &)> &onSignal = {});

}  // namespace gallery_test
