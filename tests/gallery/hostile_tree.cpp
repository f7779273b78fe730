// SPDX-License-Identifier: GPL-3.0-or-later
// Tree records, small pictures and worker runs for the fault tests.
#include "hostile_tree.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <future>
#include <set>
#include <sstream>
#include <thread>

#include "codecs/jpeg/jpeg_writer.h"
#include "codecs/loader.h"
#include "file/directory_scan.h"

namespace fs = std::filesystem;

namespace hostile {

namespace {

// Builds the inputs of the fault tests, runs the worker on them and inspects what is left on disk.
// A test can record a tree before and after a run and compare the two records, while
// settings_for() and list_of_directory() prepare what run_worker() needs. Afterwards
// check_destination() reads the output back, comparing copied pictures by their bytes and decoding
// the others. The directory walks use error codes instead of exceptions, so a directory that
// cannot be opened counts as empty.
std::string read_all(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

char kind_of(mode_t mode) {
    if (S_ISREG(mode))
        return 'f';
    if (S_ISDIR(mode))
        return 'd';
    if (S_ISLNK(mode))
        return 'l';
    if (S_ISFIFO(mode))
        return 'p';
    if (S_ISCHR(mode))
        return 'c';
    if (S_ISBLK(mode))
        return 'b';
    if (S_ISSOCK(mode))
        return 's';
    return '?';
}

}  // namespace

TreeRecord record_tree(const fs::path &root) {
    TreeRecord record;
    std::error_code error;
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end;
         it.increment(error)) {
        struct stat info {};
        // lstat describes a link itself, not its target, so dangling links and loops are recorded
        // too. An entry that cannot be examined is left out of the record.
        if (::lstat(it->path().c_str(), &info) != 0) {
            continue;
        }
        EntryRecord entry;
        entry.kind = kind_of(info.st_mode);
        // Keeps the permission bits with setuid, setgid and sticky. The file type is dropped
        // because kind already holds it. A changed permission therefore shows up as a difference.
        entry.mode = info.st_mode & 07777;
        // Only regular files are opened, since opening a FIFO for reading would block until
        // something writes to it.
        if (entry.kind == 'f') {
            entry.content = read_all(it->path());
        } else if (entry.kind == 'l') {
            entry.content = fs::read_symlink(it->path(), error).string();
        }
        record.emplace(it->path().lexically_relative(root).string(), std::move(entry));
    }
    return record;
}

// Walks the old record for missing and changed names, then the new one for added names. A renamed
// file is therefore listed twice, as " gone:a new:b". Equal records give an empty string.
std::string tree_difference(const TreeRecord &before, const TreeRecord &after) {
    std::string text;
    for (const auto &[name, entry] : before) {
        const auto found = after.find(name);
        if (found == after.end()) {
            text += " gone:" + name;
        } else if (!(found->second == entry)) {
            text += " changed:" + name;
        }
    }
    for (const auto &[name, entry] : after) {
        if (!before.contains(name)) {
            text += " new:" + name;
        }
    }
    return text;
}

void write_jpeg_picture(const std::string &path, int width, int height, unsigned seed) {
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
    unsigned state = seed * 2654435761u + 1;
    for (unsigned char &value : rgb) {
        // A linear congruential generator that relies on unsigned wrap-around, so a seed gives the
        // same pixels each time. The byte is taken from bits 16 to 23 because the lowest bits of
        // such a generator repeat after a few steps.
        state = state * 1103515245u + 12345u;
        value = static_cast<unsigned char>(state >> 16);
    }
    // A failed assertion returns from this function only. The caller carries on, so it must not
    // take the file's existence for granted.
    ASSERT_EQ(write_JPEG_file(rgb.data(), path.c_str(), 90, width, height), std::nullopt) << path;
}

const std::string &small_jpeg_bytes() {
    static const std::string bytes = [] {
        const fs::path path =
            fs::temp_directory_path() / ("tessarine-small-" + std::to_string(::getpid()) + ".jpg");
        write_jpeg_picture(path.string(), 24, 16, 7);
        std::string content = read_all(path);
        fs::remove(path);
        return content;
    }();
    return bytes;
}

GallerySettings settings_for(const std::string &source, const std::string &destination) {
    GallerySettings settings;
    settings.tSrcName = source;
    settings.tDstName = destination;
    settings.tPreviewWidth = 8;
    settings.tPreviewHeight = 8;
    settings.tJpeg = PictureFiles::kAsLoaded;
    return settings;
}

FileList list_of_directory(GallerySettings &settings) {
    FileListSource source;
    for (DirectoryEntry &entry : list_plain_files(settings.tSrcName, true)) {
        source.selected.push_back({entry.name, entry.comment});
    }
    FileList list;
    // The list is initialised before createFileList fills it.
    initFileList(list);
    createFileList(list, settings, source);
    return list;
}

RunResult run_worker(const GallerySettings &settings, FileList &list,
                     const std::function<void(int)> &onPicture, const PicturePipeline *pipeline,
                     int seconds, int jobs) {
    RunResult result;
    GenerationState state;
    state.jobs = jobs;
    state.pages = compute_pages(list.filesInDir, settings.picsColumns, settings.tColumnsOnPage);
    state.onProgress = [&] {
        if (onPicture && state.tIsWorking == 1) {
            // fileNr counts from 0, so the callback receives 1 when the first picture is reported.
            onPicture(state.fileNr + 1);
        }
    };
    state.showMessage = [&](const WorkerMessage &message) {
        result.shown.emplace_back(message.text);
        result.lines.push_back(message_line(message));
    };
    // A thread cannot be joined with a time limit, so the worker signals its end through a
    // promise, which can be waited for with one.
    std::promise<void> ended;
    std::future<void> end = ended.get_future();
    std::thread worker([&] {
        Generate(settings, list, state, pipeline != nullptr ? *pipeline : PicturePipeline{});
        ended.set_value();
    });
    if (end.wait_for(std::chrono::seconds(seconds)) != std::future_status::ready) {
        std::fprintf(stderr, "the worker did not end within %d s: it hangs\n", seconds);
        // Returning is not possible here: the worker still uses the local state and result, and
        // destroying a thread that has not been joined ends the program anyway.
        std::abort();
    }
    worker.join();
    // The state is read only after the join, when the worker can no longer change it.
    result.error = state.errorString;
    result.isWorkingAtEnd = state.tIsWorking;
    result.finished = state.fileNr;
    result.errorFile = state.errorFile;
    result.unwritten = state.counts.unwrittenOutputs;
    return result;
}

bool decodes(const std::string &path) {
    Picture picture;
    const bool ok = LoadDTPicture(path.c_str(), &picture) == 0;
    // Runs after a failed load as well, so whatever the loader left in the picture is released on
    // both paths.
    RemoveDTPicture(&picture);
    return ok;
}

std::vector<std::string> check_destination(const GallerySettings &settings) {
    std::vector<std::string> faults;
    // Holds the contents of the source files, not their names, because output names can differ
    // from source names. A copied picture passes if its bytes equal those of one of the sources.
    std::set<std::string> sources;
    std::error_code error;
    for (fs::directory_iterator it(settings.tSrcName, error), end; !error && it != end;
         it.increment(error)) {
        // is_regular_file follows links, so links to files need their own test to be left out.
        if (it->is_regular_file(error) && !it->is_symlink(error)) {
            sources.insert(read_all(it->path()));
        }
    }
    const fs::path pictures = fs::path(settings.tDstName) / settings.tPictureDir;
    for (fs::directory_iterator it(pictures, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.ends_with(".html")) {
            // The closing tag is the last thing written to a page, so a page that was cut short
            // does not end with it.
            if (!read_all(it->path()).ends_with("</html>\n")) {
                faults.push_back("cut picture page " + name);
            }
        } else if (settings.tJpeg == PictureFiles::kAsLoaded
                       ? !sources.contains(read_all(it->path()))
                       : !decodes(it->path().string())) {
            faults.push_back("cut picture " + name);
        }
    }
    const fs::path thumbnails = fs::path(settings.tDstName) / settings.tPreviewDir;
    for (fs::directory_iterator it(thumbnails, error), end; !error && it != end;
         it.increment(error)) {
        if (!decodes(it->path().string())) {
            faults.push_back("cut thumbnail " + it->path().filename().string());
        }
    }
    for (fs::directory_iterator it(settings.tDstName, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        // Matches index.html and the numbered 0index.html, 1index.html and so on when tHtmlName is
        // index.html. Other files in the destination are not looked at.
        if (name.ends_with(settings.tHtmlName) && !read_all(it->path()).ends_with("</html>\n")) {
            faults.push_back("cut index page " + name);
        }
    }
    return faults;
}

}  // namespace hostile
