// SPDX-License-Identifier: GPL-3.0-or-later
// Raising the soft limit of open files within the hard one.
#include "file/open_files_limit.h"

#include <sys/resource.h>

#include <algorithm>

namespace {

// Enough for a run 500 levels deep (the album path limit lets no more)
// with its pictures; nothing here uses select(), which needs fds < 1024.
constexpr rlim_t kWantedOpenFiles = 4096;

}  // namespace

void raise_open_files_limit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
        limit.rlim_cur >= kWantedOpenFiles) {
        return;
    }
    const rlim_t wanted = limit.rlim_max == RLIM_INFINITY
                              ? kWantedOpenFiles
                              : std::min(kWantedOpenFiles, limit.rlim_max);
    if (wanted > limit.rlim_cur) {
        limit.rlim_cur = wanted;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}
