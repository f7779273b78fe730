// SPDX-License-Identifier: GPL-3.0-or-later
// What a run checks before it reads or writes anything: that its folders
// open, that its names are usable, and the shared lock on its source.
#pragma once

#include <optional>
#include <string>

#include "gallery/interface_texts.h"
#include "settings/gallery_settings.h"

// Why a destination or output folder cannot be locked for the run.
inline constexpr const char *kAnotherRunReason = "another run is writing into it";

// A directory held open for reading, standing for a shared lock on it. An
// empty path is the current directory.
class DirectoryLock {
  public:
    explicit DirectoryLock(const std::string &path);
    ~DirectoryLock();
    DirectoryLock(const DirectoryLock &) = delete;
    DirectoryLock &operator=(const DirectoryLock &) = delete;
    bool held() const { return fd_ >= 0; }
    // Why it is not held: the system's reason; empty when held.
    std::string reason() const;

  private:
    int fd_;
    int error_;
};

// The source's reason when neither the source nor the destination folder
// of `s` opens (nothing can then be read or written); none when one does.
// Neither stays open.
std::optional<std::string> neither_folder_opens(const GallerySettings &s);

// The message of the first name setting of `s` a run cannot use: one that
// is missing (shorter than 2 bytes), then one that would write outside the
// destination or outputs over each other. None when every name is usable.
std::optional<Text> refused_names(const GallerySettings &s);
