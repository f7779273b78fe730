// SPDX-License-Identifier: GPL-3.0-or-later
// Construction of the progress, about and picture windows and of the menu.
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QMenu>
#include <QVBoxLayout>

#include "app/texts/app_identity.h"
#include "app/texts/app_texts.h"
#include "app/widgets/menu_mnemonics.h"
#include "app/windows/main_window.h"
#include "app/windows/side_windows.h"
#include "app/windows/window_builder.h"

namespace {

// Rich text for the credits label. buildAboutWindow sets that label to Qt::RichText, so the
// paragraph and break tags are laid out and not printed, and text added here has to be valid
// markup.
QString credits() {
    return QStringLiteral(
        "<p>Tessarine turns a folder of pictures into a static HTML gallery: "
        "pages of thumbnails, one page per picture, and the pictures "
        "themselves, copied or rescaled.</p>"
        "<p>Written by the Tessarine developers.<br>"
        "Built with Qt, libjpeg-turbo, libpng, giflib, libwebp, libtiff and libheif.</p>"
        "<p>Distributed in the hope that it will be useful, without any warranty.</p>");
}

}  // namespace

// Every widget made here gets `window` as its parent, so the window deletes them and its OB_
// fields are plain pointers into its own children. The fields are null until this has run.
void WindowBuilder::buildProgressWindow(ProgressWindow &window) {
    window.setWindowTitle(ui_text(Text::kCreatingInProgress));
    auto *layout = new QVBoxLayout(&window);
    window.OB_Progress = new QProgressBar(&window);
    window.OB_Progress->setObjectName(QStringLiteral("OB_Progress"));
    window.OB_Progress->setRange(0, 100);
    window.OB_Progress->setValue(0);
    // With an empty format the bar starts without Qt's percentage, while the text itself stays
    // switched on: a format set later appears centred in the bar with no other change.
    window.OB_Progress->setFormat(QString());
    window.OB_Progress->setTextVisible(true);
    window.OB_Progress->setAlignment(Qt::AlignCenter);
    window.OB_Progress->setMinimumWidth(320);
    window.OB_ABORT = new QPushButton(QStringLiteral("Abort"), &window);
    window.OB_ABORT->setObjectName(QStringLiteral("OB_ABORT"));
    // The row has no parent yet; addLayout below hands it to the window's layout. The equal
    // stretches on both sides hold the button in the middle at its natural width.
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(window.OB_ABORT);
    buttonRow->addStretch(1);
    layout->addWidget(window.OB_Progress);
    layout->addLayout(buttonRow);
    // Takes the close button off the title bar where the desktop honours the hint. Other ways of
    // closing, such as a keyboard shortcut of the desktop, still reach ProgressWindow::closeEvent,
    // which ignores them. Changing a window flag hides a window that is on the screen, so this
    // belongs to construction.
    window.setWindowFlag(Qt::WindowCloseButtonHint, false);
}

void WindowBuilder::buildAboutWindow(AboutWindow &window) {
    window.setWindowTitle(QStringLiteral("Tessarine"));
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(24, 18, 24, 18);
    layout->setSpacing(6);
    auto *logo = new QLabel(&window);
    logo->setPixmap(QPixmap(QStringLiteral(":/images/tessarine_logo.png")));
    logo->setAlignment(Qt::AlignCenter);
    window.title = new QLabel(QLatin1String(kAppTitle), &window);
    QFont big = window.title->font();
    // Scaled from the label's own font, so the title follows the desktop's font size: 10 points
    // become 16.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    window.title->setFont(big);
    // "$VER: Tessarine 1.0.0 (date)" shown as "Version 1.0.0 (date)".
    QString version = QLatin1String(kAppVersionString);
    // The search starts at index 6, past the space that follows "$VER:", and so finds the one
    // after the program's name, at 15 in the example. The first 16 characters go. Were there no
    // such space, indexOf would give -1, nothing would be removed and the whole string would be
    // shown.
    version.remove(0, version.indexOf(' ', 6) + 1);
    window.version = new QLabel(QStringLiteral("Version ") + version, &window);
    window.description = new QLabel(QLatin1String(kAppDescription), &window);
    window.credits = new QLabel(credits(), &window);
    window.credits->setWordWrap(true);
    window.credits->setTextFormat(Qt::RichText);
    for (QLabel *label : {window.title, window.version, window.description, window.credits}) {
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    }
    // The loop has already filled the layout from the top, so the logo is put in at index 0 to
    // stand above the title.
    layout->insertWidget(0, logo);
    // A word-wrapped label can shrink to a narrow, tall column; the minimum width keeps the
    // credits in a readable block.
    window.credits->setMinimumWidth(420);
}

// Nests the view as scroll area, frame, column, row, group and label. The stretches around the row
// and around the group share out the spare room and so centre the picture both ways.
void WindowBuilder::buildPictureWindow(PictureWindow &window) {
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    window.scroll = new QScrollArea(&window);
    window.scroll->setObjectName(QStringLiteral("WI_Picture_scroll"));
    // Lets the frame grow to the viewport. Without it the frame would keep its own preferred size,
    // and the centring stretches would have no room to share.
    window.scroll->setWidgetResizable(true);
    auto *area = new QFrame;
    auto *areaLayout = new QVBoxLayout(area);
    // No margins: a picture the window was fitted to must not scroll.
    areaLayout->setContentsMargins(0, 0, 0, 0);
    // This stretch and its partner after the row take equal parts of the spare height.
    areaLayout->addStretch(1);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    window.OB_PICTURE_GROUP = new QWidget(area);
    window.OB_PICTURE_GROUP->setObjectName(QStringLiteral("OB_PICTURE_GROUP"));
    auto *groupLayout = new QHBoxLayout(window.OB_PICTURE_GROUP);
    groupLayout->setContentsMargins(0, 0, 0, 0);
    // This label is replaced for every picture, whereas the group around it and the group's layout
    // stay; a new label has to go into that layout to be centred as well.
    window.OB_PICTURE_SHOW = new QLabel(window.OB_PICTURE_GROUP);
    window.OB_PICTURE_SHOW->setObjectName(QStringLiteral("OB_PICTURE_SHOW"));
    groupLayout->addWidget(window.OB_PICTURE_SHOW);
    row->addWidget(window.OB_PICTURE_GROUP);
    row->addStretch(1);
    areaLayout->addLayout(row);
    areaLayout->addStretch(1);
    // Comes after the frame has its layout, as QScrollArea requires for the content to be sized
    // and shown properly. The scroll area owns the frame from here on.
    window.scroll->setWidget(area);
    layout->addWidget(window.scroll);
    window.resize(480, 360);
}

// Makes the bar without a parent, then its two menus and their actions, which the bar and the
// menus own. The labels are fetched in batches and used by position, so the order of the pairs and
// the indexes below must change together.
void WindowBuilder::buildMenu(MainMenu &menu) {
    menu.OB_Menu = new QMenuBar;
    menu.OB_Menu->setObjectName(QStringLiteral("OB_Menu"));
    const QStringList titles = menu_labels(
        {{ui_text(Text::kProject), window_text(WindowTextId::kProjectKey)},
         {ui_text(Text::kConfiguration), window_text(WindowTextId::kConfigurationKey)}});
    // The toolkit's own about box: the label names the toolkit in use.
    QString aboutToolkit = ui_text(Text::kAboutMui);
    // A translation that does not contain "MUI" passes through unchanged.
    aboutToolkit.replace(QStringLiteral("MUI"), QStringLiteral("Qt"));
    const QStringList items =
        menu_labels({{ui_text(Text::kLoad), window_text(WindowTextId::kLoadKey)},
                     {ui_text(Text::kSaveAs), window_text(WindowTextId::kSaveAsKey)},
                     {ui_text(Text::kLoadColors), window_text(WindowTextId::kLoadColorsKey)},
                     {ui_text(Text::kSaveColors), window_text(WindowTextId::kSaveColorsKey)},
                     {ui_text(Text::kAbout), window_text(WindowTextId::kAboutKey)},
                     {aboutToolkit, window_text(WindowTextId::kAboutToolkitKey)},
                     {ui_text(Text::kQuit), window_text(WindowTextId::kQuitKey)}});
    QMenu *project = menu.OB_Menu->addMenu(titles[0]);
    project->setObjectName(QStringLiteral("MENU_PROJECT"));
    menu.load = project->addAction(items[0]);
    menu.load->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    menu.save = project->addAction(items[1]);
    menu.save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    menu.loadColors = project->addAction(items[2]);
    menu.saveColors = project->addAction(items[3]);
    menu.about = project->addAction(items[4]);
    menu.about->setShortcut(QKeySequence(Qt::Key_F1));
    menu.aboutQt = project->addAction(items[5]);
    project->addSeparator();
    menu.quit = project->addAction(items[6]);
    menu.quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    QMenu *configuration = menu.OB_Menu->addMenu(titles[1]);
    configuration->setObjectName(QStringLiteral("MENU_CONFIGURATION"));
    // Ctrl+S belongs to the project's "Save...": a shared shortcut fires for neither.
    menu.saveConfig = configuration->addAction(
        menu_labels({{ui_text(Text::kSave), window_text(WindowTextId::kSaveKey)}}).front());
    // Built after the last action exists, because it copies the pointers. An action added to the
    // menu needs a row here to get an object name.
    const std::pair<QAction *, const char *> names[] = {
        {menu.load, "MENU_LOAD"},
        {menu.save, "MENU_SAVE"},
        {menu.loadColors, "MENU_LOAD_COLORS"},
        {menu.saveColors, "MENU_SAVE_COLORS"},
        {menu.about, "MENU_ABOUT"},
        {menu.aboutQt, "MENU_ABOUT_QT"},
        {menu.quit, "MENU_QUIT"},
        {menu.saveConfig, "MENU_SAVE_CONFIG"},
    };
    for (const auto &[action, name] : names) {
        action->setObjectName(QLatin1String(name));
    }
}
