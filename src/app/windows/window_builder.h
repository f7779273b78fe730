// SPDX-License-Identifier: GPL-3.0-or-later
// Builds the four windows and the menu, gadget by gadget, in the order the program needs them.
#pragma once

class AboutWindow;
class MainWindow;
class PictureWindow;
class ProgressWindow;
struct MainMenu;

// Construction only: layouts, labels, defaults, limits and object names.
// The behaviour is wired separately (Hooks::installNotifications).
class WindowBuilder {
  public:
    static void buildProgressWindow(ProgressWindow &window);
    static void buildAboutWindow(AboutWindow &window);
    static void buildPictureWindow(PictureWindow &window);
    // The menu bar is created here and handed to the main window later.
    static void buildMenu(MainMenu &menu);
    static void buildMainWindow(MainWindow &window);
    // The main window's first size, before a remembered one: every page
    // whole, unless the screen's free area with a likely frame around the
    // window is smaller (the pages scroll then; "Generate" stays in view).
    static void setInitialSize(MainWindow &window);
    // The Tab order over every input gadget, in window order.
    static void setKeyboardCycleChain(MainWindow &window);
};
