// SPDX-License-Identifier: GPL-3.0-or-later
// What the window's hooks and menus work on: the windows, the gallery
// settings and file list, the worker bridge, the settings files and the
// message box. The application owns it and builds the windows into it.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>

#include "app/directory_list/held_selection.h"
#include "app/hooks/comment_hooks.h"
#include "app/run_bridge/generation_bridge.h"
#include "app/settings_files/window_files.h"
#include "gallery/plan/file_list.h"
#include "settings/gallery_settings.h"

class AboutWindow;
class MainWindow;
class QMessageBox;
class PictureWindow;
class ProgressWindow;

class WindowSession {
  public:
    // `worker` is the generation body the bridge runs.
    explicit WindowSession(GenerationBridge::WorkerBody worker);
    virtual ~WindowSession();
    WindowSession(const WindowSession &) = delete;
    WindowSession &operator=(const WindowSession &) = delete;

    // The program's message box: "Tessarine Info", the text verbatim, "OK".
    void Error(const QString &text);
    // Replaces the message box (tests record the messages instead).
    void setErrorPresenter(std::function<void(const QString &)> presenter);
    // Asks `text` in the program's box with "Yes" and "No"; true for "Yes".
    bool Ask(const QString &text);
    // Replaces the question box (tests answer it themselves).
    void setQuestionPresenter(std::function<bool(const QString &)> presenter);
    // Says how a run ended: `text` with "OK", and beside it a button
    // labelled `offer` where that is not empty. True when `offer` was
    // chosen.
    bool Tell(const QString &text, const QString &offer);
    // Replaces the box of Tell (tests record and choose instead).
    void setEndPresenter(std::function<bool(const QString &, const QString &)> presenter);

    // A message of the worker while a run goes on: the program's box with
    // "Abort" and "Don't show again" beside "OK". It waits for the answer
    // without blocking the other windows, so that "Abort" and the main
    // window's close gadget stay in reach. Dismissed by dismissRunMessage
    // it answers DontShowAgain: whoever dismissed it stops the run.
    MessageAnswer AskDuringRun(const QString &text);
    // Replaces the box of AskDuringRun (tests answer it themselves).
    void setRunMessagePresenter(std::function<MessageAnswer(const QString &)> presenter);
    // Closes a box of AskDuringRun that waits (an abort or a quit asked
    // elsewhere); nothing when none waits.
    void dismissRunMessage();
    // The end list of a run: `heading` over the run's messages, one a line.
    void ShowRunMessages(const QString &heading, const QStringList &lines);
    // Replaces the end list (tests record it instead).
    void setRunMessagesPresenter(
        std::function<void(const QString &, const QStringList &)> presenter);

    // The preferences file (preferences.h), run at start-up and by "Save".
    std::function<void()> loadCfg;
    std::function<void()> saveCfg;
    // The settings requesters' dialog, shared drawer and message box.
    SettingsFiles settingsFiles;
    // Opens a file, named by its bytes, in the desktop's default viewer
    // (tests put their own).
    std::function<void(const std::string &path)> openWithDefaultViewer;
    // Stores a typed comment as a file's comment (tests put a failing one).
    CommentWriter writeComment;
    // A loaded project's selection, waiting for the listing of its directory.
    HeldSelection heldSelection;

    MainWindow *WI_MainWindow = nullptr;
    ProgressWindow *WI_Conv = nullptr;
    PictureWindow *WI_Picture = nullptr;
    AboutWindow *WI_About = nullptr;

    GallerySettings settings;
    FileList fileList;
    GenerationBridge &bridge() { return *bridge_; }
    const GenerationBridge::WorkerBody &worker() const { return worker_; }

  private:
    GenerationBridge::WorkerBody worker_;
    std::unique_ptr<GenerationBridge> bridge_;
    std::function<void(const QString &)> errorPresenter_;
    std::function<bool(const QString &)> questionPresenter_;
    std::function<bool(const QString &, const QString &)> endPresenter_;
    std::function<MessageAnswer(const QString &)> runMessagePresenter_;
    std::function<void(const QString &, const QStringList &)> runMessagesPresenter_;
    QMessageBox *waitingRunMessage_ = nullptr;  // the box AskDuringRun shows
    bool runMessageDismissed_ = false;
};
