// SPDX-License-Identifier: GPL-3.0-or-later
// Output names: the file names a picture gets in the gallery.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

// Replaces every space of `text` by the digit 0, in place.
void change_url(std::string &text);

// `name` made one path component: every "/" becomes "_", and "." or ".."
// get a leading "_", so nothing can be written outside its directory.
std::string as_path_component(const std::string &name);

// `name` with its number: "stem_<number>.ext", where .ext is the last "."
// after the first byte and what follows it (no .ext when there is none).
std::string numbered_name(const std::string &name, int number);

// The shared numbering rule: a name that is taken gives way to the first
// of stem_2.ext, stem_3.ext, ... that is free. One search serves a whole
// run, so it may remember where each name's search ended.
class FreeNameSearch {
  public:
    // `name` itself when `isFree` says so, else its first free numbered
    // form. `clashKey` groups the names whose numbered forms are taken
    // and freed together (the name itself, or its case-folded form when
    // names that differ in case clash). The caller must take the name it
    // gets before the next search, and names once taken must stay taken:
    // the search then resumes where the last one of the same key stopped,
    // so thousands of equal names cost linear time, not quadratic.
    std::string first_free(const std::string &name, const std::string &clashKey,
                           const std::function<bool(const std::string &)> &isFree);

  private:
    std::unordered_map<std::string, int> lastNumber_;
};

// The output names of one run, in entry order: change_url and
// as_path_component of each name, and an entry whose name an earlier entry
// has taken (compared exactly) gets the first free stem_2.ext, stem_3.ext,
// ... instead. The run itself plans its files with OutputPlan, which also
// keeps clear of its pages and of names that differ only in case.
std::vector<std::string> assign_output_names(const std::vector<std::string> &names);
