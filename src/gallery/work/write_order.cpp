// SPDX-License-Identifier: GPL-3.0-or-later
// Finds files that two parts of a run share, by directory identity and name.
#include "gallery/work/write_order.h"

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <utility>

namespace {

namespace fs = std::filesystem;

// A file as the run sees it: its directory's identity and its folded name.
using FileKey = std::pair<std::string, std::string>;

// Who touches a file: the entry (or -1 for a page) and whether it writes.
struct Use {
    int entry;
    bool writes;
};

class FileKeys {
  public:
    // The key of the directory entry at `path` (links are not followed).
    FileKey of(const std::string &path) {
        const fs::path p(path);
        return {directory_id(p.parent_path()), fold(p.filename().string())};
    }

  private:
    std::string directory_id(const fs::path &directory) {
        const std::string text = directory.empty() ? "." : directory.string();
        const auto known = ids_.find(text);
        if (known != ids_.end()) {
            return known->second;
        }
        struct stat status;
        std::string id;
        if (::stat(text.c_str(), &status) == 0) {
            id = std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino);
        } else {
            std::error_code error;
            id.push_back('?');
            id += fs::absolute(text, error).lexically_normal().string();
        }
        ids_.emplace(text, id);
        return id;
    }

    static std::string fold(std::string name) {
        for (char &c : name) {
            if (c >= 'A' && c <= 'Z') {
                c = static_cast<char>(c - 'A' + 'a');
            }
        }
        return name;
    }

    std::map<std::string, std::string> ids_;
};

// The files of the run with every use made of them.
class FileUses {
  public:
    void add(const std::string &path, Use use) {
        if (!path.empty()) {
            uses_[keys_.of(path)].push_back(use);
        }
    }
    // A source counts for its own entry and, behind a link, for the target.
    void add_source(const std::string &path, int entry) {
        add(path, {entry, false});
        // The target may not exist yet (an output still to be written), so
        // the links are followed by hand, a chain of them up to a limit.
        fs::path at = path;
        std::error_code error;
        for (int hops = 0; hops < 40 && fs::is_symlink(at, error); ++hops) {
            const fs::path target = fs::read_symlink(at, error);
            if (error) {
                return;
            }
            at = fs::weakly_canonical(at.parent_path() / target, error);
            if (error) {
                return;
            }
            add(at.string(), {entry, false});
        }
    }
    bool contains(const std::string &path) { return uses_.count(keys_.of(path)) != 0; }

    // True when one file is written by an entry's picture work and also
    // used by anything but that same entry.
    bool shared_write() const {
        for (const auto &[key, uses] : uses_) {
            for (const Use &writer : uses) {
                if (writer.entry < 0 || !writer.writes) {
                    continue;
                }
                for (const Use &other : uses) {
                    if (other.entry != writer.entry) {
                        return true;
                    }
                }
            }
        }
        return false;
    }

  private:
    FileKeys keys_;
    std::map<FileKey, std::vector<Use>> uses_;
};

}  // namespace

bool run_depends_on_order(const RunFiles &files,
                          const std::function<bool(const std::string &)> &indexPageRefused) {
    FileUses uses;
    for (size_t i = 0; i < files.sources.size(); ++i) {
        uses.add_source(files.sources[i], static_cast<int>(i));
    }
    for (size_t i = 0; i < files.thumbnails.size(); ++i) {
        uses.add(files.thumbnails[i], {static_cast<int>(i), true});
    }
    for (size_t i = 0; i < files.pictures.size(); ++i) {
        uses.add(files.pictures[i], {static_cast<int>(i), true});
    }
    for (const std::string &page : files.pages) {
        uses.add(page, {-1, true});
    }
    // A page that replaces a source that is not a picture changes nothing a
    // picture work sees (the source stays no picture), so only the index
    // pages that would stop the run matter here.
    for (const std::string &page : files.indexPages) {
        if (uses.contains(page) && indexPageRefused && indexPageRefused(page)) {
            return true;
        }
        uses.add(page, {-1, true});
    }
    return uses.shared_write();
}
