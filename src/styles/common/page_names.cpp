// SPDX-License-Identifier: GPL-3.0-or-later
// Page names and the ways between the pages.
#include "styles/common/page_names.h"

#include <algorithm>

#include "file/path_join.h"

// Works out page file names, numbered titles and relative paths from plain strings, with no state
// between calls. Links to index pages take their names from page_name, so the files must be
// written under the same names or the links break. way_up_from rests on link_folder, so the way
// into a folder and the way back out agree on its depth.
std::string page_name(int index, const std::string &htmlName) {
    if (index == 0) {
        return htmlName;
    }
    return std::to_string(index - 1) + htmlName;
}

std::string site_title_of_page(const std::string &title, int pages, int index) {
    if (pages <= 1) {
        return title;
    }
    std::string out;
    for (size_t i = 0; i < title.size(); ++i) {
        // The second character is skipped along with the "%", so "%%d" comes out as a literal "%d"
        // and not as a page number. "Trip %d" on index 1 gives "Trip 2".
        if (title[i] == '%' && i + 1 < title.size() && title[i + 1] == 'd') {
            out += std::to_string(index + 1);
            ++i;
        } else if (title[i] == '%' && i + 1 < title.size() && title[i + 1] == '%') {
            out += '%';
            ++i;
        } else {
            out += title[i];
        }
    }
    return out;
}

int back_link_depth(const std::string &pictureDir) {
    if (pictureDir.empty()) {
        return 0;
    }
    // "pic/small" has one slash and so gives 2.
    return 1 + static_cast<int>(std::count(pictureDir.begin(), pictureDir.end(), '/'));
}

std::string picture_page_path(const std::string &destination, const std::string &pictureDir,
                              const std::string &name) {
    return AddPart(AddPart(destination, pictureDir), name) + ".html";
}

std::string link_folder(const std::string &folder) {
    std::string out;
    size_t start = 0;
    // The bound includes size() so that the part after the last slash is looked at too; for "pic/"
    // that part is empty and is dropped. `start` then becomes size() + 1, which ends the loop.
    while (start <= folder.size()) {
        size_t end = folder.find('/', start);
        if (end == std::string::npos) {
            end = folder.size();
        }
        const std::string part = folder.substr(start, end - start);
        if (!part.empty() && part != ".") {
            out += (out.empty() ? "" : "/") + part;
        }
        start = end + 1;
    }
    return out;
}

// "a/b" has one slash left and gives "../../"; "./pic//" is first reduced to "pic" and gives
// "../".
std::string way_up_from(const std::string &folder) {
    const std::string path = link_folder(folder);
    if (path.empty()) {
        return "";
    }
    std::string up = "../";
    for (const char c : path) {
        if (c == '/') {
            up += "../";
        }
    }
    return up;
}
