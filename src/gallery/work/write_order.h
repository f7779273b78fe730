// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a run's pictures may be made out of list order: only when no
// file one picture reads or writes is also read or written by another.
#pragma once

#include <functional>
#include <string>
#include <vector>

// The files of one run. The per-entry vectors have one element a list
// entry; an empty path stands for no file.
struct RunFiles {
    std::vector<std::string> sources;     // read by the entry's picture work
    std::vector<std::string> thumbnails;  // written by it
    std::vector<std::string> pictures;    // written by it
    std::vector<std::string> pages;       // picture pages, written in list order
    std::vector<std::string> indexPages;  // written in list order
};

// True when making the pictures in another order than the list's could
// change what the run writes: an entry's thumbnail or picture is the file of
// another entry's source, thumbnail or picture, or of any page; or an
// index page lands on a source that `indexPageRefused` says it may not
// replace (the run would then stop at that page). Files are compared by
// their directory (as the system identifies it) and their name with ASCII
// letters folded to one case, so names that a case-insensitive file system
// takes as one count as one; a source that is a link counts for its target
// too. The directories must exist for an exact answer; missing ones are
// compared by their path.
bool run_depends_on_order(const RunFiles &files,
                          const std::function<bool(const std::string &)> &indexPageRefused);
