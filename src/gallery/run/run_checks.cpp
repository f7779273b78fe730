// SPDX-License-Identifier: GPL-3.0-or-later
// The checks before a run: its folders, its names, its source's lock.
#include "gallery/run/run_checks.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "file/report.h"
#include "settings/output_name_rules.h"

DirectoryLock::DirectoryLock(const std::string &path)
    : fd_(::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)),
      error_(fd_ < 0 ? errno : 0) {}

DirectoryLock::~DirectoryLock() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

std::string DirectoryLock::reason() const {
    return system_reason(error_);
}

std::optional<std::string> neither_folder_opens(const GallerySettings &s) {
    const DirectoryLock source(s.tSrcName);
    const DirectoryLock destination(s.tDstName);
    if (!source.held() && !destination.held()) {
        return source.reason();
    }
    return std::nullopt;
}

namespace {

// The first missing name setting (shorter than 2 bytes), as its message.
std::optional<Text> missing_name(const GallerySettings &s) {
    if (s.sgGallery != PictureSource::kGalleryFile && s.tSrcName.size() < 2) {
        return Text::kNoSource;
    }
    if (s.tDstName.size() < 2) {
        return Text::kNoDestination;
    }
    if (s.tHtmlName.size() < 2) {
        return Text::kNoHtmlName;
    }
    if (s.tPreviewDir.size() < 2) {
        return Text::kNoPreviewDir;
    }
    if (s.tPictureDir.size() < 2) {
        return Text::kNoPictureDir;
    }
    return std::nullopt;
}

// A name that would write outside the destination, or outputs over each
// other, is refused like a missing one: the window and the CLI refuse it
// with a clearer message first, this is the last line of defence.
std::optional<Text> refused_name(const GallerySettings &s) {
    const auto refusal = check_output_names(s);
    if (!refusal) {
        return std::nullopt;
    }
    report_debug("Generate: %s\n", describe_refusal(*refusal).c_str());
    switch (refusal->field) {
        case OutputNameField::kHtmlName:
            return Text::kNoHtmlName;
        case OutputNameField::kPreviewDir:
            return Text::kNoPreviewDir;
        case OutputNameField::kPictureDir:
            return Text::kNoPictureDir;
    }
    return Text::kNoHtmlName;
}

}  // namespace

std::optional<Text> refused_names(const GallerySettings &s) {
    std::optional<Text> message = missing_name(s);
    if (!message) {
        message = refused_name(s);
    }
    return message;
}
