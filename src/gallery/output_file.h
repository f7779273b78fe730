// The guard that keeps a run's writes off its own source files.
#pragma once

#include <sys/types.h>

#include <functional>
#include <map>
#include <string>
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
    const std::string *source_at(const std::string &path) const;

    // True when `path` names, or leads to, a remembered file.
    bool contains(const std::string &path) const { return source_at(path) != nullptr; }

  private:
    std::map<std::pair<dev_t, ino_t>, std::string> files_;
};
