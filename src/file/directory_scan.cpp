// SPDX-License-Identifier: GPL-3.0-or-later
// Directory listing, sorted by natural name order.
#include "file/directory_scan.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "file/file_comment.h"
#include "file/path_join.h"
#include "file/safe_output.h"

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Compares the digit runs starting at a[i] and b[j] by value; advances both.
int compare_numbers(const std::string &a, size_t &i, const std::string &b, size_t &j) {
    while (i < a.size() && a[i] == '0') {
        ++i;
    }
    while (j < b.size() && b[j] == '0') {
        ++j;
    }
    const size_t start_a = i;
    const size_t start_b = j;
    while (i < a.size() && is_digit(a[i])) {
        ++i;
    }
    while (j < b.size() && is_digit(b[j])) {
        ++j;
    }
    const size_t length_a = i - start_a;
    const size_t length_b = j - start_b;
    if (length_a != length_b) {
        return length_a < length_b ? -1 : 1;
    }
    return a.compare(start_a, length_a, b, start_b, length_b);
}

}  // namespace

bool natural_less(const std::string &a, const std::string &b) {
    size_t i = 0;
    size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (is_digit(a[i]) && is_digit(b[j])) {
            const int order = compare_numbers(a, i, b, j);
            if (order != 0) {
                return order < 0;
            }
            continue;
        }
        const int ca = std::tolower(static_cast<unsigned char>(a[i]));
        const int cb = std::tolower(static_cast<unsigned char>(b[j]));
        if (ca != cb) {
            return ca < cb;
        }
        ++i;
        ++j;
    }
    if ((i < a.size()) != (j < b.size())) {
        return j < b.size();
    }
    return a < b;
}

std::vector<DirectoryEntry> list_plain_files(const std::string &directory, bool with_comments) {
    namespace fs = std::filesystem;
    std::vector<DirectoryEntry> entries;
    std::error_code error;
    const fs::path base = directory.empty() ? fs::path(".") : fs::path(directory);
    fs::directory_iterator it(base, fs::directory_options::skip_permission_denied, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const std::string name = it->path().filename().string();
        // A run writing into this folder (destination = source) keeps its
        // files under temporary names until they are whole, and its update
        // record beside them: never sources.
        if (is_temporary_output_name(name) || is_run_record_name(name)) {
            continue;
        }
        const std::string full = AddPart(directory, name);
        struct stat info {};
        // A dangling link or an entry gone since the read still counts as a
        // file: the loader decides later whether it is a picture.
        const bool known = ::stat(full.c_str(), &info) == 0;
        if (known && S_ISDIR(info.st_mode)) {
            continue;
        }
        DirectoryEntry entry;
        entry.name = name;
        if (known) {
            entry.size = static_cast<uint64_t>(info.st_size);
            entry.modified = info.st_mtime;
        }
        if (with_comments) {
            entry.comment = read_file_comment(full);
        }
        entries.push_back(std::move(entry));
    }
    std::sort(entries.begin(), entries.end(), [](const DirectoryEntry &x, const DirectoryEntry &y) {
        return natural_less(x.name, y.name);
    });
    return entries;
}
