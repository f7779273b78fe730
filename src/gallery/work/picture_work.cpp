// SPDX-License-Identifier: GPL-3.0-or-later
// One picture's files: the decode, the thumbnail and the copied or
// re-encoded picture.
#include "gallery/work/picture_work.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>

#include "codecs/common/row_band.h"
#include "file/regular_file.h"
#include "file/report.h"
#include "gallery/interface_texts.h"
#include "gallery/work/resized_outputs.h"
#include "settings/picture_sizes.h"
#include "styles/style.h"

namespace {

// The loader's result when the working row of the palette path cannot be
// allocated, and the text its message box shows (without the line end,
// as the message is one line with the file after it).
constexpr int kLoadNoTemporaryBitmap = 1;
constexpr const char *kNoTemporaryBitmapText = "Can't allocate temporary bitmap";

// The thumbnail's name in its folder.
const std::string &thumbnail_name(const PictureTask &task) {
    return task.thumbnailName.empty() ? task.name : task.thumbnailName;
}

// Counts a file of the picture that was not written, with its message.
void note_unwritten(PictureOutcome &outcome, Text message, const std::string &file,
                    const std::string &reason) {
    outcome.messages.push_back(worker_message(message, file, reason));
    ++outcome.unwritten;
}

// Publishes `file` as `name`. A link that stood there was replaced, never
// followed, and is said; a failed rename is noted as unwritten.
bool publish(TemporaryOutput &file, const std::string &name, const std::string &path,
             PictureOutcome &outcome) {
    switch (file.publish(name)) {
        case PublishStatus::published:
            return true;
        case PublishStatus::replaced_link:
            outcome.messages.push_back(worker_message(path, kReplacedLinkReason));
            return true;
        case PublishStatus::failed:
            break;
    }
    note_unwritten(outcome, Text::kCannotWriteDestination, path, file.failure().reason);
    return false;
}

// A file meant for `folder` that is not open: counted, and said with
// `why` unless the folder itself was reported (`why` empty).
bool folder_open(const OutputFolder *folder, const std::string &why, const std::string &path,
                 PictureOutcome &outcome) {
    if (folder != nullptr) {
        return true;
    }
    ++outcome.unwritten;
    if (!why.empty()) {
        outcome.messages.push_back(worker_message(Text::kCannotWriteDestination, path, why));
    }
    return false;
}

// The mode of every file made from the open source: 0666 and the source's
// own mode (less the umask, as the file is created), so a thumbnail or a
// re-encoded picture shows no more of a private picture than its copy.
// 0600 when the source cannot be examined.
mode_t derived_mode(int source) {
    struct stat info {};
    return ::fstat(source, &info) == 0 ? (0666 & info.st_mode) : 0600;
}

// Writes `picture` as JPEG named `name` in `folder` when it has pixels,
// under a temporary name first, with permissions `mode` (derived_mode).
// A write that fails is noted in `outcome` and leaves nothing behind.
// True when the file is in place.
bool write_jpeg(const PicturePipeline &pipeline, int quality, const Picture &picture,
                const OutputFolder *folder, const std::string &whyMissing, const std::string &name,
                const std::string &path, mode_t mode, PictureOutcome &outcome,
                std::span<const uint8_t> iccProfile = {}) {
    if (picture.data == nullptr || !folder_open(folder, whyMissing, path, outcome)) {
        return false;
    }
    TemporaryOutput file;
    std::FILE *stream = file.create_unnamed(*folder, mode) ? file.stream() : nullptr;
    if (stream == nullptr) {
        note_unwritten(outcome, Text::kCannotWriteDestination, path, file.failure().reason);
        return false;
    }
    const std::optional<Failure> failure =
        iccProfile.empty()
            ? pipeline.writeJpeg(picture.data.get(), stream, path.c_str(), quality, picture.width,
                                 picture.height)
            : pipeline.writeJpegWithProfile(picture.data.get(), stream, path.c_str(), quality,
                                            picture.width, picture.height, iccProfile);
    if (failure) {
        // The writer's failure carries its reason: the system's for a
        // write that fell short, else the library's own.
        note_unwritten(outcome, Text::kCannotWriteDestination, path, failure->reason);
        return false;
    }
    return publish(file, name, path, outcome);
}

// Copies the open source as the picture file, into a file no more readable
// than the source (derived_mode). A failed copy is noted in `outcome`, with
// the source's path when that was what failed.
void copy_picture_file(const PictureTask &task, const PicturePipeline &pipeline, int source,
                       PictureOutcome &outcome) {
    if (!folder_open(task.pictures, task.picturesMissing, task.picturePath, outcome)) {
        return;
    }
    TemporaryOutput file;
    const std::optional<CopyRefusal> refusal =
        file.create_unnamed(*task.pictures, derived_mode(source))
            ? pipeline.copyFile(source, task.sourcePath.c_str(), file.descriptor())
            : CopyRefusal{Text::kCannotWriteDestination,
                          system_failure(task.picturePath, file.failure().error)};
    if (refusal) {
        const std::string &path =
            refusal->message == Text::kCannotFindSource ? task.sourcePath : task.picturePath;
        note_unwritten(outcome, refusal->message, path, refusal->failure.reason);
        return;
    }
    publish(file, task.name, task.picturePath, outcome);
}

// Why a source that opened did not decode. The loader's result 1 (a
// working row of the palette path could not be allocated) is said to the
// user, as the loader's own message box would; every other failure is a
// file that no decoder reads.
void note_not_decoded(int result, const std::string &sourcePath, PictureOutcome &outcome) {
    if (result == kLoadNoTemporaryBitmap) {
        WorkerMessage message;
        message.text = kNoTemporaryBitmapText;
        message.file = sourcePath;
        outcome.messages.push_back(std::move(message));
        outcome.skipped = SkipReason::no_memory;
        return;
    }
    outcome.skipped = SkipReason::not_a_picture;
}

// The outputs of the band path: the source decoded once into the resizers
// of the thumbnail and (re-encoded) the picture. Returns the loader's
// result; `thumb` and `picture` get the outputs that were made, and
// `noThumbnail` whether the decode ended because the thumbnail would be
// below 1 pixel.
int resize_while_decoding(const PictureTask &task, const GallerySettings &settings,
                          const PicturePipeline &pipeline, int source, Picture &thumb,
                          Picture &picture, PictureSize &full, bool &noThumbnail) {
    const bool reencode = settings.tJpeg != PictureFiles::kAsLoaded;
    ResizedOutputs outputs(settings, reencode);
    // A copied picture serves only its thumbnail: with fast thumbnails a
    // JPEG may be decoded reduced, sized by the thumbnail of the full
    // picture (whose size the thumbnail keeps all the same).
    const LoadHintRule rule = outputs.thumbnail_rule();
    const bool reduced = settings.fastThumbnails && !reencode;
    const int result =
        pipeline.loadRows(source, task.sourcePath.c_str(), outputs, reduced ? &rule : nullptr);
    full = outputs.full_size();
    noThumbnail = outputs.thumbnail_below_one_pixel();
    if (result != 0) {
        return result;
    }
    outputs.take_thumbnail(&thumb);
    outputs.take_picture(&picture);
    return 0;
}

// A style's own outputs of the open source, decoded once into `outputs`
// through the row sink of the pipeline. Returns the loader's result.
int decode_style_outputs(const PictureTask &task, const GallerySettings &settings,
                         const PicturePipeline &pipeline, int source, EntryOutputs &outputs) {
    // Fast thumbnails: a JPEG may be decoded reduced, to what the largest
    // output needs, as the thumbnail and picture path does for thumbnails.
    const LoadHintRule rule = outputs.reduced_decode_rule();
    return pipeline.loadRows(source, task.sourcePath.c_str(), outputs,
                             settings.fastThumbnails ? &rule : nullptr);
}

// The files of a style with outputs of its own (the modern style: the
// thumbnail and its 2x version, the web version where the page needs one),
// and the picture copied as it is.
PictureOutcome make_style_files(const PictureTask &task, const GallerySettings &settings,
                                const PicturePipeline &pipeline, int source,
                                const GalleryStyle &style) {
    PictureOutcome outcome;
    struct stat info {};
    const uint64_t bytes = ::fstat(source, &info) == 0 ? uint64_t(info.st_size) : 0;
    // The thumbnails and the web version keep an RGB colour profile; their
    // pixels are upright already, and they carry no EXIF block that could
    // turn them again.
    PictureMetadata metadata = pipeline.readMetadata(source, task.sourcePath.c_str());
    outcome.shown.facts = picture_facts(metadata);
    metadata.exif = std::vector<uint8_t>();
    const std::span<const uint8_t> profile(metadata.iccProfile);
    const std::unique_ptr<EntryOutputs> made =
        style.entry_outputs(settings, web_format_of(source, bytes));
    EntryOutputs &outputs = *made;
    if (const int result = decode_style_outputs(task, settings, pipeline, source, outputs)) {
        note_not_decoded(result, task.sourcePath, outcome);
        return outcome;
    }
    Picture thumb;
    if (!outputs.take_thumbnail(&thumb) || thumb.width < 1 || thumb.height < 1) {
        outcome.skipped = SkipReason::no_thumbnail;
        return outcome;
    }
    const int quality = effective_jpeg_quality(settings);
    const mode_t mode = derived_mode(source);
    ShownOutputs &shown = outcome.shown;
    shown.full = outputs.full_size();
    shown.thumbnail = PictureSize{thumb.width, thumb.height};
    shown.fileBytes = bytes;
    write_jpeg(pipeline, quality, thumb, task.thumbnails, task.thumbnailsMissing,
               thumbnail_name(task), task.thumbnailPath, mode, outcome, profile);
    thumb = Picture();
    Picture extra;
    // A task planned without the style's further files writes none.
    if (task.extras.size() >= outputs.extra_count()) {
        for (size_t i = 0; i < outputs.extra_count(); ++i) {
            const ExtraOutput &file = task.extras[i];
            const bool inPreviews = file.inPreviewDir;
            if (outputs.take_extra(i, &extra) &&
                write_jpeg(pipeline, quality, extra, inPreviews ? task.thumbnails : task.pictures,
                           inPreviews ? task.thumbnailsMissing : task.picturesMissing, file.name,
                           file.path, mode, outcome, profile)) {
                outputs.note_extra(i, PictureSize{extra.width, extra.height}, shown);
            }
        }
    }
    extra = Picture();
    copy_picture_file(task, pipeline, source, outcome);
    outcome.written = true;
    return outcome;
}

// The files of the band path, as make_picture_files writes them.
PictureOutcome make_banded_files(const PictureTask &task, const GallerySettings &settings,
                                 const PicturePipeline &pipeline, int source) {
    PictureOutcome outcome;
    Picture thumb;
    Picture picture;
    PictureSize full{-1, -1};
    bool noThumbnail = false;
    const int result =
        resize_while_decoding(task, settings, pipeline, source, thumb, picture, full, noThumbnail);
    outcome.shown.full = PictureSize{std::max(full.width, 0), std::max(full.height, 0)};
    if (noThumbnail) {
        // A picture all the same, said as such, not as a file no decoder reads.
        outcome.skipped = SkipReason::no_thumbnail;
        return outcome;
    }
    if (result != 0) {
        note_not_decoded(result, task.sourcePath, outcome);
        return outcome;
    }
    if (thumb.width < 1 || thumb.height < 1) {
        outcome.skipped = SkipReason::no_thumbnail;
        return outcome;
    }
    const mode_t mode = derived_mode(source);
    write_jpeg(pipeline, effective_jpeg_quality(settings), thumb, task.thumbnails,
               task.thumbnailsMissing, thumbnail_name(task), task.thumbnailPath, mode, outcome);
    thumb = Picture();
    if (settings.tJpeg == PictureFiles::kAsLoaded) {
        copy_picture_file(task, pipeline, source, outcome);
    } else if (picture.data != nullptr) {
        write_jpeg(pipeline, effective_jpeg_quality(settings), picture, task.pictures,
                   task.picturesMissing, task.name, task.picturePath, mode, outcome);
    }
    outcome.written = true;
    return outcome;
}

// Takes a picture's rows and keeps none of them.
class DroppedRows final : public RowSink {
  public:
    bool start(int, int, int) override { return true; }
    bool put_rows(const uint8_t *, size_t, int) override { return true; }
    bool finish() override { return true; }
    void abort() override {}
};

}  // namespace

uint64_t band_output_bytes(const GallerySettings &settings, uint64_t width, uint64_t height) {
    return page_style(settings.pageStyle).output_bytes(settings, width, height);
}

bool decodes_as_picture(int source, const char *path, const PicturePipeline &pipeline) {
    DroppedRows rows;
    return pipeline.loadRows(source, path, rows, nullptr) == 0;
}

PictureOutcome make_picture_files(const PictureTask &task, const GallerySettings &settings,
                                  const PicturePipeline &pipeline) {
    PictureOutcome outcome;
    // Opened once: the decode and the copy read this one file.
    const FileDescriptor source(open_regular_descriptor(task.sourcePath.c_str()));
    if (!source.valid()) {
        report_debug("Cannot open picture %s!\n", task.sourcePath.c_str());
        outcome.skipped = SkipReason::unreadable;
        return outcome;
    }
    const GalleryStyle &style = page_style(settings.pageStyle);
    if (style.has_entry_outputs()) {
        return make_style_files(task, settings, pipeline, source.get(), style);
    }
    return make_banded_files(task, settings, pipeline, source.get());
}
