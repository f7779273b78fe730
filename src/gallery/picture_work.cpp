// One picture's files: the decode, the thumbnail and the copied or
// re-encoded picture.
#include "gallery/picture_work.h"

#include <algorithm>
#include <cerrno>

#include "file/debug_output.h"
#include "gallery/interface_texts.h"
#include "gallery/output_file.h"
#include "gallery/picture_sizes.h"

namespace {

constexpr int kJpegQuality = 100;

// Why the operation just failed: the reason it reported, or else the
// system's text for `error` (the errno it left), or empty.
std::string failure_reason(int error) {
    std::string reason = take_failure_reason();
    return reason.empty() ? system_reason(error) : reason;
}

// Counts a file of the picture that was not written, with its message.
void note_unwritten(PictureOutcome &outcome, int message, const std::string &file, int error) {
    outcome.messages.push_back(worker_message(message, file, failure_reason(error)));
    ++outcome.unwritten;
}

// Writes `picture` as JPEG at `path` when it has pixels, replacing the
// entry there. A write that fails is noted in `outcome`.
void write_jpeg(const PicturePipeline &pipeline, const Picture &picture, const std::string &path,
                PictureOutcome &outcome) {
    if (picture.data == nullptr) {
        return;
    }
    take_failure_reason();
    errno = 0;
    if (pipeline.writeJpeg(picture.data.get(), path.c_str(), kJpegQuality, picture.width,
                           picture.height) != 0) {
        note_unwritten(outcome, MSG_CANNOT_WRITE_DESTINATION, path, errno);
    }
}

// Copies the source as the picture file; a failed copy is noted in
// `outcome`, with the source's path when that was what failed.
void copy_picture_file(const PictureTask &task, const PicturePipeline &pipeline,
                       PictureOutcome &outcome) {
    take_failure_reason();
    errno = 0;
    const int message = pipeline.copyFile(task.sourcePath.c_str(), task.picturePath.c_str());
    if (message != 0) {
        const std::string &file =
            message == MSG_CANNOT_FIND_SOURCE ? task.sourcePath : task.picturePath;
        note_unwritten(outcome, message, file, errno);
    }
}

// The picture file when it is re-encoded: resized by tScale first.
void reencode_picture(const PictureTask &task, const GallerySettings &settings,
                      const PicturePipeline &pipeline, Picture &loaded, PictureOutcome &outcome) {
    if (loaded.data == nullptr || loaded.width < 1 || loaded.height < 1) {
        return;
    }
    if (const auto size = picture_size(settings, loaded.width, loaded.height)) {
        pipeline.resizePicture(&loaded, size->width, size->height, settings.scaleMode);
    }
    remove_output_entry(task.picturePath);
    write_jpeg(pipeline, loaded, task.picturePath, outcome);
}

// Decodes the source into `loaded` and gives the full picture's size in
// `full`: a copied picture serves only its thumbnail, so with fast
// thumbnails a reduced decode does, sized by the thumbnail of the full
// picture. Returns the loader's result.
int load_source(const PictureTask &task, const GallerySettings &settings,
                const PicturePipeline &pipeline, Picture &loaded, PictureSize &full) {
    full = PictureSize{-1, -1};
    int result = 0;
    if (settings.fastThumbnails && settings.tJpeg == 1) {
        result = pipeline.loadForSize(task.sourcePath.c_str(), &loaded, [&](int width, int height) {
            full = PictureSize{width, height};
            const PictureSize thumbnail = thumbnail_size(settings, width, height);
            return LoadHint{std::max(0, thumbnail.width), std::max(0, thumbnail.height)};
        });
    } else {
        result = pipeline.load(task.sourcePath.c_str(), &loaded);
    }
    if (full.width < 0) {
        full = PictureSize{loaded.width, loaded.height};
    }
    return result;
}

}  // namespace

PictureOutcome make_picture_files(const PictureTask &task, const GallerySettings &settings,
                                  const PicturePipeline &pipeline) {
    PictureOutcome outcome;
    Picture loaded;
    PictureSize full;
    if (load_source(task, settings, pipeline, loaded, full) != 0) {
        return outcome;
    }
    const PictureSize size = thumbnail_size(settings, full.width, full.height);
    if (size.width < 1 || size.height < 1) {
        return outcome;
    }
    // A copied picture needs the decoded pixels only for the thumbnail, so
    // they become the thumbnail without a copy; the result is the same.
    // A re-encoded one stays whole for the picture: the program's own
    // resize reads it without a full-size copy, with the same pixels.
    Picture thumb;
    if (settings.tJpeg == 1) {
        thumb = std::move(loaded);
        pipeline.resizeThumbnail(&thumb, size.width, size.height, settings.scaleMode);
    } else if (pipeline.resizeThumbnail == Convert && loaded.data != nullptr) {
        if (scale_into(&loaded, &thumb, size.width, size.height, settings.scaleMode) == 0) {
            copy_picture(&thumb, &loaded);  // as Convert leaves a copy it cannot resize
        }
    } else {
        copy_picture(&thumb, &loaded);
        pipeline.resizeThumbnail(&thumb, size.width, size.height, settings.scaleMode);
    }
    if (thumb.width < 1 || thumb.height < 1) {
        return outcome;
    }
    remove_output_entry(task.thumbnailPath);
    write_jpeg(pipeline, thumb, task.thumbnailPath, outcome);
    thumb = Picture();
    if (settings.tJpeg == 1) {
        copy_picture_file(task, pipeline, outcome);
    } else {
        reencode_picture(task, settings, pipeline, loaded, outcome);
    }
    outcome.written = true;
    return outcome;
}
