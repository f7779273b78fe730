// SPDX-License-Identifier: GPL-3.0-or-later
// The window without a mouse: the menu bar by Alt and F10, menus by mnemonics, every gadget by Tab.
#include <QAbstractButton>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QStyleFactory>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <chrono>
#include <set>
#include <thread>

#include "app/directory_list/directory_model.h"
#include "app/texts/app_texts.h"
#include "app/widgets/menu_mnemonics.h"
#include "app_fixture.h"

namespace {

// Where a key goes: the open menu, else the focus of a modal dialog, else
// the focus widget.
QWidget *key_target() {
    if (QWidget *popup = QApplication::activePopupWidget()) {
        return popup;
    }
    if (QWidget *modal = QApplication::activeModalWidget()) {
        return modal->focusWidget() ? modal->focusWidget() : modal;
    }
    return QApplication::focusWidget();
}

void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget *target = key_target();
    ASSERT_NE(target, nullptr) << "no widget has the keyboard";
    QTest::keyClick(target, key, modifiers);
}

// A letter key with its text, as a keyboard gives it (non-ASCII too).
void press_letter(QChar letter, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget *target = key_target();
    ASSERT_NE(target, nullptr) << "no widget has the keyboard";
    QTest::sendKeyEvent(QTest::Click, target, static_cast<Qt::Key>(letter.toUpper().unicode()),
                        QString(letter.toLower()), modifiers);
}

// Alt pressed and released alone, as the desktop delivers it.
void lone_alt() {
    QWidget *target = key_target();
    ASSERT_NE(target, nullptr);
    QTest::keyPress(target, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(target, Qt::Key_Alt);
}

// The mnemonic of a label ("&Load..." gives 'L'), or a null QChar.
QChar mnemonic_of(const QString &label) {
    for (qsizetype at = 0; at + 1 < label.size(); ++at) {
        if (label.at(at) == QLatin1Char('&')) {
            if (label.at(at + 1) != QLatin1Char('&')) {
                return label.at(at + 1);
            }
            ++at;
        }
    }
    return {};
}

// A label as the reader sees it: without the mnemonic's mark.
QString shown_text(const QString &label) {
    QString text;
    for (qsizetype at = 0; at < label.size(); ++at) {
        if (label.at(at) == QLatin1Char('&') && at + 1 < label.size()) {
            ++at;
        }
        text += label.at(at);
    }
    return text;
}

TEST(MenuLabels, EachEntryGetsADistinctMnemonic) {
    struct Case {
        const char *why;
        std::vector<MenuEntry> entries;
        QStringList labels;
    };
    const Case cases[] = {
        {"the wanted letter, at a word's beginning before any other place",
         {{"Load Colors...", "c"}, {"Save Colors...", "v"}},
         {"Load &Colors...", "Sa&ve Colors..."}},
        {"a letter the text lacks, or one asked twice: the first free one",
         {{"Load...", "L"}, {"Save...", "x"}, {"Quit", "L"}},
         {"&Load...", "&Save...", "&Quit"}},
        {"a fallback never takes a later entry's wish",
         {{"Save...", "S"}, {"Speichern", "S"}, {"Export", "p"}},
         {"&Save...", "Sp&eichern", "Ex&port"}},
        {"case does not matter, nor does a letter beyond ASCII",
         {{"Über...", "ü"}, {"Über Qt...", "Q"}, {"Beenden", "b"}},
         {"&Über...", "Über &Qt...", "&Beenden"}},
        {"a literal ampersand stays one; no free letter gives no mnemonic",
         {{"R&D", "d"}, {"D", "d"}, {"...", "x"}},
         {"R&&&D", "D", "..."}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(menu_labels(c.entries), c.labels);
    }
}

class KeyboardTest : public WindowTest {
  protected:
    void SetUp() override { WindowTest::SetUp(); }
    void TearDown() override {
        WindowTest::TearDown();
        load_interface_texts(QStringList{QStringLiteral("en")});
    }

    // Starts the window with a worker that does nothing and requesters
    // that record their titles and are cancelled; the keyboard is in the
    // source directory field.
    void startWithKeyboard() {
        start([](const GallerySettings &, FileList &, GenerationState &) {});
        app->settingsFiles.requester = [this](const QString &title, const QString &, bool,
                                              RequesterPurpose) {
            requesters.push_back(title.toStdString());
            return RequesterAnswer{};
        };
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        w->OB_SRCDIR->lineEdit()->setFocus();
    }

    QMenu *openMenu() const { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); }

    std::vector<std::string> requesters;
};

// A desktop style that leaves Qt's Alt navigation of the menu bar off, as
// several Linux styles do (Fusion has it on).
class NoAltNavigationStyle : public QProxyStyle {
  public:
    NoAltNavigationStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returned) const override {
        if (hint == QStyle::SH_MenuBar_AltKeyNavigation) {
            return 0;
        }
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

TEST_F(KeyboardTest, ALoneAltAndF10ReachTheMenuBar) {
    const QString previousStyle = QApplication::style()->name();
    QApplication::setStyle(new NoAltNavigationStyle);  // the application owns it
    startWithKeyboard();
    QMenuBar *bar = w->menu.OB_Menu;
    lone_alt();
    EXPECT_TRUE(bar->hasFocus()) << "a lone Alt gives the keyboard to the menu bar";
    ASSERT_EQ(bar->activeAction(), bar->actions().front());
    EXPECT_EQ(openMenu(), nullptr) << "the title is highlighted, no menu open yet";
    press(Qt::Key_Right);
    EXPECT_EQ(bar->activeAction(), bar->actions().at(1));
    press(Qt::Key_Down);
    ASSERT_NE(openMenu(), nullptr);
    EXPECT_EQ(openMenu()->objectName(), "MENU_CONFIGURATION");
    press(Qt::Key_Escape);
    press(Qt::Key_Escape);
    EXPECT_EQ(openMenu(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), w->OB_SRCDIR->lineEdit())
        << "leaving the bar gives the keyboard back";

    // Alt with another key is that key's shortcut, not the menu bar.
    QTest::keyPress(key_target(), Qt::Key_Alt, Qt::AltModifier);
    QTest::keyClick(key_target(), Qt::Key_1, Qt::AltModifier);
    QTest::keyRelease(key_target(), Qt::Key_Alt);
    EXPECT_FALSE(bar->hasFocus());

    press(Qt::Key_F10);
    EXPECT_NE(openMenu(), nullptr);
    if (openMenu()) {
        EXPECT_EQ(openMenu()->objectName(), "MENU_PROJECT");
        press(Qt::Key_Escape);
    }
    app->shutDown();
    QApplication::setStyle(previousStyle);
}

// Every item of both menus, in English and in German, reached by Alt with
// the title's mnemonic and chosen by its own; each label keeps its
// interface text, and the mnemonics of a menu differ.
TEST_F(KeyboardTest, EveryMenuItemIsChosenByItsMnemonics) {
    for (const char *language : {"en", "de"}) {
        SCOPED_TRACE(language);
        load_interface_texts(QStringList{QLatin1String(language)});
        startWithKeyboard();
        QSignalSpy quits(app.get(), &TessarineApp::quitRequested);
        const QList<QAction *> titles = w->menu.OB_Menu->actions();
        ASSERT_EQ(titles.size(), 2);
        EXPECT_EQ(shown_text(titles[0]->text()), ui_text(Text::kProject));
        EXPECT_EQ(shown_text(titles[1]->text()), ui_text(Text::kConfiguration));
        EXPECT_EQ(mnemonic_of(titles[0]->text()).toLower(),
                  window_text(WindowTextId::kProjectKey).at(0).toLower())
            << "the catalog's own choice";
        EXPECT_NE(mnemonic_of(titles[0]->text()).toLower(),
                  mnemonic_of(titles[1]->text()).toLower());
        int chosen = 0;
        for (QAction *title : titles) {
            QMenu *menu = title->menu();
            std::set<QChar> letters;
            for (QAction *item : menu->actions()) {
                if (item->isSeparator()) {
                    continue;
                }
                SCOPED_TRACE(item->text().toStdString());
                const QChar letter = mnemonic_of(item->text());
                ASSERT_FALSE(letter.isNull()) << "no mnemonic";
                EXPECT_TRUE(letters.insert(letter.toLower()).second) << "mnemonic taken twice";
                QSignalSpy triggered(item, &QAction::triggered);
                press_letter(mnemonic_of(title->text()), Qt::AltModifier);
                ASSERT_EQ(openMenu(), menu);
                if (item == w->menu.aboutQt) {
                    // Qt's about box is modal: Escape closes it.
                    QTimer::singleShot(0, [] { press(Qt::Key_Escape); });
                }
                press_letter(letter);
                EXPECT_EQ(triggered.size(), 1);
                EXPECT_EQ(openMenu(), nullptr);
                chosen += static_cast<int>(triggered.size());
                if (QApplication::activeWindow() != w) {
                    // The about window or a closed dialog took the
                    // keyboard; the desktop gives it back.
                    w->activateWindow();
                    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
                }
            }
        }
        EXPECT_EQ(chosen, 8);
        EXPECT_EQ(quits.size(), 1);
        EXPECT_EQ(requesters.size(), 4U) << "project and colour files, loaded and saved";
        EXPECT_TRUE(app->WI_About->isVisible());
        EXPECT_TRUE(open_state_store()->contains(QStringLiteral("3"))) << "the configuration";
        app->shutDown();
        app.reset();
        requesters.clear();
        open_state_store()->clear();
    }
}

// The focus widgets Tab visits on page `page`, from the page register's
// tab bar round to it again; the bar's Right key turns the pages.
std::vector<QWidget *> tab_through_page(MainWindow &w, int page) {
    QTabBar *tabs = w.pages->tabBar();
    for (int i = 0; i < 200 && QApplication::focusWidget() != tabs; ++i) {
        press(Qt::Key_Tab);
    }
    EXPECT_EQ(QApplication::focusWidget(), tabs) << "Tab reaches the page register";
    while (w.pages->currentIndex() < page) {
        press(Qt::Key_Right);
    }
    std::vector<QWidget *> visited;
    for (int i = 0; i < 200; ++i) {
        press(Qt::Key_Tab);
        if (QApplication::focusWidget() == tabs) {
            break;
        }
        visited.push_back(QApplication::focusWidget());
    }
    return visited;
}

bool reached(const std::vector<QWidget *> &visited, const QWidget *gadget) {
    for (const QWidget *widget : visited) {
        if (widget == gadget || gadget->isAncestorOf(widget)) {
            return true;
        }
    }
    return false;
}

TEST_F(KeyboardTest, TabReachesEveryGadgetOfEveryPage) {
    startWithKeyboard();
    // Gadgets that show or become usable through another gadget are made
    // so by keys as well: "Change type:" by Down, "Save all files as
    // loaded" by Space.
    std::vector<QWidget *> visited = tab_through_page(*w, 0);
    const std::vector<QWidget *> files = tab_through_page(*w, 1);
    visited.insert(visited.end(), files.begin(), files.end());
    w->OB_CHANGE_TYPE->setFocus();
    press(Qt::Key_Down);
    ASSERT_TRUE(w->OB_GROUP1->isVisible());
    const std::vector<QWidget *> gallery = tab_through_page(*w, 1);
    visited.insert(visited.end(), gallery.begin(), gallery.end());
    const std::vector<QWidget *> html = tab_through_page(*w, 2);
    visited.insert(visited.end(), html.begin(), html.end());
    w->OB_PAGESTYLE->setFocus();
    press(Qt::Key_Down);  // the modern pages show their sizes on the Output page
    w->pages->setCurrentIndex(3);
    w->OB_JPEG->setFocus();
    press(Qt::Key_Space);
    ASSERT_TRUE(w->OB_GROUP->isEnabled());
    const std::vector<QWidget *> output = tab_through_page(*w, 3);
    visited.insert(visited.end(), output.begin(), output.end());

    std::vector<const QWidget *> gadgets = {
        w->OB_SRCDIR,
        w->OB_SRCDIR->requesterButton(),
        w->OB_DSTDIR,
        w->OB_DSTDIR->requesterButton(),
        w->OB_FILENAME,
        w->OB_PICTUREDIR,
        w->OB_PREVIEWDIR,
        w->OB_InternalPicshow,
        w->OB_CHANGE_TYPE,
        w->OB_FILE_GALLERY,
        w->OB_FILE_GALLERY->requesterButton(),
        w->OB_ALBUM_LIST,
        w->OB_ALL,
        w->OB_NONE,
        w->OB_FILELIST,
        w->OB_FILE_COMMENT,
        w->OB_TXT_RGB,
        w->OB_TXT_TRGB,
        w->OB_TXT_LRGB,
        w->OB_TXT_VLRGB,
        w->OB_PAGESTYLE,
        w->OB_TITLE,
        w->OB_COMMENTS_PAGE,
        w->OB_COMMENTS_SUBPAGE,
        w->OB_PageMenu,
        w->OB_COLUMNS,
        w->OB_ColumnsOnPage,
        w->OB_PICTURES,
        w->OB_SCALEPRV,
        w->OB_PREVIEWWIDTH,
        w->OB_PREVIEWHEIGHT,
        w->OB_ASPECTP,
        w->OB_JPEG,
        w->OB_FASTTHUMBS,
        w->OB_MODERNTHUMB,
        w->OB_MODERNPICTURE,
        w->OB_QUALITY,
        w->OB_SCALE,
        w->OB_WIDTH,
        w->OB_HEIGHT,
        w->OB_ASPECTS,
        w->OB_Scale_Mode,
        w->OB_GENERATE,
    };
    for (const ColorAdjuster *adjuster : {w->OB_RGB, w->OB_TRGB, w->OB_LRGB, w->OB_VLRGB}) {
        for (int channel = 0; channel < 3; ++channel) {
            gadgets.push_back(adjuster->slider(channel));
        }
        gadgets.push_back(adjuster->dialogButton());
    }
    for (const QWidget *gadget : gadgets) {
        EXPECT_TRUE(reached(visited, gadget))
            << gadget->objectName().toStdString() << " " << gadget->metaObject()->className()
            << " is not reached by Tab";
    }
}

// One use of each kind of gadget, by keys alone.
TEST_F(KeyboardTest, EveryKindOfGadgetIsUsedByKeys) {
    startWithKeyboard();
    const QString folder = scratch.path() + "/pictures";
    QDir().mkpath(folder);
    QImage picture(12, 8, QImage::Format_RGB888);
    picture.fill(Qt::darkCyan);
    for (const char *name : {"a.png", "b.png", "c.png"}) {
        ASSERT_TRUE(picture.save(folder + "/" + name));
    }
    // Typing a path lists it: the source field acknowledges every edit.
    QTest::keyClicks(key_target(), folder);
    ASSERT_TRUE(wait_for([&] { return w->OB_FILELIST->entryCount() == 3; }));

    w->OB_InternalPicshow->setFocus();
    press(Qt::Key_Space);
    EXPECT_FALSE(w->OB_InternalPicshow->isChecked()) << "a check box by Space";
    press(Qt::Key_Space);

    w->pages->setCurrentIndex(1);
    w->OB_NONE->setFocus();
    press(Qt::Key_Space);
    EXPECT_EQ(w->OB_FILELIST->selectedCount(), 0) << "a button by Space";
    w->OB_FILELIST->setFocus();
    press(Qt::Key_Down);
    EXPECT_EQ(w->OB_FILELIST->currentIndex().row(), 1) << "the list by the arrows";
    press(Qt::Key_Return);
    EXPECT_TRUE(app->WI_Picture->isVisible()) << "Return in the list shows the picture";
    app->WI_Picture->hide();

    w->pages->setCurrentIndex(2);
    w->OB_RGB->slider(0)->setFocus();
    press(Qt::Key_End);
    EXPECT_EQ(w->OB_RGB->red(), 0xFFFFFFFFu) << "a slider by the keys";
    EXPECT_EQ(w->OB_TXT_RGB->text(), "ff83c1");

    w->pages->setCurrentIndex(3);
    w->OB_SCALEPRV->setFocus();
    press(Qt::Key_Down);
    EXPECT_EQ(w->OB_SCALEPRV->currentIndex(), 1) << "a choice by the arrows";
    w->OB_PREVIEWWIDTH->setFocus();
    w->OB_PREVIEWWIDTH->selectAll();
    QTest::keyClicks(key_target(), "100");
    press(Qt::Key_Return);
    EXPECT_EQ(w->OB_PREVIEWHEIGHT->text(), "100") << "a size field acknowledged by Return";
    w->OB_Scale_Mode->button(0)->setFocus();
    press(Qt::Key_Down);
    EXPECT_EQ(w->OB_Scale_Mode->active(), 1) << "the radio group by the arrows";

    // A requester button opens the system's dialog; Escape closes it.
    w->pages->setCurrentIndex(0);
    w->OB_DSTDIR->requesterButton()->setFocus();
    bool dialogOpened = false;
    QTimer::singleShot(0, [&dialogOpened] {
        dialogOpened = QApplication::activeModalWidget() != nullptr;
        press(Qt::Key_Escape);
    });
    press(Qt::Key_Space);
    EXPECT_TRUE(dialogOpened) << "a requester button by Space";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The desktop gives the keyboard back to the window when a dialog
    // closes; the offscreen platform leaves that to the test.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));

    w->OB_GENERATE->setFocus();
    press(Qt::Key_Space);
    ASSERT_TRUE(wait_for([&] { return w->OB_GENERATE->isEnabled() && !runEnds.empty(); }))
        << "Generate by Space";
}

// A run is stopped by the keyboard too: the progress window takes it, and
// Space presses "Abort".
TEST_F(KeyboardTest, AbortIsPressedBySpace) {
    start([](const GallerySettings &, FileList &, GenerationState &state) {
        state.tIsWorking = 1;
        for (int i = 0; i < 6000 && state.tQuit.load() == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        state.tIsWorking = 0;
        state.onProgress();
    });
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->OB_DSTDIR->setText(scratch.path());
    w->OB_GENERATE->setFocus();
    press(Qt::Key_Space);
    ProgressWindow *progress = app->WI_Conv;
    ASSERT_TRUE(wait_for([&] { return progress->isVisible() && app->bridge().isWorking(); }));
    // Its activation comes a moment later (qWaitForWindowActive would take
    // the main window's for its transient child's).
    ASSERT_TRUE(wait_for([&] { return QApplication::activeWindow() == progress; }, 5000));
    EXPECT_EQ(key_target(), progress->OB_ABORT) << "the keyboard is with Abort";
    press(Qt::Key_Space);
    EXPECT_TRUE(wait_for([&] { return !app->bridge().isWorking() && !progress->isVisible(); }))
        << "Abort by Space ends the run";
}

}  // namespace
