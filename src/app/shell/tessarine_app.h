// SPDX-License-Identifier: GPL-3.0-or-later
// The window side of Tessarine: its windows, hooks, settings, file list and worker.
#pragma once

#include <QObject>
#include <memory>

#include "app/hooks/window_session.h"
#include "app/run_bridge/generation_bridge.h"

class AboutWindow;
class Hooks;
class MainWindow;
class PictureWindow;
class ProgressWindow;

// The window side's state (WindowSession) with the windows it builds, the
// hooks that run on them, and the start-up and quit paths.
class TessarineApp : public QObject, public WindowSession {
    Q_OBJECT
  public:
    // `worker` is the generation body (Generate by default).
    explicit TessarineApp(GenerationBridge::WorkerBody worker = {}, QObject *parent = nullptr);
    ~TessarineApp() override;

    // Builds the windows, wires them, restores the state store and shows
    // the main window (the interface texts must be loaded before).
    void startUp();
    // The quit path after the event loop: stop and wait for the worker,
    // then release the windows and the file list. Safe to call twice.
    void shutDown();

    Hooks &hooks() { return *hooks_; }

  signals:
    // The close gadget, "Quit" or a termination signal: the event loop should end.
    void quitRequested();

  private:
    void installWindowFiles();
    void buildWindows();
    void restoreWindowPlaces();
    void saveWindowPlaces();

    std::unique_ptr<Hooks> hooks_;
    std::unique_ptr<ProgressWindow> conv_;
    std::unique_ptr<AboutWindow> about_;
    std::unique_ptr<PictureWindow> picture_;
    std::unique_ptr<MainWindow> main_;
    bool shutDown_ = false;
};
