// SPDX-License-Identifier: GPL-3.0-or-later
// Picture page files: created, written whole, put in place.
#include "gallery/run/picture_page_file.h"

#include <cerrno>
#include <utility>

#include "file/report.h"
#include "styles/common/page_names.h"
#include "styles/style.h"

namespace {

// The failure of the page at `path` for the system's error `error`, also
// said in the debug output.
Failure page_failure(const std::string &path, int error) {
    Failure failure = system_failure(path, error);
    report_failure(failure.file, failure.reason);
    return failure;
}

}  // namespace

std::optional<Failure> open_page(const PicturePageFields &fields, const OutputFolder &folder,
                                 TemporaryOutput &file) {
    if (file.create_unnamed(folder) && file.stream() != nullptr) {
        return std::nullopt;
    }
    return page_failure(picture_page_path(fields.destination, fields.pictureDir, fields.name),
                        file.failure().error);
}

std::string picture_page_bytes(const PicturePageFields &fields, const GallerySettings &colors) {
    return page_style(colors.pageStyle).picture_page(fields, colors);
}

Result<PublishStatus> finish_page(const PicturePageFields &fields, const GallerySettings &colors,
                                  TemporaryOutput &file) {
    const std::string path = picture_page_path(fields.destination, fields.pictureDir, fields.name);
    const std::string page = picture_page_bytes(fields, colors);
    // An update leaves a page whose bytes are the same as they stand, with
    // its time, so that a copy to a web server takes only what changed.
    if (colors.update && file.keep_if_same(fields.name + ".html", page)) {
        return PublishStatus::published;
    }
    std::FILE *stream = file.stream();
    // A page cut short by a full disk is dropped: the same as a page that
    // could not be created, rather than a broken page that looks written.
    errno = 0;
    if (stream == nullptr || std::fwrite(page.data(), 1, page.size(), stream) != page.size()) {
        Failure failure = page_failure(path, errno);
        file.discard();
        return failure;
    }
    const PublishStatus status = file.publish(fields.name + ".html");
    if (status == PublishStatus::failed) {
        return page_failure(path, file.failure().error);
    }
    return status;
}

Result<PublishStatus> gen(const PicturePageFields &fields, const GallerySettings &colors,
                          const OutputFolder &folder) {
    TemporaryOutput file;
    if (std::optional<Failure> failure = open_page(fields, folder, file)) {
        return std::move(*failure);
    }
    return finish_page(fields, colors, file);
}
