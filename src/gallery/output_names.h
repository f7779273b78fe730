// Output names: the file names a picture gets in the gallery.
#pragma once

#include <string>
#include <vector>

// Replaces every space of `text` by the digit 0, in place.
void change_url(std::string &text);

// `name` made one path component: every "/" becomes "_", and "." or ".."
// get a leading "_", so nothing can be written outside its directory.
std::string as_path_component(const std::string &name);

// The output names of one run, in entry order: change_url and
// as_path_component of each name, and an entry whose name an earlier entry
// has taken gets the first free stem_2.ext, stem_3.ext, ... instead.
std::vector<std::string> assign_output_names(const std::vector<std::string> &names);
