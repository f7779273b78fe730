// Creating the gallery's output files without ever touching a source.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

// Closes a stdio stream.
struct OutputFileCloser {
    void operator()(std::FILE *file) const { std::fclose(file); }
};
using OutputFile = std::unique_ptr<std::FILE, OutputFileCloser>;

// Removes the directory entry at `path` if there is one: a file or a link,
// never what a link points to. A missing entry is not an error.
void remove_output_entry(const std::string &path);

// Creates `path` as a new file and returns its descriptor, or -1. Whatever
// entry was there is removed first, so an old link in the destination
// never redirects the write elsewhere.
int create_output_descriptor(const std::string &path);

// create_output_descriptor as a stdio stream for text, or nullptr.
OutputFile create_output_file(const std::string &path);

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
