// Creating the gallery's output files without ever touching a source.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <memory>
#include <set>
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

// The source files of one run: a write to any of them is refused.
class ProtectedFiles {
  public:
    // Remembers the file at `path` (the entry itself and, for a link, the
    // file it leads to). A path that does not exist adds nothing.
    void add(const std::string &path);

    // True when `path` names, or leads to, a remembered file.
    bool contains(const std::string &path) const;

  private:
    std::set<std::pair<dev_t, ino_t>> files_;
};
