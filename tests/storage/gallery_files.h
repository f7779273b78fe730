// SPDX-License-Identifier: GPL-3.0-or-later
// Gallery files written at test time, and the walk helpers the tests share.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "storage/entity.h"
#include "storage/storage_load.h"

// A scratch folder of its own per test, removed afterwards.
class ScratchFolder {
  public:
    ScratchFolder() {
        const auto *info = testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::path(testing::TempDir()) /
                (std::string("tessarine_") + info->test_suite_name() + "_" + info->name());
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // Writes `bytes` (any bytes, NULs included) to `name` in the folder.
    std::string write(const std::string &name, const std::string &bytes) const {
        const std::string file = (path_ / name).string();
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }
    std::string path() const { return path_.string(); }

  private:
    std::filesystem::path path_;
};

// Loads `text` as a gallery file through storage_load.
inline std::unique_ptr<Storage> load_gallery_text(const ScratchFolder &folder,
                                                  const std::string &text) {
    return storage_load(nullptr, folder.write("gallery.sg", text));
}

// Album names in walk order: every group's albums, first group first.
inline std::vector<std::string> album_names(const Storage &storage) {
    std::vector<std::string> names;
    for (const auto &group : storage.groups) {
        for (const auto &album : group->albums) {
            names.push_back(album->name.value_or("<none>"));
        }
    }
    return names;
}

// The photo's tag ids up to the ending 0.
inline std::vector<int> photo_tag_ids(const Photo &photo) {
    std::vector<int> ids;
    for (const uint16_t id : photo.tagIds) {
        if (id == 0) {
            break;
        }
        ids.push_back(id);
    }
    return ids;
}
