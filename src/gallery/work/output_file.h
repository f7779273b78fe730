// SPDX-License-Identifier: GPL-3.0-or-later
// The guard that keeps a run's writes off its own source files.
#pragma once

#include <sys/types.h>

#include <functional>
#include <map>
#include <memory>
#include <shared_mutex>
#include <string>
#include <unordered_set>
#include <utility>

// Decides whether the file at a path may be written (replaced); true means
// it may.
using WriteGuard = std::function<bool(const std::string &path)>;

// The source files of one run, to find out whether a write would land on one.
class ProtectedFiles {
  public:
    // Remembers the file at `path` (the entry itself and, for a link, the
    // file it leads to). A path that does not exist adds nothing.
    void add(const std::string &path);

    // The remembered path whose file `path` names or leads to, or nullptr.
    // Safe to ask from several threads at once (once every add is done).
    // A folder is read once, when a path in it is first asked about; a
    // name it did not hold then is taken for a file of the run itself and
    // is not looked up. A run's own outputs are new files, never a source,
    // and looking up each name that does not exist yet had every picture
    // thread queue on the folder's lock beside the writes into it.
    const std::string *source_at(const std::string &path) const;

    // True when `path` names, or leads to, a remembered file.
    bool contains(const std::string &path) const { return source_at(path) != nullptr; }

    // True when the file `device`:`inode` is a remembered one.
    bool contains_file(dev_t device, ino_t inode) const {
        return files_.count({device, inode}) != 0;
    }

  private:
    using Names = std::unordered_set<std::string>;

    bool surely_absent(const std::string &path) const;

    std::map<std::pair<dev_t, ino_t>, std::string> files_;
    // The names of each folder asked about, when it could be read; null
    // when it could not (its paths are then always looked up).
    mutable std::shared_mutex foldersLock_;
    mutable std::map<std::string, std::unique_ptr<const Names>> folders_;
};
