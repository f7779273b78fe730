// SPDX-License-Identifier: GPL-3.0-or-later
// The work of one picture: decode, thumbnail, and the picture's own file.
#pragma once

#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "file/safe_output.h"

#include "codecs/cost_estimate.h"
#include "codecs/jpeg/jpeg_writer.h"
#include "codecs/loader.h"
#include "codecs/picture_metadata.h"
#include "gallery/plan/output_plan.h"
#include "gallery/plan/skip_reason.h"
#include "gallery/work/copy_file.h"
#include "gallery/worker_message.h"
#include "pixels/decode_limits.h"
#include "pixels/picture.h"
#include "settings/gallery_settings.h"
#include "styles/common/shown_outputs.h"
#include "styles/page_fields.h"

// The picture operations the worker calls, each step it takes. The defaults
// are the program's pipeline; tests put their own codecs in their place
// (a stand-in decoder that hands rows, a writer that notes its sizes) and
// run the program's path between them. The source is opened once:
// `loadRows` decodes the open file (`path` names it) and `copyFile` copies
// that same file, so a source swapped between the two is never published.
// The writers write into files the worker created under temporary names;
// `path` names the file in reports.
struct PicturePipeline {
    // Decodes the open file into a row sink, top to bottom (the contract of
    // load_open_picture_rows): the thumbnail, the re-encoded picture and a
    // style's own outputs are resized from the rows while they are
    // decoded, and the whole picture is never held. `rule`, when given,
    // lets a decoder that can reduce decode smaller.
    int (*loadRows)(int source, const char *path, RowSink &sink,
                    const LoadHintRule *rule) = load_open_picture_rows;
    std::optional<Failure> (*writeJpeg)(const unsigned char *data, std::FILE *file,
                                        const char *path, int quality, int width,
                                        int height) = write_JPEG_file;
    std::optional<CopyRefusal> (*copyFile)(int source, const char *sourcePath,
                                           int target) = CopyFile;
    // A style with outputs of its own: the open source's EXIF block and colour profile,
    // and the writer of a JPEG that keeps such a profile (used only when
    // there is one; writeJpeg otherwise).
    PictureMetadata (*readMetadata)(int source, const char *path) = read_open_picture_metadata;
    std::optional<Failure> (*writeJpegWithProfile)(
        const unsigned char *data, std::FILE *file, const char *path, int quality, int width,
        int height, std::span<const uint8_t> iccProfile) = write_JPEG_file;
    // What the decode of the file into the resizers will cost, from its
    // header alone: `outputs` gives what the resized outputs keep.
    PictureCost (*estimateCost)(const char *path, const OutputBytes &outputs) = estimate_rows_cost;
};

// Bytes the band path keeps of a width x height picture's outputs, as the
// page style counts them (GalleryStyle::output_bytes).
uint64_t band_output_bytes(const GallerySettings &settings, uint64_t width, uint64_t height);

// Whether the open file `source` decodes as a picture through `pipeline`:
// its rows are decoded and dropped, so no picture of any size is held.
bool decodes_as_picture(int source, const char *path, const PicturePipeline &pipeline);

// The three files of one picture, already checked for length and for
// not being a source. The paths name them in messages; the files are made
// as `name` in the two folders, which outlive the task. A null folder
// could not be reached: what goes there is not written.
struct PictureTask {
    std::string sourcePath;
    std::string thumbnailPath;
    std::string picturePath;
    std::string name;
    // The thumbnail's name in its folder; empty: `name`.
    std::string thumbnailName;
    // The style's further files (PlannedPicture::extras).
    std::vector<ExtraOutput> extras;
    const OutputFolder *thumbnails = nullptr;
    const OutputFolder *pictures = nullptr;
    // Why a folder is not open, for the messages of the files meant for
    // it; empty when the folder itself was reported once for the whole run
    // (a link), and its files are counted without a message of their own.
    std::string thumbnailsMissing;
    std::string picturesMissing;
};

// A picture page as its picture's thread wrote it: the run writes it again,
// in list order, should a neighbour it links to turn out to have no page.
struct WrittenPage {
    bool tried = false;  // false: no page was written (no picture, cancelled)
    PublishStatus status = PublishStatus::failed;
    bool made = false;         // a file was put in place (not a standing page kept)
    PicturePageFields fields;  // as written, with its Previous and Next
    std::string reason;        // why a failed page is missing
};

// What became of one picture.
struct PictureOutcome {
    bool written = false;  // it has a thumbnail: its page and cell follow
    // Messages to show the user, in the order they arose; their files are
    // the full paths the work used.
    std::vector<WorkerMessage> messages;
    int unwritten = 0;  // its files (thumbnail, picture) not written
    // Why there is no picture when not `written`; `none` when written.
    SkipReason skipped = SkipReason::none;
    // What was written for the pages to show (a style without outputs of
    // its own: the picture's size, full, alone).
    ShownOutputs shown{};
    // The picture's page, written by the thread that made the picture,
    // with the neighbours it is expected to have.
    WrittenPage page{};
};

// Decodes the source once, writes the thumbnail (JPEG at
// effective_jpeg_quality) and the picture (copied, or re-encoded by
// settings.tScale). A style with outputs of its own (the modern style's
// thumbnail, 2x thumbnail and web version) has the picture always copied,
// and its outputs made from the one decode; `shown` tells the pages what
// was written. With settings.fastThumbnails and a copied picture, a JPEG
// source is decoded at a reduced size that is still at least twice the
// thumbnail; the thumbnail's size is the one of the full picture all the
// same. Touches nothing
// but its inputs and the two output files, so pictures can be made in
// parallel. A source that does not decode, or a thumbnail below 1 pixel,
// gives an outcome that is not written. A thumbnail or picture that cannot
// be written is counted and gets a message with its file and the reason.
// Each file is written under a temporary name and renamed into place when
// whole; a link at its name is replaced and reported, never followed;
// every file made from the source (thumbnails, the copy or re-encoded
// picture, the web version) is no more readable than the source: 0666 and
// its mode, less the umask.
PictureOutcome make_picture_files(const PictureTask &task, const GallerySettings &settings,
                                  const PicturePipeline &pipeline);
