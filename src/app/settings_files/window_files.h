// SPDX-License-Identifier: GPL-3.0-or-later
// The settings files' requester service of the window: the dialog, the
// drawer the four requesters share and where their messages go.
#pragma once

#include <QString>
#include <QUrl>
#include <functional>
#include <string>

#include "app/widgets/file_requester.h"
#include "settings/safe_write.h"

// What the project, colour and preference menus need besides the window.
struct SettingsFiles {
    // The requester's dialog (a QFileDialog; tests put their own).
    RequesterDialog requester;
    // The drawer the four settings requesters share (the home directory
    // at first: the application sets it).
    QString drawer;
    // Shows a message to the user (the program's message box).
    std::function<void(const QString &text)> presentMessage;
};

// The settings requester shared by projects and colour files: titled
// "Please select file to save" for loading and saving alike, starting in
// and updating the shared remembered drawer. 1 with `path` set when the
// user chose a file, else 0.
int ask_settings_file(SettingsFiles &files, QString &path, RequesterPurpose purpose);

// `path` as the file system names it.
std::string local_path(const QString &path);

// A file URL of `path` (bytes; relative to the working directory unless
// it starts with "/") that keeps its bytes: each one outside the
// unreserved characters and "/" percent-encoded, so a name that is not
// UTF-8 reaches the desktop's viewer as the same name.
QUrl file_url(const std::string &path);

// When `outcome` says that saving `file` (a local path) failed, tells the
// user through files.presentMessage: "Cannot save file!", then the file and
// the system's reason on a line of their own. Does nothing for a save that
// was written.
void report_unsaved(SettingsFiles &files, const std::string &file, const SaveOutcome &outcome);
