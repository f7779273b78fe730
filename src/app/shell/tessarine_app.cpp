// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up, wiring and quit of the window side.
#include "app/shell/tessarine_app.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QScreen>
#include <QUrl>

#include "app/hooks/hooks.h"
#include "app/settings_files/preferences.h"
#include "app/settings_files/state_store.h"
#include "app/settings_files/window_files.h"
#include "app/widgets/menu_keyboard.h"
#include "app/windows/main_window.h"
#include "app/windows/side_windows.h"
#include "app/windows/window_builder.h"
#include "gallery/run/generate.h"

namespace {

void run_generate(const GallerySettings &settings, FileList &list, GenerationState &state) {
    Generate(settings, list, state);
}

// True when `window`, placed as `place` says, fits the screen it lands on:
// no smaller than its gadgets need, no larger than the screen's free area,
// its middle on a screen. A place that does not (a store damaged or edited
// by hand, or kept from a larger screen) is not taken: the window keeps
// its default size. Judged on a bare widget, which Qt sizes as stored
// without raising it to the window's minimum.
bool place_fits(const QWidget &window, const QByteArray &place) {
    QWidget probe;
    if (!probe.restoreGeometry(place)) {
        return false;
    }
    if (probe.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        return true;  // the screen gives the size
    }
    const QRect restored = probe.geometry();
    const QScreen *screen = QGuiApplication::screenAt(restored.center());
    if (screen == nullptr) {
        return false;
    }
    const QSize room = screen->availableGeometry().size();
    const QSize least = window.minimumSizeHint();
    return restored.width() <= room.width() && restored.height() <= room.height() &&
           restored.width() >= least.width() && restored.height() >= least.height();
}

// Window IDs under which the state store keeps each window's place.
constexpr char kMainId[] = "MAIN";
constexpr char kProgressId[] = "PRGS";
constexpr char kPictureId[] = "PICT";

}  // namespace

TessarineApp::TessarineApp(GenerationBridge::WorkerBody worker, QObject *parent)
    : QObject(parent),
      WindowSession(worker ? std::move(worker) : run_generate),
      hooks_(std::make_unique<Hooks>(*this)) {
    initFileList(fileList);
    bridge().setMessagePresenter([this](const WorkerMessage &message) {
        return AskDuringRun(GenerationBridge::boxText(message));
    });
    // A quit while a worker's message waits for its answer: the box goes,
    // so that the quit path can stop the run and wait for it.
    connect(this, &TessarineApp::quitRequested, this, [this] { dismissRunMessage(); });
    installWindowFiles();
}

TessarineApp::~TessarineApp() {
    shutDown();
}

// The real file dialog, the home directory as the shared remembered drawer,
// the desktop's default viewer, and loadCfg/saveCfg over the preferences
// file (loading it shows the colours in the hex fields, as their hooks do).
void TessarineApp::installWindowFiles() {
    settingsFiles.requester = [this](const QString &title, const QString &start, bool drawersOnly,
                                     RequesterPurpose purpose) {
        return show_file_dialog(WI_MainWindow, title, start, drawersOnly, purpose);
    };
    settingsFiles.drawer = default_requester_drawer();
    openWithDefaultViewer = [](const std::string &path) {
        QDesktopServices::openUrl(file_url(path));
    };
    loadCfg = [this] {
        if (::loadCfg(*WI_MainWindow)) {
            hooks_->RGB_hook();
            hooks_->TRGB_hook();
            hooks_->LRGB_hook();
            hooks_->VLRGB_hook();
        }
    };
    saveCfg = [this] { ::saveCfg(*WI_MainWindow, settingsFiles); };
}

void TessarineApp::buildWindows() {
    conv_ = std::make_unique<ProgressWindow>();
    WindowBuilder::buildProgressWindow(*conv_);
    about_ = std::make_unique<AboutWindow>();
    WindowBuilder::buildAboutWindow(*about_);
    picture_ = std::make_unique<PictureWindow>();
    WindowBuilder::buildPictureWindow(*picture_);
    main_ = std::make_unique<MainWindow>();
    WindowBuilder::buildMenu(main_->menu);
    WindowBuilder::buildMainWindow(*main_);
    main_->setMenuBar(main_->menu.OB_Menu);
    reach_menu_bar_by_keyboard(*main_, *main_->menu.OB_Menu);
    WindowBuilder::setInitialSize(*main_);
    picture_->setAnchor(main_.get());
    WI_Conv = conv_.get();
    WI_About = about_.get();
    WI_Picture = picture_.get();
    WI_MainWindow = main_.get();
}

void TessarineApp::startUp() {
    buildWindows();
    hooks_->installNotifications();
    connect(main_.get(), &MainWindow::closeRequested, this, &TessarineApp::quitRequested);
    connect(main_->menu.quit, &QAction::triggered, this, &TessarineApp::quitRequested);
    WindowBuilder::setKeyboardCycleChain(*main_);
    {
        const auto store = open_state_store();
        restore_gadget_state(*main_, *store);
    }
    // Restoring the source directory has listed it already.
    MainWindow &w = *main_;
    const std::string source = w.OB_SRCDIR->bytes();
    if (w.OB_FILELIST->directory() != source || source.empty()) {
        w.OB_FILELIST->setDirectory(source);
    }
    w.OB_GROUP->setEnabled(false);
    restoreWindowPlaces();
    w.show();
    if (loadCfg) {
        loadCfg();  // the preferences file sets the colours
    }
    w.OB_GROUP->setEnabled(!w.OB_JPEG->isChecked());
    w.OB_ALBUM_LIST->insertItem(0, QStringLiteral("All"));
}

void TessarineApp::shutDown() {
    if (shutDown_) {
        return;
    }
    shutDown_ = true;
    bridge().stopAndWait();
    // A signal the worker sent last may still wait in the queue: no window
    // is left to show it.
    QObject::disconnect(&bridge(), nullptr, hooks_.get(), nullptr);
    if (main_) {
        saveWindowPlaces();
    }
    WI_MainWindow = nullptr;
    WI_Conv = nullptr;
    WI_Picture = nullptr;
    WI_About = nullptr;
    main_.reset();
    picture_.reset();
    about_.reset();
    conv_.reset();
    deleteFileList(fileList);
}

void TessarineApp::restoreWindowPlaces() {
    const auto store = open_state_store();
    const std::pair<QWidget *, const char *> windows[] = {
        {main_.get(), kMainId}, {conv_.get(), kProgressId}, {picture_.get(), kPictureId}};
    for (const auto &[window, id] : windows) {
        const QByteArray place =
            store->value(QStringLiteral("windows/%1").arg(QLatin1String(id))).toByteArray();
        if (!place.isEmpty() && place_fits(*window, place) && window->restoreGeometry(place)) {
            window->setProperty(kPlacedProperty, true);
        }
    }
}

void TessarineApp::saveWindowPlaces() {
    const auto store = open_state_store();
    const std::pair<QWidget *, const char *> windows[] = {
        {main_.get(), kMainId}, {conv_.get(), kProgressId}, {picture_.get(), kPictureId}};
    for (const auto &[window, id] : windows) {
        if (window->isVisible() || window == main_.get()) {
            store->setValue(QStringLiteral("windows/%1").arg(QLatin1String(id)),
                            window->saveGeometry());
        }
    }
}
