// SPDX-License-Identifier: GPL-3.0-or-later
// The behaviour behind the gadgets: one slot per hook, and the wiring of the notifications.
#pragma once

#include <QObject>

#include "gallery/work/size_coupling.h"

class ColorAdjuster;
class QLineEdit;
class QCheckBox;
class WindowSession;

class Hooks : public QObject {
    Q_OBJECT
  public:
    // The hooks work on the windows and state of `session`.
    explicit Hooks(WindowSession &session);

    // Connects every notification, in the order the window documents them,
    // but the close gadget and "Quit": those end the application, which
    // connects them itself.
    void installNotifications();

    // The remembered sizes of the aspect coupling (x_1/y_1 thumbnails,
    // x_2/y_2 output pictures); start at 50.
    int x_1 = 50, y_1 = 50, x_2 = 50, y_2 = 50;

  public slots:
    void ABOUT_hook();
    void ABOUTMUI_hook();
    void SAVE_hook();
    void LOAD_PROJECT_hook();
    void SAVE_PROJECT_hook();
    void LOAD_COLORS_hook();
    void SAVE_COLORS_hook();
    void SELECT_DIR_hook();
    void SELECT_hook();
    void PAGE_STYLE_hook();
    void SELECT_ALL_FILES();
    void TOGGLE_FILES();
    void CHANGE_TYPE_hook();
    void GALLERY_FILE_CHANGE_hook();
    void SWIDTH_hook();
    void SHEIGHT_hook();
    void PWIDTH_hook();
    void PHEIGHT_hook();
    void READ_COMMENT_hook();
    void SHOW_PICTURE_hook();
    void NEXT_FILE_hook();
    void RGB_hook();
    void TRGB_hook();
    void LRGB_hook();
    void VLRGB_hook();
    void TXT_RGB_hook();
    void TXT_TRGB_hook();
    void TXT_LRGB_hook();
    void TXT_VLRGB_hook();
    void SELECT_SCALE_PREVIEW_hook();
    void SELECT_SCALE_hook();
    void GENERATES_hook();
    void ABORT_hook();
    // The worker's signal: progress, or the end of the run.
    void WORKER_SIGNAL_hook();

  private:
    bool offerMissingDestination();
    void showProgressWindow();
    void keepProgressWindowMapped(int tries);
    void listKeptMessages();
    void tellRunEnd();
    void coupleSize(QLineEdit *edited, QLineEdit *other, QCheckBox *keepAspect,
                    int &rememberedEdited, int &rememberedOther);
    void adjusterToHex(const ColorAdjuster *adjuster, QLineEdit *field);
    void hexToAdjuster(const QLineEdit *field, ColorAdjuster *adjuster);

    WindowSession &app_;
};
