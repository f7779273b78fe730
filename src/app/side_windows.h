// The progress window, the picture window and the about window.
#pragma once

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QWidget>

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

// WI_Picture: a scroll area that centres the picture view.
class PictureWindow : public QWidget {
    Q_OBJECT
  public:
    explicit PictureWindow(QWidget *parent = nullptr);
    QScrollArea *scroll = nullptr;
    QWidget *OB_PICTURE_GROUP = nullptr;
    QLabel *OB_PICTURE_SHOW = nullptr;  // replaced for every picture shown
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
