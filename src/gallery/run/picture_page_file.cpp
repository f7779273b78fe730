// SPDX-License-Identifier: GPL-3.0-or-later
// Picture page files: created, written whole, put in place.
#include "gallery/run/picture_page_file.h"

#include <cerrno>

#include "file/report.h"
#include "styles/common/page_names.h"
#include "styles/style.h"

bool open_page(const PicturePageFields &fields, const OutputFolder &folder, TemporaryOutput &file) {
    errno = 0;
    if (file.create_unnamed(folder) && file.stream() != nullptr) {
        return true;
    }
    report_failure(picture_page_path(fields.destination, fields.pictureDir, fields.name),
                   system_reason(errno));
    return false;
}

std::string picture_page_bytes(const PicturePageFields &fields, const GallerySettings &colors) {
    return page_style(colors.pageStyle).picture_page(fields, colors);
}

PublishStatus finish_page(const PicturePageFields &fields, const GallerySettings &colors,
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
        report_failure(path, system_reason(errno));
        file.discard();
        return PublishStatus::failed;
    }
    errno = 0;
    const PublishStatus status = file.publish(fields.name + ".html");
    if (status == PublishStatus::failed) {
        report_failure(path, system_reason(errno));
    }
    return status;
}

std::optional<PublishStatus> gen(const PicturePageFields &fields, const GallerySettings &colors,
                                 const OutputFolder &folder, const WriteGuard &mayWrite) {
    const std::string path = picture_page_path(fields.destination, fields.pictureDir, fields.name);
    if (mayWrite && !mayWrite(path)) {
        return std::nullopt;
    }
    TemporaryOutput file;
    if (!open_page(fields, folder, file)) {
        return PublishStatus::failed;
    }
    return finish_page(fields, colors, file);
}
