// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's gadgets and the hooks behind them.
#include <QApplication>
#include <QClipboard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "app/hooks/hooks.h"
#include "app/run_bridge/configuration.h"
#include "app_fixture.h"

namespace {

TEST_F(WindowTest, EveryGadgetCarriesItsName) {
    start();
    const char *names[] = {
        "OB_GENERATE",
        "OB_SRCDIR",
        "OB_DSTDIR",
        "OB_FILENAME",
        "OB_PICTUREDIR",
        "OB_PREVIEWDIR",
        "OB_InternalPicshow",
        "OB_CHANGE_TYPE",
        "OB_GROUP1",
        "OB_FILE_GALLERY",
        "OB_ALBUM_LIST",
        "OB_GROUP2",
        "OB_ALL",
        "OB_NONE",
        "OB_FILELIST",
        "OB_FILE_COMMENT",
        "OB_RGB",
        "OB_TXT_RGB",
        "OB_TRGB",
        "OB_TXT_TRGB",
        "OB_LRGB",
        "OB_TXT_LRGB",
        "OB_VLRGB",
        "OB_TXT_VLRGB",
        "OB_TITLE",
        "OB_COMMENTS_PAGE",
        "OB_COMMENTS_SUBPAGE",
        "OB_PageMenu",
        "OB_COLUMNS",
        "OB_ColumnsOnPage",
        "OB_PICTURES",
        "OB_SCALEPRV",
        "OB_PREVIEWWIDTH",
        "OB_PREVIEWHEIGHT",
        "OB_ASPECTP",
        "OB_JPEG",
        "OB_GROUP",
        "OB_SCALE",
        "OB_WIDTH",
        "OB_HEIGHT",
        "OB_ASPECTS",
        "OB_Scale_Mode",
        "OB_Menu",
    };
    // findChild() searches all descendants, so a gadget is found on whichever page or in whichever
    // group it sits. Asking for QWidget checks the name alone; the lines after the loop check the
    // class of some gadgets too.
    for (const char *name : names) {
        EXPECT_NE(w->findChild<QWidget *>(QLatin1String(name)), nullptr) << name;
    }
    EXPECT_EQ(w->objectName(), "WI_MainWindow");
    EXPECT_EQ(app->WI_Conv->objectName(), "WI_Conv");
    EXPECT_NE(app->WI_Conv->findChild<QProgressBar *>("OB_Progress"), nullptr);
    EXPECT_NE(app->WI_Conv->findChild<QPushButton *>("OB_ABORT"), nullptr);
    EXPECT_NE(app->WI_Picture->findChild<QWidget *>("OB_PICTURE_GROUP"), nullptr);
    EXPECT_NE(app->WI_Picture->findChild<QLabel *>("OB_PICTURE_SHOW"), nullptr);
    EXPECT_EQ(app->WI_About->objectName(), "WI_About");
}

TEST_F(WindowTest, FirstStartShowsTheDefaults) {
    start();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Tessarine main window");
    EXPECT_EQ(w->pages->currentIndex(), 0);
    EXPECT_EQ(w->OB_FILENAME->text(), "index.html");
    EXPECT_EQ(w->OB_PICTUREDIR->text(), "pic");
    EXPECT_EQ(w->OB_PREVIEWDIR->text(), "prev");
    EXPECT_EQ(w->OB_TITLE->text(), "Tessarine Gallery");
    EXPECT_EQ(w->OB_TXT_RGB->text(), "0083C1");
    EXPECT_EQ(w->OB_TXT_TRGB->text(), "FFFFFF");
    EXPECT_EQ(w->OB_TXT_LRGB->text(), "C0DCC0");
    EXPECT_EQ(w->OB_TXT_VLRGB->text(), "A6CAF0");
    EXPECT_EQ(w->OB_TRGB->red(), 0xFFFFFFFFu);
    EXPECT_EQ(w->OB_RGB->green(), 0x83838383u);
    EXPECT_TRUE(w->OB_JPEG->isChecked());
    EXPECT_FALSE(w->OB_GROUP->isEnabled());
    EXPECT_TRUE(w->OB_GROUP2->isHidden() == false);
    EXPECT_FALSE(w->OB_GROUP1->isHidden() == false);
    ASSERT_EQ(w->OB_ALBUM_LIST->count(), 1);
    EXPECT_EQ(w->OB_ALBUM_LIST->item(0)->text(), "All");
    EXPECT_FALSE(app->WI_Conv->isVisible());
    EXPECT_EQ(w->OB_FILE_GALLERY->requesterTitle(), "Please select desantion dir");
    EXPECT_EQ(w->OB_SRCDIR->lineEdit()->maxLength(), 255);
    EXPECT_EQ(w->OB_FILE_COMMENT->maxLength(), 79);

    GallerySettings settings;
    getConfiguration(*w, *app->WI_Conv->OB_Progress, settings);
    // The colours read from a fresh window must equal those of a default-constructed
    // GallerySettings, so a default changed on one side has to be changed on the other.
    const GallerySettings defaults;
    const std::pair<ColorTriple, ColorTriple> colors[] = {{settings.col1, defaults.col1},
                                                          {settings.col2, defaults.col2},
                                                          {settings.col3, defaults.col3},
                                                          {settings.col4, defaults.col4}};
    for (const auto &[read, expected] : colors) {
        EXPECT_EQ(read.red, expected.red);
        EXPECT_EQ(read.green, expected.green);
        EXPECT_EQ(read.blue, expected.blue);
    }
}

TEST_F(WindowTest, FieldsRefuseWhatTheyDoNotAccept) {
    start();
    w->OB_JPEG->setChecked(false);  // the output picture fields take input
    struct Case {
        QLineEdit *field;
        const char *typed;
        const char *kept;
    };
    // Refused characters are dropped one by one and the rest goes in: C1d2 loses its capital and
    // leaves 1d2, abcdef12 stops at six characters.
    const Case cases[] = {
        {w->OB_TXT_RGB, "C1d2", "1d2"},    {w->OB_PREVIEWWIDTH, "1a2b", "12"},
        {w->OB_WIDTH, "x7", "7"},          {w->OB_COLUMNS, "-3", "3"},
        {w->OB_ColumnsOnPage, "2 x", "2"}, {w->OB_TXT_VLRGB, "abcdef12", "abcdef"},
    };
    for (const Case &c : cases) {
        c.field->clear();
        QTest::keyClicks(c.field, QLatin1String(c.typed));
        EXPECT_EQ(c.field->text(), QLatin1String(c.kept)) << c.typed;
    }
}

TEST_F(WindowTest, TheDefaultCapitalsOfAHexFieldStayEditable) {
    start();
    QLineEdit *hex = w->OB_TXT_RGB;
    hex->setFocus();
    // Backspace at the end takes the 1 of the default 0083C1. What is left still holds the capital
    // C, which the field has to accept for any further edit to work.
    hex->end(false);
    QTest::keyClick(hex, Qt::Key_Backspace);
    EXPECT_EQ(hex->text(), "0083C");
    QTest::keyClicks(hex, "A");
    EXPECT_EQ(hex->text(), "0083C") << "a new capital is refused";
    QTest::keyClicks(hex, "e");
    EXPECT_EQ(hex->text(), "0083Ce");
    // Typed over a held capital, a new capital is still a new one.
    hex->setSelection(4, 1);
    QTest::keyClicks(hex, "D");
    EXPECT_EQ(hex->text(), "0083Ce");
    hex->setSelection(4, 1);
    QTest::keyClicks(hex, "d");
    EXPECT_EQ(hex->text(), "0083de");
    // Once the adjuster has refilled the field, capitals are gone for good.
    w->OB_RGB->setColor({0x0A0A0A0Au, 0xFFFFFFFFu, 0});
    // The adjuster wrote 0aff00. Backspace leaves 0aff0, the F is refused and the a goes in, which
    // gives 0aff0a.
    hex->end(false);
    QTest::keyClick(hex, Qt::Key_Backspace);
    QTest::keyClicks(hex, "Fa");
    EXPECT_EQ(hex->text(), "0aff0a");
}

TEST_F(WindowTest, PastingAHugeTextIsCutToTheFieldLength) {
    start();
    // A 7 is valid in number and hex fields alike, so only the length limit can cut the text.
    QApplication::clipboard()->setText(QString(10000, QChar('7')));
    const std::pair<QLineEdit *, int> fields[] = {{w->OB_TITLE, 79},
                                                  {w->OB_SRCDIR->lineEdit(), 255},
                                                  {w->OB_PREVIEWWIDTH, 79},
                                                  {w->OB_TXT_RGB, 6},
                                                  {w->OB_FILE_COMMENT, 79}};
    for (const auto &[field, length] : fields) {
        field->clear();
        field->paste();
        EXPECT_EQ(field->text().size(), length) << field->objectName().toStdString();
    }
}

TEST_F(WindowTest, AdjusterAndHexFieldFollowEachOther) {
    start();
    w->OB_RGB->setColor({0x0A0A0A0Au, 0xFFFFFFFFu, 0x00000000u});
    EXPECT_EQ(w->OB_TXT_RGB->text(), "0aff00");
    // The shown hex is not just the top byte of each component: 0x80808080 shows as 7f and
    // 0x01010101 as 00, while 0x7F7F7F7F shows as 7f. Tests that compare the text must expect
    // this.
    w->OB_TRGB->setColor({0x80808080u, 0x01010101u, 0x7F7F7F7Fu});
    EXPECT_EQ(w->OB_TXT_TRGB->text(), "7f007f");

    struct Case {
        const char *typed;
        AdjusterColor expected;
    };
    const AdjusterColor before{0x11111111u, 0x22222222u, 0x33333333u};
    // With fewer than six digits the earlier components take the spare ones: 12ab is read as 12, a
    // and b, and fff as one digit each. A single digit is the low half of its byte, so a gives
    // 0x0A and not 0xAA.
    const Case cases[] = {
        {"0083c1", {0x00000000u, 0x83838383u, 0xC1C1C1C1u}},
        {"fff", {0x0F0F0F0Fu, 0x0F0F0F0Fu, 0x0F0F0F0Fu}},
        {"12ab", {0x12121212u, 0x0A0A0A0Au, 0x0B0B0B0Bu}},
        {"ab", before},  // too short: unchanged
        {"", before},
    };
    for (const Case &c : cases) {
        {
            // Resetting the adjuster must not refill the hex field, so its signals are blocked;
            // the inner braces lift the block before the Return key is sent.
            const QSignalBlocker blocker(w->OB_LRGB);
            w->OB_LRGB->setColor(before);
        }
        w->OB_TXT_LRGB->setText(QLatin1String(c.typed));
        QTest::keyClick(w->OB_TXT_LRGB, Qt::Key_Return);
        EXPECT_EQ(w->OB_LRGB->red(), c.expected.red) << c.typed;
        EXPECT_EQ(w->OB_LRGB->green(), c.expected.green) << c.typed;
        EXPECT_EQ(w->OB_LRGB->blue(), c.expected.blue) << c.typed;
        EXPECT_EQ(w->OB_TXT_LRGB->text(), QLatin1String(c.typed)) << "the field keeps its text";
    }

    w->OB_TXT_RGB->setText("0083c1");
    QTest::keyClick(w->OB_TXT_RGB, Qt::Key_Return);
    GallerySettings settings;
    getConfiguration(*w, *app->WI_Conv->OB_Progress, settings);
    EXPECT_EQ(settings.col1.red, 0x00);
    EXPECT_EQ(settings.col1.green, 0x83);
    EXPECT_EQ(settings.col1.blue, 0xC1);
}

TEST_F(WindowTest, SlidersStoreTheExactComponent) {
    start();
    // The slider moves in bytes and the adjuster repeats the byte, so 0x80 is stored as
    // 0x80808080. The field shows 7f for it, which makes the adjuster, and not the text, the exact
    // value.
    w->OB_VLRGB->slider(0)->setValue(0x80);
    EXPECT_EQ(w->OB_VLRGB->red(), 0x80808080u);
    EXPECT_EQ(w->OB_TXT_VLRGB->text().left(2), "7f");
}

TEST_F(WindowTest, KeepAspectCouplesWidthAndHeight) {
    start();
    w->pages->setCurrentIndex(3);
    // Each edit moves the other field in proportion: the width of 100 brings the height to 100,
    // and from that equal pair a height of 75 gives a width of 75.
    w->OB_PREVIEWWIDTH->setText("100");
    QTest::keyClick(w->OB_PREVIEWWIDTH, Qt::Key_Return);
    EXPECT_EQ(w->OB_PREVIEWHEIGHT->text(), "100");
    w->OB_PREVIEWHEIGHT->setText("75");
    QTest::keyClick(w->OB_PREVIEWHEIGHT, Qt::Key_Return);
    EXPECT_EQ(w->OB_PREVIEWWIDTH->text(), "75");

    // With the box off a 0 is remembered; the next coupled edit then
    // leaves the other field alone.
    w->OB_JPEG->setChecked(false);
    w->OB_ASPECTS->setChecked(false);
    w->OB_WIDTH->setText("0");
    QTest::keyClick(w->OB_WIDTH, Qt::Key_Return);
    EXPECT_EQ(app->hooks().x_2, 0);
    w->OB_ASPECTS->setChecked(true);
    w->OB_HEIGHT->setText("60");
    w->OB_WIDTH->setText("80");
    QTest::keyClick(w->OB_WIDTH, Qt::Key_Return);
    // A step from 0 to 80 has no ratio to apply, so the height stays 60. The 80 is remembered all
    // the same, which gives the next edit a base again.
    EXPECT_EQ(w->OB_HEIGHT->text(), "60");
    EXPECT_EQ(app->hooks().x_2, 80);
}

TEST_F(WindowTest, ScaleChoicesEnableTheirFields) {
    start();
    struct Row {
        int entry;
        bool aspect, width, height;
    };
    const Row preview[] = {{0, true, true, true},
                           {1, true, true, true},
                           {2, false, true, false},
                           {3, false, false, true}};
    for (const Row &r : preview) {
        w->OB_SCALEPRV->setCurrentIndex(r.entry);
        EXPECT_EQ(w->OB_ASPECTP->isEnabled(), r.aspect) << r.entry;
        EXPECT_EQ(w->OB_PREVIEWWIDTH->isEnabled(), r.width) << r.entry;
        EXPECT_EQ(w->OB_PREVIEWHEIGHT->isEnabled(), r.height) << r.entry;
    }
    // A child of a disabled group reports isEnabled() as false whatever its own setting, so the
    // group has to be opened before the picture fields can be checked.
    w->OB_JPEG->setChecked(false);
    EXPECT_TRUE(w->OB_GROUP->isEnabled());
    // The picture list has one more entry ahead of the width-only and height-only choices, so
    // these are 3 and 4 here, not 2 and 3. Entry 0 follows 4 to show that it reopens what 4
    // closed.
    const Row pictures[] = {{1, true, true, true},
                            {3, false, true, false},
                            {4, false, false, true},
                            {0, true, true, true},
                            {2, true, true, true}};
    for (const Row &r : pictures) {
        w->OB_SCALE->setCurrentIndex(r.entry);
        EXPECT_EQ(w->OB_ASPECTS->isEnabled(), r.aspect) << r.entry;
        EXPECT_EQ(w->OB_WIDTH->isEnabled(), r.width) << r.entry;
        EXPECT_EQ(w->OB_HEIGHT->isEnabled(), r.height) << r.entry;
    }
    // Choice 4 disables the width itself. Closing and reopening the group must not undo that: Qt
    // keeps a child's own setting apart from its parent's.
    w->OB_SCALE->setCurrentIndex(4);
    w->OB_JPEG->setChecked(true);
    EXPECT_FALSE(w->OB_GROUP->isEnabled());
    EXPECT_FALSE(w->OB_HEIGHT->isEnabled());
    w->OB_JPEG->setChecked(false);
    EXPECT_TRUE(w->OB_HEIGHT->isEnabled());
    EXPECT_FALSE(w->OB_WIDTH->isEnabled()) << "the per-field state survives the group";
}

TEST_F(WindowTest, ReadingTheWindowCorrectsTheNumbers) {
    start();
    struct Case {
        const char *typed;
        int size;  // as a size field
        const char *sizeShown;
        int columns;  // as "Pictures in column:"
    };
    // Leading digits count and the rest is dropped, so 12x is 12. No number, or one below 1,
    // becomes 10 for a size and 1 for a column count, and a number too large for an int becomes
    // its maximum.
    const Case cases[] = {
        {"abc", 10, "10", 1},
        {"", 10, "10", 1},
        {"007", 7, "7", 7},
        {"0", 10, "10", 1},
        {"-5", 10, "10", 1},
        {"12x", 12, "12", 12},
        {"99999999999", 2147483647, "2147483647", 2147483647},
    };
    for (const Case &c : cases) {
        for (QLineEdit *field : {w->OB_PREVIEWWIDTH, w->OB_PREVIEWHEIGHT, w->OB_WIDTH, w->OB_HEIGHT,
                                 w->OB_COLUMNS, w->OB_ColumnsOnPage}) {
            // setText() goes past the validators, which would refuse letters or a minus sign from
            // the keyboard.
            field->setText(QLatin1String(c.typed));
        }
        GallerySettings s;
        getConfiguration(*w, *app->WI_Conv->OB_Progress, s);
        EXPECT_EQ(s.tPreviewWidth, c.size) << c.typed;
        EXPECT_EQ(s.tPreviewHeight, c.size) << c.typed;
        EXPECT_EQ(s.tWidth, c.size) << c.typed;
        EXPECT_EQ(s.tHeight, c.size) << c.typed;
        EXPECT_EQ(s.picsColumns, c.columns) << c.typed;
        EXPECT_EQ(s.tColumnsOnPage, c.columns) << c.typed;
        EXPECT_EQ(w->OB_WIDTH->text(), QLatin1String(c.sizeShown)) << c.typed;
        // Compared as a number: toLongLong() gives 0 for text such as abc or 12x, so the check
        // also fails if the field was not rewritten.
        EXPECT_EQ(w->OB_COLUMNS->text().toLongLong(), c.columns) << c.typed;
    }
    // "Columns on page:" below 1 shows the 1 it became; other texts stay.
    w->OB_ColumnsOnPage->setText("0");
    // This 40 reaches the field by setText() and is then read twice, yet the 50 checked at the end
    // stays: neither counts as an edit by the user.
    w->OB_PREVIEWWIDTH->setText("40");
    GallerySettings s;
    getConfiguration(*w, *app->WI_Conv->OB_Progress, s);
    EXPECT_EQ(w->OB_ColumnsOnPage->text(), "1");
    w->OB_ColumnsOnPage->setText("03");
    getConfiguration(*w, *app->WI_Conv->OB_Progress, s);
    EXPECT_EQ(w->OB_ColumnsOnPage->text(), "03");
    // The write-back is silent: the coupling does not remember it.
    EXPECT_EQ(app->hooks().x_1, 50);
}

TEST_F(WindowTest, SettingsAreOwnedCopies) {
    start();
    w->OB_DSTDIR->setText("/tmp/first");
    getConfiguration(*w, *app->WI_Conv->OB_Progress, app->settings);
    // The field changes after the read. If the settings only referred to its text, tDstName would
    // now follow it to /tmp/second.
    w->OB_DSTDIR->setText("/tmp/second");
    EXPECT_EQ(app->settings.tDstName, "/tmp/first");
}

TEST_F(WindowTest, SourceDirectoryIsListedAndSelected) {
    start();
    make_files(scratch.path(), {"b10.jpg", "B2.jpg", "a.png"});
    QDir(scratch.path()).mkdir("sub");
    listDirectory(scratch.path());
    DirectoryList *list = w->OB_FILELIST;
    // The folder sub is not counted. The order below ignores case, which puts a.png before B2.jpg,
    // and takes digits as a number, so 2 comes before 10.
    ASSERT_EQ(list->entryCount(), 3);
    EXPECT_EQ(list->selectedCount(), 3);
    const std::vector<SelectedFile> files = list->selectedFiles();
    EXPECT_EQ(files[0].name, "a.png");
    EXPECT_EQ(files[1].name, "B2.jpg");
    EXPECT_EQ(files[2].name, "b10.jpg");

    w->OB_NONE->click();
    EXPECT_EQ(list->selectedCount(), 0);
    list->selectionModel()->select(list->model()->index(1, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // OB_NONE inverts the selection: with all three selected the first click left none, and with
    // only B2.jpg selected this one leaves the other two.
    w->OB_NONE->click();
    ASSERT_EQ(list->selectedCount(), 2);
    EXPECT_EQ(list->selectedFiles()[1].name, "b10.jpg");
    w->OB_ALL->click();
    EXPECT_EQ(list->selectedCount(), 3);
}

TEST_F(WindowTest, MissingDirectoryShowsAnEmptyList) {
    start();
    listDirectory(scratch.path() + "/does-not-exist");
    EXPECT_EQ(w->OB_FILELIST->entryCount(), 0);
    EXPECT_TRUE(messages.empty());
    listDirectory(QString());
    EXPECT_EQ(w->OB_FILELIST->entryCount(), 0);
}

TEST_F(WindowTest, AStaleScanIsDropped) {
    start();
    QTemporaryDir big;
    std::vector<std::string> many;
    // Enough files to keep the first reading busy while the second is started; a small folder
    // could be finished before it.
    for (int i = 0; i < 3000; ++i) {
        many.push_back(numbered_picture(i));
    }
    make_files(big.path(), many);
    make_files(scratch.path(), {"only.jpg"});
    // Every keystroke starts a reading; only the last one shows.
    w->OB_SRCDIR->setText(big.path());
    w->OB_SRCDIR->setText(scratch.path());
    ASSERT_TRUE(wait_for([&] { return !w->OB_FILELIST->isScanning(); }));
    QTest::qWait(200);  // the big reading ends too, and must change nothing
    ASSERT_EQ(w->OB_FILELIST->entryCount(), 1);
    EXPECT_EQ(w->OB_FILELIST->selectedFiles()[0].name, "only.jpg");
}

TEST_F(WindowTest, ChangeTypeSwitchesGroupsAndKeepsTheSelection) {
    start();
    make_files(scratch.path(), {"1.jpg", "2.jpg", "3.jpg"});
    listDirectory(scratch.path());
    // A fresh listing selects every file, so the test picks just one: a list read again on the way
    // back would show up as three selected.
    w->OB_NONE->click();
    w->OB_FILELIST->selectionModel()->select(
        w->OB_FILELIST->model()->index(2, 0),
        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    w->OB_CHANGE_TYPE->setCurrentIndex(1);
    EXPECT_FALSE(w->OB_GROUP2->isHidden() == false);
    EXPECT_TRUE(w->OB_GROUP1->isHidden() == false);
    w->OB_CHANGE_TYPE->setCurrentIndex(0);
    EXPECT_TRUE(w->OB_GROUP2->isHidden() == false);
    EXPECT_FALSE(w->OB_GROUP1->isHidden() == false);
    ASSERT_EQ(w->OB_FILELIST->selectedCount(), 1);
    EXPECT_EQ(w->OB_FILELIST->selectedFiles()[0].name, "3.jpg");
}

TEST_F(WindowTest, AnUnreadableGalleryFileLeavesOnlyAll) {
    start();
    w->OB_FILE_GALLERY->setText(scratch.path() + "/no-such.gallery");
    QTest::keyClick(w->OB_FILE_GALLERY->lineEdit(), Qt::Key_Return);
    ASSERT_EQ(w->OB_ALBUM_LIST->count(), 1);
    EXPECT_EQ(w->OB_ALBUM_LIST->item(0)->text(), "All");
    EXPECT_EQ(app->settings.sgAlbumPos, 0);
}

TEST_F(WindowTest, AboutOpensAndClosesTheAboutWindow) {
    start();
    w->menu.about->trigger();
    EXPECT_TRUE(app->WI_About->isVisible());
    w->menu.about->trigger();
    EXPECT_FALSE(app->WI_About->isVisible());
    w->menu.about->trigger();
    // Closing only hides the window: the object stays and is read again below.
    app->WI_About->close();  // its close gadget
    EXPECT_FALSE(app->WI_About->isVisible());
    EXPECT_EQ(app->WI_About->description->text(), "HTML Gallery creator");
}

TEST_F(WindowTest, TheMainWindowsCloseGadgetAsksToQuit) {
    start();
    int requests = 0;
    QObject::connect(app.get(), &TessarineApp::quitRequested, [&] { ++requests; });
    // Closing the window does not end the program by itself; it asks through the same signal as
    // the menu entry, so each way adds one request.
    w->close();
    w->menu.quit->trigger();
    EXPECT_EQ(requests, 2);
}

TEST_F(WindowTest, SavedConfigurationComesBackAtTheNextStart) {
    start();
    w->OB_FILENAME->setText("start.html");
    w->OB_SCALEPRV->setCurrentIndex(3);
    w->OB_Scale_Mode->setActive(4);
    w->OB_ASPECTP->setChecked(false);
    // 0x12345678 does not repeat one byte, so it comes back whole only if all 32 bits are stored;
    // the hex text alone could not restore it.
    w->OB_VLRGB->setColor({0x80808080u, 0x12345678u, 0xFFFFFFFFu});
    w->OB_TITLE->setText("not kept");
    w->OB_PageMenu->setCurrentIndex(2);
    w->menu.saveConfig->trigger();
    // The first application is shut down and destroyed before the second starts, so whatever comes
    // back was read from the saved state and not from the old window.
    app->shutDown();
    app.reset();

    start();
    EXPECT_EQ(w->OB_FILENAME->text(), "start.html");
    EXPECT_EQ(w->OB_SCALEPRV->currentIndex(), 3);
    EXPECT_FALSE(w->OB_PREVIEWWIDTH->isEnabled()) << "restoring notifies like the user";
    EXPECT_EQ(w->OB_Scale_Mode->active(), 4);
    EXPECT_FALSE(w->OB_ASPECTP->isChecked());
    EXPECT_EQ(w->OB_VLRGB->red(), 0x80808080u);
    EXPECT_EQ(w->OB_VLRGB->green(), 0x12345678u);
    EXPECT_EQ(w->OB_TXT_VLRGB->text(), "7f12ff");
    // The title and the page menu were changed before saving too, yet return to their defaults:
    // they are not part of the saved state.
    EXPECT_EQ(w->OB_TITLE->text(), "Tessarine Gallery");
    EXPECT_EQ(w->OB_PageMenu->currentIndex(), 0);
}

}  // namespace

namespace {

TEST_F(WindowTest, TheWindowShrinksToASmallScreenAndItsPagesScroll) {
    start();
    const int fullHeight = w->sizeHint().height();
    EXPECT_LT(w->minimumSizeHint().height(), 600) << "a 768-pixel screen holds the window";
    w->resize(w->sizeHint());
    for (int page = 0; page < w->pages->count(); ++page) {
        // A page is visible only while it is in front, so a scroll bar on any other would report
        // false without having been tested.
        w->pages->setCurrentIndex(page);
        auto *scroll = qobject_cast<QScrollArea *>(w->pages->currentWidget());
        ASSERT_NE(scroll, nullptr);
        QCoreApplication::processEvents();
        EXPECT_FALSE(scroll->verticalScrollBar()->isVisible()) << "page " << page << " whole";
    }
    // Taken from the height noted before any resizing. Half of it is too little for the page left
    // in front by the loop, the last one, so its bar must appear.
    w->resize(w->width(), fullHeight / 2);
    QCoreApplication::processEvents();
    auto *output = qobject_cast<QScrollArea *>(w->pages->currentWidget());
    EXPECT_TRUE(output->verticalScrollBar()->isVisible());
    // A QScrollArea takes keyboard focus by default and would add a stop of its own to the Tab
    // order.
    EXPECT_EQ(output->focusPolicy(), Qt::NoFocus) << "Tab goes from gadget to gadget";
}

}  // namespace
