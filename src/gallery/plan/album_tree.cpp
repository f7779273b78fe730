// SPDX-License-Identifier: GPL-3.0-or-later
// Walking a source tree into albums, passing over hidden folders, the
// destination and loops, and naming the folders it refuses.
#include "gallery/plan/album_tree.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>
#include <utility>

#include "file/directory_scan.h"
#include "file/path_join.h"
#include "settings/output_name_rules.h"

bool folder_id(const std::string &path, FolderId &id) {
    struct stat info {};
    if (::stat(path.empty() ? "." : path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        return false;
    }
    id.device = info.st_dev;
    id.inode = info.st_ino;
    return true;
}

namespace {

struct DirectoryCloser {
    void operator()(DIR *directory) const { ::closedir(directory); }
};

struct PathFreer {
    void operator()(char *path) const { std::free(path); }
};

// The real path of `path` (every link resolved), or "" when it has none.
std::string real_path(const std::string &path) {
    const std::unique_ptr<char, PathFreer> resolved(
        ::realpath(path.empty() ? "." : path.c_str(), nullptr));
    return resolved ? std::string(resolved.get()) : std::string();
}

// True when the real path `path` is `root` or lies below it.
bool lies_within(const std::string &path, const std::string &root) {
    if (path.compare(0, root.size(), root) != 0) {
        return false;
    }
    return path.size() == root.size() || root.back() == '/' || path[root.size()] == '/';
}

bool is_link(const std::string &path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// A sub-folder found in a listing.
struct FoundFolder {
    std::string name;
    FolderId id;
};

// An album whose sub-folders are still to be listed, and its depth below
// the source.
struct PendingAlbum {
    AlbumNode *album;
    int depth;
};

class AlbumWalk {
  public:
    AlbumWalk(const std::string &source, const AlbumWalkRules &rules, AlbumTree &tree)
        : rules_(rules), tree_(tree), sourceRealPath_(real_path(source)) {}

    void walk();

  private:
    bool passed_over(const std::string &name, const FolderId &id) const;
    std::optional<SkipReason> refusal(const std::string &path, int depth) const;
    std::vector<std::string> folder_names(const std::string &path) const;
    std::vector<FoundFolder> sub_folders(const std::string &path, int depth);
    void see(const FolderId &id) { seen_.emplace(id.device, id.inode); }

    const AlbumWalkRules &rules_;
    AlbumTree &tree_;
    const std::string sourceRealPath_;
    std::set<std::pair<dev_t, ino_t>> seen_;
};

bool AlbumWalk::passed_over(const std::string &name, const FolderId &id) const {
    if (name.empty() || name[0] == '.') {
        return true;
    }
    if (std::find(rules_.skipped.begin(), rules_.skipped.end(), id) != rules_.skipped.end() ||
        seen_.count({id.device, id.inode}) != 0) {
        return true;
    }
    // With destination = source every album is its own destination (its
    // folder name is kept), so its output folders stand among its
    // sub-folders.
    if (!rules_.destinationIsSource) {
        return false;
    }
    const std::string folded = fold_case(name);
    return std::find(rules_.outputNames.begin(), rules_.outputNames.end(), folded) !=
           rules_.outputNames.end();
}

// Why the folder at `path`, `depth` levels below the source, is no album
// though the walk found it; nullopt when it is one. Only a link can lead
// out of the source: a plain folder lies within its parent, which the
// walk reached within the source (or through a link it may follow).
std::optional<SkipReason> AlbumWalk::refusal(const std::string &path, int depth) const {
    if (!rules_.followLinks && is_link(path)) {
        const std::string target = real_path(path);
        if (sourceRealPath_.empty() || target.empty() || !lies_within(target, sourceRealPath_)) {
            return SkipReason::link_out_of_source;
        }
    }
    // A folder whose path is too long for its outputs' paths is no album
    // either; this also bounds the depth of the walk.
    if (path.size() > kMaxAlbumPath) {
        return SkipReason::path_too_long;
    }
    if (depth > rules_.maxDepth) {
        return SkipReason::too_deep;
    }
    return std::nullopt;
}

// The names in the folder at `path` that may be folders, not hidden, in
// name order. The folder is closed again before any of them is looked at.
std::vector<std::string> AlbumWalk::folder_names(const std::string &path) const {
    std::vector<std::string> names;
    const std::unique_ptr<DIR, DirectoryCloser> directory(
        ::opendir(path.empty() ? "." : path.c_str()));
    if (!directory) {
        return names;
    }
    while (const dirent *entry = ::readdir(directory.get())) {
        const std::string name = entry->d_name;
        if (name.empty() || name[0] == '.') {
            continue;
        }
        if (entry->d_type != DT_DIR && entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN) {
            continue;
        }
        names.push_back(name);
    }
    std::sort(names.begin(), names.end(), natural_less);
    return names;
}

// The sub-folders of `path` (`depth` levels below the source) that become
// albums, in name order. Each is marked seen at once, so that a second way
// to it (a link) is passed over; the ones refused are named in the tree.
std::vector<FoundFolder> AlbumWalk::sub_folders(const std::string &path, int depth) {
    std::vector<FoundFolder> found;
    for (std::string &name : folder_names(path)) {
        const std::string subPath = AddPart(path, name);
        FolderId id;
        if (!folder_id(subPath, id) || passed_over(name, id)) {
            continue;
        }
        if (const auto why = refusal(subPath, depth + 1)) {
            tree_.skipped.push_back({subPath, *why});
            continue;
        }
        see(id);
        found.push_back({std::move(name), id});
    }
    return found;
}

// Depth first in name order, as a recursion would go, with the albums
// still to be listed on a stack of its own.
void AlbumWalk::walk() {
    AlbumNode &root = tree_.root;
    if (folder_id(root.source, root.id)) {
        see(root.id);
    }
    std::vector<PendingAlbum> pending{{&root, 0}};
    while (!pending.empty()) {
        const PendingAlbum next = pending.back();
        pending.pop_back();
        AlbumNode &album = *next.album;
        if (next.depth > 0) {
            album.files = static_cast<int>(list_plain_files(album.source, false).size());
        }
        for (FoundFolder &folder : sub_folders(album.source, next.depth)) {
            AlbumNode child;
            child.folderName = std::move(folder.name);
            child.source = AddPart(album.source, child.folderName);
            child.id = folder.id;
            album.albums.push_back(std::move(child));
        }
        // The albums are complete now: pointers into them stay valid.
        for (auto child = album.albums.rbegin(); child != album.albums.rend(); ++child) {
            pending.push_back({&*child, next.depth + 1});
        }
    }
}

}  // namespace

AlbumTree album_tree(const std::string &source, const AlbumWalkRules &rules) {
    AlbumTree tree;
    tree.root.source = source;
    AlbumWalk(source, rules, tree).walk();
    return tree;
}

long long files_below(const AlbumNode &tree) {
    long long count = 0;
    std::vector<const AlbumNode *> pending{&tree};
    while (!pending.empty()) {
        const AlbumNode *album = pending.back();
        pending.pop_back();
        for (const AlbumNode &child : album->albums) {
            count += child.files;
            pending.push_back(&child);
        }
    }
    return count;
}
