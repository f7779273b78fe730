// One picture's files: the decode, the thumbnail and the copied or
// re-encoded picture.
#include "gallery/picture_work.h"

#include "gallery/output_file.h"
#include "gallery/picture_sizes.h"

namespace {

constexpr int kJpegQuality = 100;

// Writes `picture` as JPEG at `path` when it has pixels, replacing the
// entry there.
void write_jpeg(const PicturePipeline &pipeline, const Picture &picture, const std::string &path) {
    if (picture.data == nullptr) {
        return;
    }
    pipeline.writeJpeg(picture.data.get(), path.c_str(), kJpegQuality, picture.width,
                       picture.height);
}

// The picture file when it is re-encoded: resized by tScale first.
void reencode_picture(const PictureTask &task, const GallerySettings &settings,
                      const PicturePipeline &pipeline, Picture &loaded) {
    if (loaded.data == nullptr || loaded.width < 1 || loaded.height < 1) {
        return;
    }
    if (const auto size = picture_size(settings, loaded.width, loaded.height)) {
        pipeline.resizePicture(&loaded, size->width, size->height, settings.scaleMode);
    }
    remove_output_entry(task.picturePath);
    write_jpeg(pipeline, loaded, task.picturePath);
}

}  // namespace

PictureOutcome make_picture_files(const PictureTask &task, const GallerySettings &settings,
                                  const PicturePipeline &pipeline) {
    PictureOutcome outcome;
    Picture loaded;
    if (pipeline.load(task.sourcePath.c_str(), &loaded) != 0) {
        return outcome;
    }
    const PictureSize size = thumbnail_size(settings, loaded.width, loaded.height);
    if (size.width < 1 || size.height < 1) {
        return outcome;
    }
    // A copied picture needs the decoded pixels only for the thumbnail, so
    // they become the thumbnail without a copy; the result is the same.
    Picture thumb;
    if (settings.tJpeg == 1) {
        thumb = std::move(loaded);
    } else {
        copy_picture(&thumb, &loaded);
    }
    pipeline.resizeThumbnail(&thumb, size.width, size.height, settings.scaleMode);
    if (thumb.width < 1 || thumb.height < 1) {
        return outcome;
    }
    remove_output_entry(task.thumbnailPath);
    write_jpeg(pipeline, thumb, task.thumbnailPath);
    thumb = Picture();
    if (settings.tJpeg == 1) {
        outcome.message = pipeline.copyFile(task.sourcePath.c_str(), task.picturePath.c_str());
    } else {
        reencode_picture(task, settings, pipeline, loaded);
    }
    outcome.written = true;
    return outcome;
}
