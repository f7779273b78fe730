// The window's settings files, file requester and default viewer, wired into the application.
#pragma once

#include <QString>
#include <string>

#include "file_requester.h"

class TessarineApp;

// Gives `app` its real file dialog, the home directory as the shared
// remembered drawer, the desktop's default viewer, and loadCfg/saveCfg over
// the preferences file. Called once, when the application is made.
void installWindowFiles(TessarineApp &app);

// The settings requester shared by projects and colour files: titled
// "Please select file to save" for loading and saving alike, starting in
// and updating the shared remembered drawer. 1 with `path` set when the
// user chose a file, else 0.
int askSettingsFile(TessarineApp &app, QString &path, RequesterPurpose purpose);

// `path` as the file system names it.
std::string localPath(const QString &path);
