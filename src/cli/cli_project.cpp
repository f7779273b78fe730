// SPDX-License-Identifier: GPL-3.0-or-later
// Project files read into the CLI's options and picture selection.
#include "cli/cli_project.h"

#include "settings/project_file.h"
#include "settings/project_settings.h"

bool load_project_options(const std::string &path, CliOptions &options, std::string &error) {
    const auto record = read_project_file(path);
    if (!record) {
        error = "cannot read '" + path + "' as a project file";
        return false;
    }
    // A name that would write outside the destination is refused whatever
    // else the command line says: the file was made elsewhere.
    const std::vector<OutputNameRefusal> refused = refused_project_names(*record);
    if (!refused.empty()) {
        error = "'" + path + "': " + describe_refusal(refused.front());
        return false;
    }
    options.settings = settings_from_project(*record, options.settings);
    options.projectSelection = record->selection;
    return true;
}

FileListSource select_by_position(const FileListSource &listing,
                                  const std::vector<int32_t> &selection) {
    FileListSource chosen = listing;
    chosen.selected.clear();
    for (const size_t position : selected_positions(selection, listing.selected.size())) {
        chosen.selected.push_back(listing.selected[position]);
    }
    return chosen;
}
