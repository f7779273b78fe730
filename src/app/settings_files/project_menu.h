// SPDX-License-Identifier: GPL-3.0-or-later
// "Load..." and "Save..." of the project menu: the window's gallery settings in a project file.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "settings/output_name_rules.h"
#include "settings/project_file.h"

class HeldSelection;
class MainWindow;
struct SettingsFiles;

// The gadgets of the project file, every field present, with `selection`
// as the stored positions.
ProjectRecord project_from_window(const MainWindow &window, const std::vector<int32_t> &selection);

// Sets the gadgets from `record` in file order, each present value at once:
// the title, the three output names, "Pictures in column:", the four sizes
// and both "Keep aspect" boxes silently; the two directories, the colours,
// the choices, "Save all files as loaded" and "Scale Mode" with
// notifications on, so the window follows as for a user's change. A choice
// index outside its labels leaves its gadget unchanged. An output name that
// breaks the name rules (refused_project_names) is not set either; the
// refused ones are returned, for the caller to say so. The selection is
// applied through `held`, after the listing of the source directory.
std::vector<OutputNameRefusal> apply_project(MainWindow &window, const ProjectRecord &record,
                                             HeldSelection &held);

// A refused output name as a sentence for a message box.
QString refusal_sentence(const OutputNameRefusal &refusal);

// Asks for a file with the settings requester and writes the project to it;
// a selection still waiting for its listing is written as it will be shown.
// Cancel, or a file that cannot be written, changes nothing.
void saveProject(const MainWindow &window, SettingsFiles &files, const HeldSelection &held);

// Asks for a file with the settings requester and loads it into the window.
// Cancel, an unreadable file or one without the project mark changes nothing.
// Output names refused on the way are named in one message of `files`. The
// selection waits in `held` for the listing.
void loadProject(MainWindow &window, SettingsFiles &files, HeldSelection &held);
