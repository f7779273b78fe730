// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes what file names become in the gallery: every output name is one
// path component, the names of one run are distinct, the output plan gives
// every file of a run a path of its own (whatever the case, with pictures
// beside the index pages), and the escaped texts and links carry no byte
// that could break out of their HTML attribute.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "gallery/plan/output_names.h"
#include "gallery/plan/output_plan.h"
#include "settings/output_name_rules.h"
#include "styles/common/html_escape.h"

namespace {

bool url_safe(const std::string &link) {
    for (size_t i = 0; i < link.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(link[i]);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~' ||
                           c == '/';
        if (plain) {
            continue;
        }
        if (c != '%' || i + 2 >= link.size() || !std::isxdigit(link[i + 1]) ||
            !std::isxdigit(link[i + 2])) {
            return false;
        }
        i += 2;
    }
    return true;
}

bool html_safe(const std::string &text) {
    for (const char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u >= 0x80 || c == '<' || c == '>' || c == '"') {
            return false;
        }
    }
    return true;
}

// Plans `names` with the pictures beside the index pages and the
// thumbnails one folder down, and aborts when two files share a path.
void check_plan(const std::vector<std::string> &names) {
    GallerySettings settings;
    settings.tDstName = "dst";
    settings.tPictureDir = "./";
    settings.tPreviewDir = "prev";
    OutputPlan plan(settings, 3);
    plan.add_pictures(names);
    std::set<std::string> paths = {"dst/prev"};
    const auto take = [&paths](const std::string &path) {
        const std::string key = fold_case(std::filesystem::path(path).lexically_normal().string());
        if (!paths.insert(key).second) {
            std::abort();
        }
    };
    for (const std::string &page : plan.index_page_paths()) {
        take(page);
    }
    for (const PlannedPicture &planned : plan.pictures()) {
        if (planned.name.empty()) {
            continue;
        }
        if (planned.name == "." || planned.name == ".." ||
            planned.name.find('/') != std::string::npos) {
            std::abort();
        }
        take(planned.thumbnailPath);
        take(planned.picturePath);
        take(planned.pagePath);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // The names of one run, separated by zero bytes (which no file name holds).
    std::vector<std::string> names(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            names.emplace_back();
        } else {
            names.back() += static_cast<char>(data[i]);
        }
    }
    const std::vector<std::string> output = assign_output_names(names);
    if (output.size() != names.size()) {
        std::abort();
    }
    std::set<std::string> seen;
    for (size_t i = 0; i < output.size(); ++i) {
        const std::string &name = output[i];
        if (names[i].empty()) {
            continue;
        }
        if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
            name.find(' ') != std::string::npos || !seen.insert(name).second) {
            std::abort();
        }
        if (as_path_component(names[i]).find('/') != std::string::npos) {
            std::abort();
        }
        if (!url_safe(url_encode("pic/" + name)) || !html_safe(html_escape(name))) {
            std::abort();
        }
    }
    check_plan(names);
    return 0;
}
