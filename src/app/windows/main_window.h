// SPDX-License-Identifier: GPL-3.0-or-later
// The main window and its gadgets, each held under its gadget name.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "app/directory_list/directory_list.h"
#include "app/widgets/color_adjuster.h"
#include "app/widgets/path_field.h"
#include "app/widgets/radio_group.h"

// The menu's items, by their action numbers.
struct MainMenu {
    QMenuBar *OB_Menu = nullptr;
    QAction *load = nullptr;        // 7
    QAction *save = nullptr;        // 8
    QAction *loadColors = nullptr;  // 9
    QAction *saveColors = nullptr;  // 10
    QAction *about = nullptr;       // 2
    QAction *aboutQt = nullptr;     // 3
    QAction *quit = nullptr;        // 5
    QAction *saveConfig = nullptr;  // 6
};

// Gadgets are built by MainWindowBuilder; the hooks give them behaviour.
class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    explicit MainWindow(QWidget *parent = nullptr);

    MainMenu menu;
    QLabel *logo = nullptr;
    QTabWidget *pages = nullptr;
    QPushButton *OB_GENERATE = nullptr;

    // Main page
    PathField *OB_SRCDIR = nullptr;
    PathField *OB_DSTDIR = nullptr;
    QLineEdit *OB_FILENAME = nullptr;
    QLineEdit *OB_PICTUREDIR = nullptr;
    QLineEdit *OB_PREVIEWDIR = nullptr;
    QCheckBox *OB_InternalPicshow = nullptr;
    // Ours: each sub-folder of the source as an album of its own, folder
    // links out of the source followed too, and the order of the pictures
    // (Output page); preferences of the state store, not of project files.
    QCheckBox *OB_SUBFOLDERS = nullptr;
    QCheckBox *OB_FOLLOWLINKS = nullptr;
    QComboBox *OB_SORT = nullptr;

    // Files page
    QComboBox *OB_CHANGE_TYPE = nullptr;
    QWidget *OB_GROUP1 = nullptr;
    PathField *OB_FILE_GALLERY = nullptr;
    QListWidget *OB_ALBUM_LIST = nullptr;
    QWidget *OB_GROUP2 = nullptr;
    QPushButton *OB_ALL = nullptr;
    QPushButton *OB_NONE = nullptr;
    DirectoryList *OB_FILELIST = nullptr;
    QLineEdit *OB_FILE_COMMENT = nullptr;

    // HTML page
    ColorAdjuster *OB_RGB = nullptr;
    QLineEdit *OB_TXT_RGB = nullptr;
    ColorAdjuster *OB_TRGB = nullptr;
    QLineEdit *OB_TXT_TRGB = nullptr;
    ColorAdjuster *OB_LRGB = nullptr;
    QLineEdit *OB_TXT_LRGB = nullptr;
    ColorAdjuster *OB_VLRGB = nullptr;
    QLineEdit *OB_TXT_VLRGB = nullptr;

    // Output page
    QLineEdit *OB_TITLE = nullptr;
    QComboBox *OB_COMMENTS_PAGE = nullptr;
    QComboBox *OB_COMMENTS_SUBPAGE = nullptr;
    QComboBox *OB_PageMenu = nullptr;
    QLineEdit *OB_COLUMNS = nullptr;
    QLineEdit *OB_ColumnsOnPage = nullptr;
    QComboBox *OB_PICTURES = nullptr;
    QComboBox *OB_SCALEPRV = nullptr;
    QLineEdit *OB_PREVIEWWIDTH = nullptr;
    QLineEdit *OB_PREVIEWHEIGHT = nullptr;
    QCheckBox *OB_ASPECTP = nullptr;
    QCheckBox *OB_JPEG = nullptr;
    QCheckBox *OB_FASTTHUMBS = nullptr;
    QCheckBox *OB_UPDATE = nullptr;  // "Only changed pictures"
    QGroupBox *OB_GROUP = nullptr;
    // Ours: the page style (HTML page), the modern style's two boxes, shown
    // only for modern pages, and the JPEG quality ("auto" or 1 to 100);
    // preferences of the state store, not of project files.
    QComboBox *OB_PAGESTYLE = nullptr;
    QGroupBox *OB_MODERN = nullptr;
    QLineEdit *OB_MODERNTHUMB = nullptr;
    QLineEdit *OB_MODERNPICTURE = nullptr;
    QLineEdit *OB_QUALITY = nullptr;
    QComboBox *OB_SCALE = nullptr;
    QLineEdit *OB_WIDTH = nullptr;
    QLineEdit *OB_HEIGHT = nullptr;
    QCheckBox *OB_ASPECTS = nullptr;
    RadioGroup *OB_Scale_Mode = nullptr;

  signals:
    // The close gadget was used: a quit request.
    void closeRequested();

  protected:
    void closeEvent(QCloseEvent *event) override;
    // The first size holds a guess at the desktop's frame; once the real
    // one is known, the window fits the screen's free area with it.
    void showEvent(QShowEvent *event) override;

  private:
    // Once the window is shown and framed: the frame within the screen's
    // free area, the inner size the pages' full size (a place restored
    // from the last run keeps its size) as far as it fits. False while
    // the frame is not known yet.
    bool fitFrame();
    // A look of frameWatch_ for the frame, until it is fitted or the
    // looks run out.
    void watchFrame();
    static constexpr int kFrameLooks = 40;
    QTimer frameWatch_;
    int frameLooks_ = 0;
    bool frameFitted_ = false;
};
