// SPDX-License-Identifier: GPL-3.0-or-later
// The hooks behind the gadgets of the main window, the menu and the progress window.
#include "app/hooks/hooks.h"

#include <sys/stat.h>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTimer>
#include <QWindow>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/hooks/comment_hooks.h"
#include "app/hooks/window_session.h"
#include "app/run_bridge/configuration.h"
#include "app/run_bridge/progress_display.h"
#include "app/settings_files/color_menu.h"
#include "app/settings_files/project_menu.h"
#include "app/settings_files/state_store.h"
#include "app/texts/app_texts.h"
#include "app/widgets/field_bytes.h"
#include "app/widgets/silent.h"
#include "app/windows/main_window.h"
#include "app/windows/side_windows.h"
#include "gallery/plan/gallery_source.h"
#include "gallery/plan/output_plan.h"
#include "gallery/run/generate.h"
#include "gallery/worker_message.h"
#include "settings/color_convert.h"
#include "settings/gallery_settings.h"
#include "settings/number_text.h"

namespace {

int number_of(const QLineEdit *field) {
    return leading_number(field->text().toStdString());
}

// Where an album-list entry keeps the album's name as the gallery file
// spells it.
constexpr int kAlbumNameRole = Qt::UserRole;

// The album name of an album-list entry: its bytes, or for "All" its text.
std::string album_name_of(const QListWidgetItem &item) {
    const QVariant bytes = item.data(kAlbumNameRole);
    return bytes.isValid() ? bytes.toByteArray().toStdString() : item.text().toStdString();
}

// The source createFileList reads: the selected files, or the album list.
FileListSource file_list_source(const MainWindow &w) {
    FileListSource source;
    source.selected = w.OB_FILELIST->selectedFiles();
    source.galleryPath = w.OB_FILE_GALLERY->bytes();
    source.albumPos = w.OB_ALBUM_LIST->currentRow();
    if (const QListWidgetItem *item = w.OB_ALBUM_LIST->item(source.albumPos)) {
        source.albumText = album_name_of(*item);
    }
    return source;
}

}  // namespace

Hooks::Hooks(WindowSession &session) : QObject(nullptr), app_(session) {}

void Hooks::installNotifications() {
    MainWindow &w = *app_.WI_MainWindow;
    const MainMenu &m = w.menu;
    connect(app_.WI_About, &AboutWindow::closeRequested, this, &Hooks::ABOUT_hook);
    // The picture window's close gadget closes it: Qt's default.
    connect(w.OB_GENERATE, &QPushButton::clicked, this, &Hooks::GENERATES_hook);
    connect(m.about, &QAction::triggered, this, &Hooks::ABOUT_hook);
    connect(m.aboutQt, &QAction::triggered, this, &Hooks::ABOUTMUI_hook);
    connect(m.saveConfig, &QAction::triggered, this, &Hooks::SAVE_hook);
    connect(m.load, &QAction::triggered, this, &Hooks::LOAD_PROJECT_hook);
    connect(m.save, &QAction::triggered, this, &Hooks::SAVE_PROJECT_hook);
    connect(m.loadColors, &QAction::triggered, this, &Hooks::LOAD_COLORS_hook);
    connect(m.saveColors, &QAction::triggered, this, &Hooks::SAVE_COLORS_hook);
    connect(w.OB_SRCDIR, &PathField::acknowledged, this, &Hooks::SELECT_DIR_hook);
    connect(w.OB_SRCDIR, &PathField::textChanged, this, &Hooks::SELECT_DIR_hook);
    // Both the press and the release of "Abort" ask the worker to stop.
    connect(app_.WI_Conv->OB_ABORT, &QPushButton::pressed, this, &Hooks::ABORT_hook);
    connect(app_.WI_Conv->OB_ABORT, &QPushButton::released, this, &Hooks::ABORT_hook);
    connect(w.OB_JPEG, &QCheckBox::toggled, this, &Hooks::SELECT_hook);
    connect(w.OB_PAGESTYLE, &QComboBox::currentIndexChanged, this, &Hooks::PAGE_STYLE_hook);
    connect(w.OB_ALL, &QPushButton::clicked, this, &Hooks::SELECT_ALL_FILES);
    connect(w.OB_NONE, &QPushButton::clicked, this, &Hooks::TOGGLE_FILES);
    connect(w.OB_CHANGE_TYPE, &QComboBox::currentIndexChanged, this, &Hooks::CHANGE_TYPE_hook);
    connect(w.OB_FILE_GALLERY, &PathField::acknowledged, this, &Hooks::GALLERY_FILE_CHANGE_hook);
    connect(w.OB_PREVIEWWIDTH, &QLineEdit::returnPressed, this, &Hooks::SWIDTH_hook);
    connect(w.OB_PREVIEWHEIGHT, &QLineEdit::returnPressed, this, &Hooks::SHEIGHT_hook);
    connect(w.OB_WIDTH, &QLineEdit::returnPressed, this, &Hooks::PWIDTH_hook);
    connect(w.OB_HEIGHT, &QLineEdit::returnPressed, this, &Hooks::PHEIGHT_hook);
    connect(w.OB_FILELIST, &DirectoryList::scanFinished, this, &Hooks::SELECT_ALL_FILES);
    connect(w.OB_FILELIST->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &Hooks::READ_COMMENT_hook);
    connect(w.OB_FILELIST, &QAbstractItemView::doubleClicked, this, &Hooks::SHOW_PICTURE_hook);
    connect(w.OB_FILELIST, &DirectoryList::returnPressed, this, &Hooks::SHOW_PICTURE_hook);
    connect(w.OB_FILE_COMMENT, &QLineEdit::returnPressed, this, &Hooks::NEXT_FILE_hook);
    connect(w.OB_RGB, &ColorAdjuster::colorChanged, this, &Hooks::RGB_hook);
    connect(w.OB_TRGB, &ColorAdjuster::colorChanged, this, &Hooks::TRGB_hook);
    connect(w.OB_LRGB, &ColorAdjuster::colorChanged, this, &Hooks::LRGB_hook);
    connect(w.OB_VLRGB, &ColorAdjuster::colorChanged, this, &Hooks::VLRGB_hook);
    connect(w.OB_TXT_RGB, &QLineEdit::returnPressed, this, &Hooks::TXT_RGB_hook);
    connect(w.OB_TXT_TRGB, &QLineEdit::returnPressed, this, &Hooks::TXT_TRGB_hook);
    connect(w.OB_TXT_LRGB, &QLineEdit::returnPressed, this, &Hooks::TXT_LRGB_hook);
    connect(w.OB_TXT_VLRGB, &QLineEdit::returnPressed, this, &Hooks::TXT_VLRGB_hook);
    connect(w.OB_SCALEPRV, &QComboBox::currentIndexChanged, this,
            &Hooks::SELECT_SCALE_PREVIEW_hook);
    connect(w.OB_SCALE, &QComboBox::currentIndexChanged, this, &Hooks::SELECT_SCALE_hook);
    connect(&app_.bridge(), &GenerationBridge::workerSignalled, this, &Hooks::WORKER_SIGNAL_hook);
    // A path the file requester cannot give back as the file system names
    // it is refused with a word, not replaced by another path.
    for (PathField *field : {w.OB_SRCDIR, w.OB_DSTDIR, w.OB_FILE_GALLERY}) {
        connect(field, &PathField::pathRefused, this, [this](const QString &chosen) {
            app_.Error(ui_text(Text::kNameNotUtf8).arg(chosen));
        });
    }
    // The path fields' activation key: Alt+1 reaches the one on the page shown.
    auto *activation = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_1), &w);
    connect(activation, &QShortcut::activated, this, [&w] {
        for (PathField *field : {w.OB_SRCDIR, w.OB_FILE_GALLERY, w.OB_DSTDIR}) {
            if (field->isVisible()) {
                field->lineEdit()->setFocus(Qt::ShortcutFocusReason);
                return;
            }
        }
    });
}

// ---- Windows and menu ----

void Hooks::ABOUT_hook() {
    AboutWindow *about = app_.WI_About;
    if (about->isVisible()) {
        about->hide();
    } else {
        about->show();
        about->raise();
    }
}

void Hooks::ABOUTMUI_hook() {
    QMessageBox::aboutQt(app_.WI_MainWindow);
}

void Hooks::SAVE_hook() {
    // The permanent and the current copy of the store are one file here.
    const auto store = open_state_store();
    save_gadget_state(*app_.WI_MainWindow, *store);
    if (app_.saveCfg) {
        app_.saveCfg();  // the preferences file
    }
}

void Hooks::LOAD_PROJECT_hook() {
    loadProject(*app_.WI_MainWindow, app_.settingsFiles, app_.heldSelection);
}
void Hooks::SAVE_PROJECT_hook() {
    saveProject(*app_.WI_MainWindow, app_.settingsFiles, app_.heldSelection);
}
void Hooks::LOAD_COLORS_hook() {
    loadColors(*app_.WI_MainWindow, app_.settingsFiles);
}
void Hooks::SAVE_COLORS_hook() {
    saveColors(*app_.WI_MainWindow, app_.settingsFiles);
}

// ---- Files page ----

void Hooks::SELECT_DIR_hook() {
    MainWindow &w = *app_.WI_MainWindow;
    w.OB_FILELIST->setDirectory(w.OB_SRCDIR->bytes());
    w.OB_FILELIST->selectAllEntries();
}

void Hooks::SELECT_ALL_FILES() {
    app_.WI_MainWindow->OB_FILELIST->selectAllEntries();
}

void Hooks::TOGGLE_FILES() {
    app_.WI_MainWindow->OB_FILELIST->toggleAllEntries();
}

void Hooks::CHANGE_TYPE_hook() {
    MainWindow &w = *app_.WI_MainWindow;
    if (gadget_choice<PictureSource>(w.OB_CHANGE_TYPE->currentIndex()) ==
        PictureSource::kGalleryFile) {
        w.OB_GROUP2->hide();
        w.OB_GROUP1->show();
    } else {
        w.OB_GROUP1->hide();
        w.OB_GROUP2->show();
    }
}

void Hooks::GALLERY_FILE_CHANGE_hook() {
    MainWindow &w = *app_.WI_MainWindow;
    app_.settings.sgAlbumPos = 0;
    w.OB_ALBUM_LIST->clear();
    w.OB_ALBUM_LIST->addItem(QStringLiteral("All"));
    for (const std::string &album : list_gallery_albums(w.OB_FILE_GALLERY->bytes())) {
        // Shown as text, named by its bytes: a Latin-1 name must match.
        auto *item = new QListWidgetItem(shown_text(album), w.OB_ALBUM_LIST);
        item->setData(kAlbumNameRole, QByteArray::fromStdString(album));
    }
    // "All" becomes the active entry, so that a generation right after
    // naming the file takes every album.
    w.OB_ALBUM_LIST->setCurrentRow(0);
}

void Hooks::READ_COMMENT_hook() {
    read_active_comment(*app_.WI_MainWindow, *app_.WI_Picture);
}
void Hooks::SHOW_PICTURE_hook() {
    show_active_picture(*app_.WI_MainWindow, *app_.WI_Picture, app_.openWithDefaultViewer);
}
void Hooks::NEXT_FILE_hook() {
    if (const std::optional<QString> refused = store_comment_and_move_on(
            *app_.WI_MainWindow, *app_.WI_Picture, app_.openWithDefaultViewer, app_.writeComment)) {
        app_.Error(*refused);
    }
}

// ---- Sizes ----

void Hooks::coupleSize(QLineEdit *edited, QLineEdit *other, QCheckBox *keepAspect,
                       int &rememberedEdited, int &rememberedOther) {
    const CouplingResult result = couple_sizes(keepAspect->isChecked(), number_of(edited),
                                               number_of(other), rememberedEdited);
    if (result.newOther) {
        // A plain write: the size hooks react to Return only.
        other->setText(QString::number(*result.newOther));
    }
    rememberedEdited = result.remembered.edited;
    rememberedOther = result.remembered.other;
}

void Hooks::SWIDTH_hook() {
    MainWindow &w = *app_.WI_MainWindow;
    coupleSize(w.OB_PREVIEWWIDTH, w.OB_PREVIEWHEIGHT, w.OB_ASPECTP, x_1, y_1);
}

void Hooks::SHEIGHT_hook() {
    MainWindow &w = *app_.WI_MainWindow;
    coupleSize(w.OB_PREVIEWHEIGHT, w.OB_PREVIEWWIDTH, w.OB_ASPECTP, y_1, x_1);
}

void Hooks::PWIDTH_hook() {
    MainWindow &w = *app_.WI_MainWindow;
    coupleSize(w.OB_WIDTH, w.OB_HEIGHT, w.OB_ASPECTS, x_2, y_2);
}

void Hooks::PHEIGHT_hook() {
    MainWindow &w = *app_.WI_MainWindow;
    coupleSize(w.OB_HEIGHT, w.OB_WIDTH, w.OB_ASPECTS, y_2, x_2);
}

void Hooks::SELECT_hook() {
    MainWindow &w = *app_.WI_MainWindow;
    w.OB_GROUP->setEnabled(!w.OB_JPEG->isChecked());
}

// The modern style's boxes are shown only while modern pages are chosen.
void Hooks::PAGE_STYLE_hook() {
    MainWindow &w = *app_.WI_MainWindow;
    w.OB_MODERN->setVisible(gadget_choice<PageStyle>(w.OB_PAGESTYLE->currentIndex()) ==
                            PageStyle::kModern);
}

void Hooks::SELECT_SCALE_PREVIEW_hook() {
    MainWindow &w = *app_.WI_MainWindow;
    const auto mode = gadget_choice<ThumbnailScale>(w.OB_SCALEPRV->currentIndex());
    // The aspect box couples width and height; a "same ..." mode computes
    // the other side itself.
    w.OB_ASPECTP->setEnabled(mode < ThumbnailScale::kSameWidth);
    w.OB_PREVIEWWIDTH->setEnabled(mode != ThumbnailScale::kSameHeight);
    w.OB_PREVIEWHEIGHT->setEnabled(mode != ThumbnailScale::kSameWidth);
}

void Hooks::SELECT_SCALE_hook() {
    MainWindow &w = *app_.WI_MainWindow;
    const auto mode = gadget_choice<PictureScale>(w.OB_SCALE->currentIndex());
    w.OB_ASPECTS->setEnabled(mode < PictureScale::kSameWidth);
    w.OB_WIDTH->setEnabled(mode != PictureScale::kSameHeight);
    w.OB_HEIGHT->setEnabled(mode != PictureScale::kSameWidth);
}

// ---- Colours ----

void Hooks::adjusterToHex(const ColorAdjuster *adjuster, QLineEdit *field) {
    set_text_silently(
        field, QString::fromStdString(color_hex_text(color_from_adjuster(adjuster->color()))));
}

void Hooks::hexToAdjuster(const QLineEdit *field, ColorAdjuster *adjuster) {
    const std::optional<ColorTriple> color = getColors(field->text().toStdString());
    if (!color) {
        return;  // fewer than three characters name no colour
    }
    const QSignalBlocker blocker(adjuster);
    adjuster->setRed(component_from_level(color->red));
    adjuster->setGreen(component_from_level(color->green));
    adjuster->setBlue(component_from_level(color->blue));
}

void Hooks::RGB_hook() {
    adjusterToHex(app_.WI_MainWindow->OB_RGB, app_.WI_MainWindow->OB_TXT_RGB);
}
void Hooks::TRGB_hook() {
    adjusterToHex(app_.WI_MainWindow->OB_TRGB, app_.WI_MainWindow->OB_TXT_TRGB);
}
void Hooks::LRGB_hook() {
    adjusterToHex(app_.WI_MainWindow->OB_LRGB, app_.WI_MainWindow->OB_TXT_LRGB);
}
void Hooks::VLRGB_hook() {
    adjusterToHex(app_.WI_MainWindow->OB_VLRGB, app_.WI_MainWindow->OB_TXT_VLRGB);
}
void Hooks::TXT_RGB_hook() {
    hexToAdjuster(app_.WI_MainWindow->OB_TXT_RGB, app_.WI_MainWindow->OB_RGB);
}
void Hooks::TXT_TRGB_hook() {
    hexToAdjuster(app_.WI_MainWindow->OB_TXT_TRGB, app_.WI_MainWindow->OB_TRGB);
}
void Hooks::TXT_LRGB_hook() {
    hexToAdjuster(app_.WI_MainWindow->OB_TXT_LRGB, app_.WI_MainWindow->OB_LRGB);
}
void Hooks::TXT_VLRGB_hook() {
    hexToAdjuster(app_.WI_MainWindow->OB_TXT_VLRGB, app_.WI_MainWindow->OB_VLRGB);
}

// ---- Generation ----

namespace {

// True when nothing at all is at `path` (not even a dangling link).
bool nothing_at(const std::string &path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) != 0 && errno == ENOENT;
}

// The pictures' directory can be read from: what the run locks first. A
// gallery file names its pictures itself.
bool source_is_there(const GallerySettings &settings) {
    if (settings.sgGallery == PictureSource::kGalleryFile) {
        return true;
    }
    std::error_code error;
    return std::filesystem::is_directory(settings.tSrcName.empty() ? "." : settings.tSrcName,
                                         error);
}

// The path of a run's first index page: its planned name in the
// destination.
std::string first_index_page(const GallerySettings &settings, int pages) {
    const std::string name = OutputPlan(settings, pages).index_page_paths().front();
    if (!name.empty() && name.front() == '/') {
        return name;
    }
    return settings.tDstName + "/" + name;
}

}  // namespace

// A destination that does not exist yet is offered to be made, with its
// parents; declined, the run goes on and fails there as it always did.
// False when it was to be made and could not be (the user is told). A
// source directory that is not there is not offered a destination: the
// run fails on the source and leaves no new, empty folder behind.
bool Hooks::offerMissingDestination() {
    const GallerySettings &settings = app_.settings;
    const std::string &destination = settings.tDstName;
    if (destination.size() < 2 || !nothing_at(destination) || !source_is_there(settings)) {
        return true;
    }
    if (!app_.Ask(ui_text(Text::kCreateTheFolder).arg(shown_text(destination)))) {
        return true;
    }
    std::error_code failure;
    std::filesystem::create_directories(std::filesystem::path(destination), failure);
    if (failure) {
        app_.Error(GenerationBridge::boxText(
            worker_message(Text::kCannotCreateFile, destination, failure.message())));
        return false;
    }
    return true;
}

// Says how the run that just ended went, unless an error already did.
void Hooks::tellRunEnd() {
    GenerationBridge &bridge = app_.bridge();
    GenerationState &state = bridge.state();
    const int written = state.counts.picturesWritten;
    if (state.tQuit.load() != 0) {
        app_.Tell(ui_text(Text::kStoppedAfter).arg(written).arg(bridge.filesInRun()), QString());
        return;
    }
    const std::string page = first_index_page(app_.settings, state.pages);
    QString told = ui_text(Text::kGalleryWritten).arg(written);
    // An update that found no record of the earlier run removed nothing:
    // the user learns how many files in the output folders are not its own.
    if (const int foreign = state.counts.filesNotWritten; foreign > 0) {
        told += QStringLiteral("\n") + ui_text(Text::kFilesNotWritten).arg(foreign);
    }
    if (app_.Tell(told, ui_text(Text::kOpenInBrowser))) {
        app_.openWithDefaultViewer(page);
    }
}

void Hooks::GENERATES_hook() {
    GenerationBridge &bridge = app_.bridge();
    if (bridge.isWorking()) {
        return;
    }
    MainWindow &w = *app_.WI_MainWindow;
    GenerationState &state = bridge.state();
    getConfiguration(w, *app_.WI_Conv->OB_Progress, app_.settings);
    // Names that would write outside the destination, or outputs over each
    // other, are refused before the worker starts.
    if (const auto refusal = check_output_names(app_.settings)) {
        app_.Error(refusal_sentence(*refusal));
        return;
    }
    if (!offerMissingDestination()) {
        return;
    }
    deleteFileList(app_.fileList);
    createFileList(app_.fileList, app_.settings, file_list_source(w));
    state.tQuit = 0;
    state.errorString = nullptr;
    state.jobs = 0;  // every core makes pictures
    state.memoryBudget = stored_memory_budget(*open_state_store());
    state.pages = compute_pages(app_.fileList.filesInDir, app_.settings.picsColumns,
                                app_.settings.tColumnsOnPage);
    if (!bridge.start(app_.settings, app_.fileList, app_.worker())) {
        return;
    }
    showProgressWindow();
    w.OB_GENERATE->setEnabled(false);
}

// Opens the progress window as a transient child of the main window, so
// that the window manager keeps it above the main window for the whole run
// (a window mapped while the user works in the main window may otherwise
// be put beneath it), and on a screen.
void Hooks::showProgressWindow() {
    MainWindow &w = *app_.WI_MainWindow;
    ProgressWindow *progress = app_.WI_Conv;
    const bool onAScreen = QGuiApplication::screenAt(progress->geometry().center()) != nullptr;
    if (!progress->property(kPlacedProperty).toBool() || !onAScreen) {
        // No remembered place, or one off every screen: over the middle of
        // the main window.
        progress->adjustSize();
        progress->move(w.frameGeometry().center() - progress->rect().center());
        progress->setProperty(kPlacedProperty, true);
    }
    progress->winId();  // the windows exist before they are tied together
    w.winId();
    progress->windowHandle()->setTransientParent(w.windowHandle());
    progress->showNormal();
    progress->raise();
    progress->activateWindow();
    keepProgressWindowMapped(4);
}

// A window shown again right after it was hidden (Abort, then Generate at
// once) can race the window manager's withdrawal of it: the manager takes
// the new map for the old window and then unmaps it, and the window stays
// unmapped while Qt counts it visible. Shown again once the manager is
// done, it maps.
void Hooks::keepProgressWindowMapped(int tries) {
    QTimer::singleShot(250, app_.WI_Conv, [this, tries] {
        ProgressWindow *progress = app_.WI_Conv;
        if (tries == 0 || !progress->isVisible() || progress->windowHandle()->isExposed() ||
            !app_.bridge().isWorking()) {
            return;
        }
        progress->hide();
        progress->showNormal();
        progress->raise();
        keepProgressWindowMapped(tries - 1);
    });
}

void Hooks::ABORT_hook() {
    app_.bridge().requestStop();
    app_.dismissRunMessage();  // a message box waiting for an answer goes too
}

// The run's messages, listed when some of them got no box of their own
// ("Don't show again", repeats, the last ones of a stopped run).
void Hooks::listKeptMessages() {
    const RunMessages kept = app_.bridge().runMessages();
    if (!kept.anyUnshown()) {
        return;
    }
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(kept.entries().size()));
    for (const RunMessage &entry : kept.entries()) {
        const QString line = GenerationBridge::lineText(entry.message());
        lines.push_back(
            entry.times == 1 ? line : ui_text(Text::kRepeatedMessage).arg(line).arg(entry.times));
    }
    app_.ShowRunMessages(ui_text(Text::kMessagesOfTheRun).arg(kept.total()), lines);
}

void Hooks::WORKER_SIGNAL_hook() {
    GenerationBridge &bridge = app_.bridge();
    GenerationState &state = bridge.state();
    if (!bridge.isWorking()) {
        if (!app_.WI_Conv->isVisible() && app_.WI_MainWindow->OB_GENERATE->isEnabled()) {
            return;  // a late signal of a run already handled
        }
        bridge.finishEndedWorker();
        app_.WI_MainWindow->OB_GENERATE->setEnabled(true);
        app_.WI_Conv->hide();
        listKeptMessages();
        if (const char *text = state.errorString.exchange(nullptr)) {
            app_.Error(GenerationBridge::boxText({text, state.errorFile, state.errorReason}));
        } else {
            tellRunEnd();
        }
        return;
    }
    int fileNr = 0;
    const int files = bridge.filesInRun();
    {
        const std::lock_guard<std::mutex> lock(state.lock);
        fileNr = state.fileNr.load();
    }
    QProgressBar *gauge = app_.WI_Conv->OB_Progress;
    gauge->setFormat(gauge_text(fileNr, files));
    gauge->setValue(gauge_value(fileNr, files));
}
