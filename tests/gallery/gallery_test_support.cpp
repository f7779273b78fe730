// SPDX-License-Identifier: GPL-3.0-or-later
// The gallery tests' scratch directories and stand-in picture pipeline.
#include "gallery_test_support.h"

#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace gallery_test {

// Supplies what a gallery test needs around one call of Generate: a temporary directory, text
// files that stand in for pictures, a list built from names, and a report of the run.
// fake_load_rows turns a "PIC w h" file into grey rows and fake_write records the size and quality
// it is given, so a test can read the outcome back as text. run_generate hooks its own callbacks
// into a GenerationState, calls Generate, and copies counts and messages into the RunReport before
// the state goes away.
ScratchDir::ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tessarine-XXXXXX").string();
    // mkdtemp overwrites the X's in pattern itself, so path_ can take the finished name from it
    // afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "cannot make a scratch directory";
    }
    path_ = pattern;
}

ScratchDir::~ScratchDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code error;
    std::filesystem::remove_all(path_, error);
}

void write_rgb_png(const std::string &path, int width, int height,
                   const std::vector<unsigned char> &rgb) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    // A row stride of 0 lets libpng assume tightly packed rows of width x 3 bytes. ASSERT_NE
    // returns from this function only; the calling test carries on.
    ASSERT_NE(png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr), 0);
}

std::string read_text(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

void write_text(const std::string &path, const std::string &text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

void write_fake_picture(const std::string &path, int width, int height) {
    write_text(path, "PIC " + std::to_string(width) + " " + std::to_string(height));
}

namespace {

// Hands `height` grey rows of `width` pixels to `sink`, in the blocks it
// prefers, as a decoder does: 0 once the sink finished, else -1 after
// aborting it.
int hand_grey_rows(int width, int height, RowSink &sink) {
    if (!sink.start(width, height, 3)) {
        sink.abort();
        return -1;
    }
    // At least 1 keeps the loop below advancing, and at most 64 bounds the buffer. With blocks of
    // 64, a height of 100 is handed over as 64 rows and then 36.
    const int block = std::clamp(sink.preferred_rows(), 1, 64);
    const size_t stride = static_cast<size_t>(width) * 3;
    const std::vector<uint8_t> rows(stride * static_cast<size_t>(block), 128);
    for (int y = 0; y < height; y += block) {
        if (!sink.put_rows(rows.data(), stride, std::min(block, height - y))) {
            sink.abort();
            return -1;
        }
    }
    if (!sink.finish()) {
        sink.abort();
        return -1;
    }
    return 0;
}

// The size the fake picture at the open `source` declares, read from its
// first byte as the real decoders read; false when it is no fake picture.
bool fake_picture_size(int source, int &width, int &height) {
    char text[64] = {};
    // Reading one byte less than the buffer leaves a terminating zero for sscanf, and pread at
    // offset 0 does not depend on the descriptor's current position.
    const ssize_t length = ::pread(source, text, sizeof text - 1, 0);
    return length > 0 && std::sscanf(text, "PIC %d %d", &width, &height) == 2 && width >= 1 &&
           height >= 1 && width <= 100000 && height <= 100000;
}

}  // namespace

int fake_load_rows(int source, const char *, RowSink &sink, const LoadHintRule *) {
    int width = 0;
    int height = 0;
    return fake_picture_size(source, width, height) ? hand_grey_rows(width, height, sink) : -1;
}

namespace {

std::optional<Failure> fake_write(const unsigned char *, std::FILE *file, const char *path,
                                  int quality, int width, int height) {
    if (std::fprintf(file, "JPEG %d %d q%d", width, height, quality) > 0) {
        return std::nullopt;
    }
    return system_failure(path, errno);
}

}  // namespace

PicturePipeline fake_pipeline() {
    PicturePipeline pipeline;
    pipeline.loadRows = fake_load_rows;
    pipeline.writeJpeg = fake_write;
    return pipeline;
}

FileList make_list(GallerySettings &settings, const std::vector<std::string> &names,
                   const std::vector<std::string> &comments) {
    FileListSource source;
    for (size_t i = 0; i < names.size(); ++i) {
        // The comments may be fewer than the names; entries past their end get an empty one.
        source.selected.push_back({names[i], i < comments.size() ? comments[i] : ""});
    }
    FileList list;
    initFileList(list);
    createFileList(list, settings, source);
    return list;
}

RunReport run_generate(const GallerySettings &settings, FileList &list,
                       const std::function<void(GenerationState &)> &onSignal) {
    RunReport report;
    GenerationState state;
    state.pages = compute_pages(list.filesInDir, settings.picsColumns, settings.tColumnsOnPage);
    state.onProgress = [&] {
        ++report.signals;
        // Each signal is counted, but the hook is called only while tIsWorking is 1, so a closing
        // signal sent after the work shows up in the count alone.
        if (onSignal && state.tIsWorking == 1) {
            onSignal(state);
        }
    };
    state.showMessage = [&](const WorkerMessage &message) {
        report.shown.emplace_back(message.text);
        report.messages.push_back(message);
    };
    state.noteSkipped = [&](const std::string &path, SkipReason why) {
        report.skipped.emplace_back(path, why);
    };
    Generate(settings, list, state, fake_pipeline());
    report.picturesWritten = state.counts.picturesWritten;
    report.foldersSkipped = state.counts.foldersSkipped;
    report.error = state.errorString;
    report.unwritten = state.counts.unwrittenOutputs;
    report.counts = state.counts;
    report.ending = message_line(ending_message(state));
    report.isWorkingAtEnd = state.tIsWorking;
    return report;
}

std::map<std::string, std::string> tree_of(const std::filesystem::path &root) {
    std::map<std::string, std::string> tree;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string relative = std::filesystem::relative(entry.path(), root).string();
        // The map orders by path, so comparing two trees does not depend on the order in which the
        // directory is walked.
        tree[relative] = entry.is_directory() ? "<dir>" : read_text(entry.path().string());
    }
    return tree;
}

}  // namespace gallery_test
