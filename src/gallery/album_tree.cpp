// SPDX-License-Identifier: GPL-3.0-or-later
// Walking a source tree into albums, passing over hidden folders, the
// destination and loops.
#include "gallery/album_tree.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <set>
#include <utility>

#include "file/directory_scan.h"
#include "file/path_join.h"
#include "gallery/output_name_rules.h"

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

// A sub-folder found in a listing.
struct FoundFolder {
    std::string name;
    FolderId id;
};

class AlbumWalk {
  public:
    explicit AlbumWalk(const AlbumWalkRules &rules) : rules_(rules) {}

    void fill(AlbumNode &album, bool isSource);

  private:
    bool passed_over(const std::string &name, const FolderId &id) const;
    std::vector<FoundFolder> sub_folders(const std::string &path);
    void see(const FolderId &id) { seen_.emplace(id.device, id.inode); }

    const AlbumWalkRules &rules_;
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

// The sub-folders of `path` that become albums, in name order. Each is
// marked seen at once, so that a second way to it (a link) is passed over.
std::vector<FoundFolder> AlbumWalk::sub_folders(const std::string &path) {
    std::vector<FoundFolder> found;
    const std::unique_ptr<DIR, DirectoryCloser> directory(
        ::opendir(path.empty() ? "." : path.c_str()));
    if (!directory) {
        return found;
    }
    std::vector<std::string> names;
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
    for (const std::string &name : names) {
        const std::string subPath = AddPart(path, name);
        FolderId id;
        // A folder whose path is too long for its outputs' paths is no
        // album either; this also bounds the depth of the walk.
        if (subPath.size() > kMaxAlbumPath || !folder_id(subPath, id) || passed_over(name, id)) {
            continue;
        }
        see(id);
        found.push_back({name, id});
    }
    return found;
}

void AlbumWalk::fill(AlbumNode &album, bool isSource) {
    if (isSource) {
        FolderId id;
        if (folder_id(album.source, id)) {
            see(id);
        }
    } else {
        album.files = static_cast<int>(list_plain_files(album.source, false).size());
    }
    for (FoundFolder &folder : sub_folders(album.source)) {
        AlbumNode child;
        child.folderName = std::move(folder.name);
        child.source = AddPart(album.source, child.folderName);
        album.albums.push_back(std::move(child));
    }
    for (AlbumNode &child : album.albums) {
        fill(child, false);
    }
}

}  // namespace

AlbumNode album_tree(const std::string &source, const AlbumWalkRules &rules) {
    AlbumNode tree;
    tree.source = source;
    AlbumWalk(rules).fill(tree, true);
    return tree;
}

long long files_below(const AlbumNode &tree) {
    long long count = 0;
    for (const AlbumNode &child : tree.albums) {
        count += child.files + files_below(child);
    }
    return count;
}
