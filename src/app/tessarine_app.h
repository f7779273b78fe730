// The window side of Tessarine: its windows, hooks, settings, file list and worker.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "file_requester.h"
#include "gallery/file_list.h"
#include "gallery/settings.h"
#include "generation_bridge.h"
#include "held_selection.h"

class AboutWindow;
class Hooks;
class MainWindow;
class PictureWindow;
class ProgressWindow;

class TessarineApp : public QObject {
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

    // The program's message box: "Tessarine Info", the text verbatim, "OK".
    void Error(const QString &text);
    // Replaces the message box (tests record the messages instead).
    void setErrorPresenter(std::function<void(const QString &)> presenter);

    // The preferences file (preferences.h), run at start-up and by "Save".
    std::function<void()> loadCfg;
    std::function<void()> saveCfg;
    // The settings requesters' dialog (a QFileDialog; tests put their own)
    // and the drawer the four of them share, the home directory at first.
    RequesterDialog fileRequester;
    QString settingsDrawer;
    // Opens a file in the desktop's default viewer (tests put their own).
    std::function<void(const QString &path)> openWithDefaultViewer;
    // A loaded project's selection, waiting for the listing of its directory.
    HeldSelection heldSelection;

    MainWindow *WI_MainWindow = nullptr;
    ProgressWindow *WI_Conv = nullptr;
    PictureWindow *WI_Picture = nullptr;
    AboutWindow *WI_About = nullptr;

    GallerySettings settings;
    FileList fileList;
    GenerationBridge &bridge() { return *bridge_; }
    Hooks &hooks() { return *hooks_; }
    const GenerationBridge::WorkerBody &worker() const { return worker_; }

  signals:
    // The close gadget, "Quit" or a termination signal: the event loop should end.
    void quitRequested();

  private:
    void buildWindows();
    void restoreWindowPlaces();
    void saveWindowPlaces();

    GenerationBridge::WorkerBody worker_;
    std::unique_ptr<GenerationBridge> bridge_;
    std::unique_ptr<Hooks> hooks_;
    std::unique_ptr<ProgressWindow> conv_;
    std::unique_ptr<AboutWindow> about_;
    std::unique_ptr<PictureWindow> picture_;
    std::unique_ptr<MainWindow> main_;
    std::function<void(const QString &)> errorPresenter_;
    bool shutDown_ = false;
};
