// SPDX-License-Identifier: GPL-3.0-or-later
// Sets XDG_RUNTIME_DIR to a private directory where the session gave none.
#include "app/shell/runtime_dir.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

std::string user_name() {
    const passwd *entry = ::getpwuid(::geteuid());
    if (entry != nullptr && entry->pw_name != nullptr && entry->pw_name[0] != '\0') {
        return entry->pw_name;
    }
    return std::to_string(::geteuid());
}

std::string temp_folder() {
    const char *tmpdir = std::getenv("TMPDIR");
    std::string folder = tmpdir != nullptr && tmpdir[0] != '\0' ? tmpdir : "/tmp";
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    return folder;
}

// True when `path` is a real directory (no link) of ours that only we reach.
bool is_private_directory(const std::string &path) {
    struct stat status;
    return ::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == ::geteuid() && (status.st_mode & 0777) == 0700;
}

}  // namespace

void ensure_runtime_dir() {
    const char *current = std::getenv("XDG_RUNTIME_DIR");
    if (current != nullptr && current[0] != '\0') {
        return;
    }
    std::string folder = temp_folder();
    folder += "/runtime-";
    folder += user_name();
    ::mkdir(folder.c_str(), 0700);  // an existing one is checked below
    if (is_private_directory(folder)) {
        ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    }
}
