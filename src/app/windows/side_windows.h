// SPDX-License-Identifier: GPL-3.0-or-later
// The progress window, the picture window and the about window.
#pragma once

#include <QImage>
#include <QLabel>
#include <QMargins>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QWidget>

class PictureLoader;

// Set on a window whose place has been restored or chosen.
inline constexpr char kPlacedProperty[] = "tessarinePlaced";

// WI_Conv: the gauge and "Abort"; its close gadget does nothing.
class ProgressWindow : public QWidget {
    Q_OBJECT
  public:
    explicit ProgressWindow(QWidget *parent = nullptr);
    QProgressBar *OB_Progress = nullptr;
    QPushButton *OB_ABORT = nullptr;

  protected:
    void closeEvent(QCloseEvent *event) override;
};

// WI_Picture: a scroll area that centres the picture view. Its pictures
// are decoded by `loader`, off the window's thread; while one is decoded
// the window and the main window show the busy cursor.
class PictureWindow : public QWidget {
    Q_OBJECT
  public:
    explicit PictureWindow(QWidget *parent = nullptr);
    QScrollArea *scroll = nullptr;
    QWidget *OB_PICTURE_GROUP = nullptr;
    QLabel *OB_PICTURE_SHOW = nullptr;  // replaced for every picture shown
    // The pixels OB_PICTURE_SHOW shows (its pixmap shares them).
    QImage shownPixels;
    PictureLoader *loader = nullptr;

    // The main window, which the picture window opens beside, or where the
    // screen has no room beside it, where it hides the least of it.
    void setAnchor(QWidget *mainWindow) { anchor_ = mainWindow; }
    // Sizes the window to show `content` whole, within the screen, and
    // places it beside the main window; a window the user has moved (or
    // whose place was restored) keeps its place, moved only as far as
    // needed to lie within the screen.
    void fitTo(QSize content);

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    // Makes the loader and shows what it decodes (picture_window.cpp).
    void startLoading();
    // True once the user has moved the window, or its place came from the
    // state store; false while it stands where fitTo put it.
    bool keepsItsPlace();
    // The desktop's frame around the window, as far as it is known.
    QMargins frameMargins() const;
    void showBusy(bool busy);

    QWidget *anchor_ = nullptr;
    QPoint placedAt_;
    bool placed_ = false;
    bool keepPlace_ = false;
};

// WI_About: title, version, description and credits. Its close gadget is
// reported, the about hook decides.
class AboutWindow : public QWidget {
    Q_OBJECT
  public:
    explicit AboutWindow(QWidget *parent = nullptr);
    QLabel *title = nullptr;
    QLabel *version = nullptr;
    QLabel *description = nullptr;
    QLabel *credits = nullptr;

  signals:
    void closeRequested();

  protected:
    void closeEvent(QCloseEvent *event) override;
};
