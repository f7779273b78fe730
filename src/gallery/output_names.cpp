// Output names: spaces to zeros, one path component, distinct within a run.
#include "gallery/output_names.h"

#include <unordered_map>
#include <unordered_set>

// Turns a list of names into output names that are single path components and differ from each
// other. assign_output_names replaces spaces and slashes first and looks for a free name last,
// because two different names can become equal through the replacements. The set of taken names
// and the last number used for each clash key carry over from name to name.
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
    if (component == "." || component == "..") {
        component.insert(0, "_");
    }
    return component;
}

namespace {

// "stem_k.ext", where .ext is the last "." after the first byte and what
// follows it.
std::string numbered_name(const std::string &name, int number) {
    const size_t dot = name.rfind('.');
    // A leading dot starts no extension: ".hidden" becomes ".hidden_2", while "a.tar.gz" becomes
    // "a.tar_2.gz".
    const bool has_extension = dot != std::string::npos && dot > 0;
    const std::string stem = has_extension ? name.substr(0, dot) : name;
    const std::string extension = has_extension ? name.substr(dot) : std::string();
    return stem + "_" + std::to_string(number) + extension;
}

}  // namespace

std::vector<std::string> assign_output_names(const std::vector<std::string> &names) {
    std::vector<std::string> output;
    output.reserve(names.size());
    std::unordered_set<std::string> taken;
    // Per clashing name, the number it took last. Names are only ever
    // added to `taken`, so every number up to that one is still taken and
    // the search goes on from there: a list of thousands of equal names
    // (a gallery file can hold them) costs linear time, not quadratic.
    std::unordered_map<std::string, int> lastNumber;
    for (const std::string &name : names) {
        std::string candidate = name;
        change_url(candidate);
        candidate = as_path_component(candidate);
        if (taken.count(candidate) != 0) {
            int &number = lastNumber.try_emplace(candidate, 1).first->second;
            do {
                ++number;
            } while (taken.count(numbered_name(candidate, number)) != 0);
            candidate = numbered_name(candidate, number);
        }
        taken.insert(candidate);
        output.push_back(std::move(candidate));
    }
    return output;
}
