// SPDX-License-Identifier: GPL-3.0-or-later
// Output names: spaces to zeros, one path component, distinct within a run.
#include "gallery/plan/output_names.h"

#include <unordered_set>

// Turns listed names into distinct output file names. Each name has its spaces replaced, is
// reduced to one path component and then goes through FreeNameSearch, which numbers it if it is
// taken. The result must enter the taken set before the next search, because the search resumes
// from the last number it gave out.
void change_url(std::string &text) {
    for (char &c : text) {
        if (c == ' ') {
            c = '0';
        }
    }
}

std::string as_path_component(const std::string &name) {
    std::string component = name;
    for (char &c : component) {
        if (c == '/') {
            c = '_';
        }
    }
    // Only the whole names count here: "..a" is an ordinary file name and stays as it is.
    if (component == "." || component == "..") {
        return std::string(1, '_') + component;
    }
    return component;
}

std::string numbered_name(const std::string &name, int number) {
    const size_t dot = name.rfind('.');
    // A leading dot starts no extension: with number 2, ".profile" becomes ".profile_2" and
    // "a.tar.gz" becomes "a.tar_2.gz".
    const bool has_extension = dot != std::string::npos && dot > 0;
    const std::string stem = has_extension ? name.substr(0, dot) : name;
    const std::string extension = has_extension ? name.substr(dot) : std::string();
    return stem + "_" + std::to_string(number) + extension;
}

std::string FreeNameSearch::first_free(const std::string &name, const std::string &clashKey,
                                       const std::function<bool(const std::string &)> &isFree) {
    if (isFree(name)) {
        return name;
    }
    // Every number up to the last one this key took is still unusable,
    // since nothing taken is ever freed.
    int &number = lastNumber_.try_emplace(clashKey, 1).first->second;
    std::string candidate;
    do {
        // `number` refers into lastNumber_, so each step is remembered. A new key starts at 1 and
        // tries _2 first; one that stopped at _4 goes on with _5.
        candidate = numbered_name(name, ++number);
    } while (!isFree(candidate));
    return candidate;
}

std::vector<std::string> assign_output_names(const std::vector<std::string> &names) {
    std::vector<std::string> output;
    output.reserve(names.size());
    std::unordered_set<std::string> taken;
    FreeNameSearch search;
    const auto isFree = [&taken](const std::string &candidate) {
        return taken.count(candidate) == 0;
    };
    for (const std::string &name : names) {
        std::string candidate = name;
        change_url(candidate);
        candidate = as_path_component(candidate);
        // Names are compared after the changes: "a b.jpg" followed by "a0b.jpg" gives "a0b.jpg"
        // and "a0b_2.jpg".
        candidate = search.first_free(candidate, candidate, isFree);
        taken.insert(candidate);
        output.push_back(std::move(candidate));
    }
    return output;
}
