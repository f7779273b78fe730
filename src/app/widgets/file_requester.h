// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file requester: a file dialog with a title, a start drawer and a remembered drawer.
#pragma once

#include <QString>
#include <functional>

class QWidget;

// What the dialog is for: choosing a file to read or naming one to write.
// Only the dialog's buttons differ; the results are the same.
enum class RequesterPurpose { Open, Save };

// How a request ended.
enum class RequesterOutcome {
    Chosen,       // the user confirmed: drawer (and file) hold the choice
    Cancelled,    // the user cancelled
    NoRequester,  // the dialog could not be made
    NoService,    // no file dialogs can be shown at all (no widget application)
};

// A dialog's answer: the drawer the user ended in and, unless only a
// drawer was asked for, the file name chosen in it.
struct RequesterAnswer {
    RequesterOutcome outcome = RequesterOutcome::Cancelled;
    QString drawer;
    QString file;
};

// Shows a dialog titled `title` that starts in `startDrawer`; with
// `drawersOnly` it asks for a directory rather than a file. Tests put a
// function of their own in its place so that no dialog opens.
using RequesterDialog = std::function<RequesterAnswer(
    const QString &title, const QString &startDrawer, bool drawersOnly, RequesterPurpose purpose)>;

// The real dialog: a QFileDialog over `parent`, 400 pixels high. An existing
// file named for saving is replaced without a question, as the settings
// files are written.
RequesterAnswer show_file_dialog(QWidget *parent, const QString &title, const QString &startDrawer,
                                 bool drawersOnly, RequesterPurpose purpose);

// The drawer a request starts in when the caller gives none, and the first
// value of the shared remembered drawer: the user's home directory.
QString default_requester_drawer();

// Asks for a path with `dialog`, starting in `*drawer` (or the default
// drawer when `drawer` is null). Returns 1 with `path` set when a path was
// chosen: the drawer itself with `drawersOnly`, else the drawer joined with
// the file name (AddPart); a given `drawer` then becomes the chosen drawer.
// Returns 0 otherwise, leaving `path` and `*drawer` unchanged; a dialog that
// cannot be shown is reported through `error` ("Cannot open asl.library!",
// "Cannot open requester!" for drawers, "Cannot open requester" for files),
// and so is a chosen path that Qt could not spell (a replacement mark for
// a name that is not UTF-8), which would name another file.
int aslReq(const RequesterDialog &dialog, const std::function<void(const QString &)> &error,
           const QString &title, QString &path, QString *drawer, bool drawersOnly,
           RequesterPurpose purpose = RequesterPurpose::Open);
