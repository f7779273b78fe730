// SPDX-License-Identifier: GPL-3.0-or-later
// The default memory budget: physical memory, the cgroup's memory.max.
#include "gallery/work/memory_budget.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "file/regular_file.h"

namespace {

// The first `limit` bytes of a small text file, or none when it is no
// regular file or cannot be read.
std::optional<std::string> read_small_text(const std::string &path, size_t limit = 4096) {
    const FileStream file = open_regular_file(path);
    if (!file) {
        return std::nullopt;
    }
    std::string text(limit, '\0');
    const size_t got = std::fread(text.data(), 1, text.size(), file.get());
    if (std::ferror(file.get()) != 0) {
        return std::nullopt;
    }
    text.resize(got);
    return text;
}

// The cgroup v2 path of the "0::<path>" line, or none.
std::optional<std::string> unified_cgroup_path(const std::string &procSelfCgroup) {
    std::istringstream lines(procSelfCgroup);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.starts_with("0::/")) {
            return line.substr(3);
        }
    }
    return std::nullopt;
}

// The limit a memory.max text sets: digits and a line end; "max" and
// anything unreadable set none.
std::optional<uint64_t> parse_memory_max(const std::string &text) {
    const size_t end = text.find_first_not_of("0123456789");
    const std::string digits = text.substr(0, end);
    if (digits.empty() || digits.size() > 19 ||
        (end != std::string::npos && text.substr(end) != "\n")) {
        return std::nullopt;
    }
    return std::stoull(digits);
}

}  // namespace

uint64_t memory_budget_from(uint64_t physicalBytes, std::optional<uint64_t> cgroupLimit) {
    uint64_t budget = physicalBytes / 4;
    if (cgroupLimit) {
        budget = std::min(budget, *cgroupLimit / 4);
    }
    return std::clamp<uint64_t>(budget, 1, kMaxDefaultMemoryBudget);
}

std::optional<uint64_t> cgroup_memory_limit(const std::string &procSelfCgroup,
                                            const std::string &cgroupRoot) {
    std::optional<std::string> path = unified_cgroup_path(procSelfCgroup);
    if (!path || path->find("/..") != std::string::npos) {
        return std::nullopt;
    }
    // A parent's limit binds this cgroup too, so every level is read up to
    // the root (whose own file, where there is one, counts as well).
    std::optional<uint64_t> tightest;
    for (;;) {
        if (const auto text = read_small_text(cgroupRoot + *path + "/memory.max")) {
            if (const auto limit = parse_memory_max(*text)) {
                tightest = std::min(tightest.value_or(*limit), *limit);
            }
        }
        if (path->empty() || *path == "/") {
            return tightest;
        }
        path->erase(path->find_last_of('/'));
    }
}

uint64_t default_memory_budget() {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGE_SIZE);
    const uint64_t physical = pages > 0 && pageSize > 0
                                  ? static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize)
                                  : kMaxDefaultMemoryBudget * 4;
    std::optional<uint64_t> cgroup;
    if (const auto self = read_small_text("/proc/self/cgroup")) {
        cgroup = cgroup_memory_limit(*self, "/sys/fs/cgroup");
    }
    return memory_budget_from(physical, cgroup);
}
