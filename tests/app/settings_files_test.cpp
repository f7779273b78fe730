// SPDX-License-Identifier: GPL-3.0-or-later
// Project, colour and preferences files through the window: menus, requester, start-up.
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QTimer>
#include <fstream>
#include <sstream>

#include "app/directory_list/held_selection.h"
#include "app/hooks/hooks.h"
#include "app/settings_files/color_menu.h"
#include "app/settings_files/preferences.h"
#include "app/settings_files/project_menu.h"
#include "app/widgets/file_requester.h"
#include "app_fixture.h"

namespace {

// Checks project, colour and preferences files by triggering the window's menu actions, then
// comparing the bytes on disk and the state of the gadgets with expected values. The fixture swaps
// the file requester for a lambda that logs the call in `requests` and returns whatever `answer`
// holds, so a test sets `answer`, mostly through choose(), before it triggers an action that asks
// for a file. A second start() after app->shutDown() and app.reset() stands for the next launch
// and shows what was really stored. The FileRequester tests need no window: they call aslReq and
// show_file_dialog directly.
std::string read_bytes(const QString &path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Truncating lets a loop reuse one name for all its cases without bytes left from a longer one.
// Binary mode keeps "\r\n" and stray bytes as given. The folder must exist already, since an
// ofstream creates none.
void write_bytes(const QString &path, const std::string &bytes) {
    std::ofstream out(path.toStdString(), std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The file's lines, split at each line feed; a last line feed ends the list.
std::vector<std::string> lines_of(const std::string &bytes) {
    std::vector<std::string> lines;
    std::string line;
    for (const char byte : bytes) {
        if (byte == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            // A carriage return is kept as part of the line, so a file with the wrong line ends
            // would not compare equal.
            line += byte;
        }
    }
    // Bytes after the last line feed count as a line of their own: "a\nb" gives two lines, "a\n"
    // gives one, and "a\n\n" gives "a" and an empty line.
    if (!line.empty()) {
        lines.push_back(line);
    }
    return lines;
}

// A window whose settings requester answers from a script instead of a dialog.
class SettingsFilesTest : public WindowTest {
  protected:
    // What the window passed to the requester in one call, kept so that a test can check the title
    // and starting drawer afterwards. The purpose argument is not recorded.
    struct Request {
        QString title;
        QString start;
        bool drawersOnly;
    };

    // Hides the base class's start() and gives it a worker that does nothing, as these tests never
    // generate a gallery. The requester is installed second because it is a member of `app`, and
    // it has to be installed again after each app.reset().
    void start() {
        WindowTest::start([](const GallerySettings &, FileList &, GenerationState &) {});
        useRequester();
    }

    // The lambda reads `answer` when it is called, not when it is installed, so one installation
    // serves a whole test while the answer changes between menu actions.
    void useRequester() {
        app->settingsFiles.requester = [this](const QString &title, const QString &startDrawer,
                                              bool drawersOnly, RequesterPurpose) {
            requests.push_back({title, startDrawer, drawersOnly});
            return answer;
        };
    }

    // The next requester picks `name` in `drawer`.
    void choose(const QString &drawer, const QString &name) {
        answer = {RequesterOutcome::Chosen, drawer, name};
    }

    // The gadgets of the project file with the current selection.
    std::string projectText() {
        // Builds the text straight from the gadgets without touching the disk, so two calls can be
        // compared to show that a load changed nothing or restored everything.
        return project_file_text(project_from_window(*w, selected_positions_of(*w->OB_FILELIST)));
    }

    // Sets every gadget of the project file to a value other than its default.
    void setEveryProjectGadget(const QString &source) {
        // "#" is the hard case for a title, because the file also writes "#" for an empty text. It
        // therefore cannot survive a round trip, and the test that loads it back has to allow for
        // that.
        gadget<QLineEdit>("OB_TITLE")->setText("#");
        listDirectory(source);
        gadget<PathField>("OB_DSTDIR")->setText(scratch.path() + "/out dir");
        gadget<QLineEdit>("OB_FILENAME")->setText("start.html");
        gadget<QLineEdit>("OB_PICTUREDIR")->setText("");
        gadget<QLineEdit>("OB_PREVIEWDIR")->setText("thumbs");
        // The components are unsigned 32-bit values but are written as signed numbers, so these
        // include both sides of the sign change: 0xFFFFFFFF becomes -1, 0x80000000 becomes
        // -2147483648, and 0x7FFFFFFF stays positive.
        gadget<ColorAdjuster>("OB_RGB")->setColor({0xFFFFFFFFu, 0x80808080u, 0});
        gadget<ColorAdjuster>("OB_TRGB")->setColor({0x12345678u, 1, 0x7FFFFFFFu});
        gadget<ColorAdjuster>("OB_LRGB")->setColor({0x0A0A0A0Au, 0xFEFEFEFEu, 0x80000000u});
        gadget<ColorAdjuster>("OB_VLRGB")->setColor({2, 3, 4});
        gadget<QCheckBox>("OB_ASPECTP")->setChecked(false);
        gadget<QCheckBox>("OB_ASPECTS")->setChecked(false);
        gadget<QLineEdit>("OB_COLUMNS")->setText("7");
        gadget<QComboBox>("OB_PICTURES")->setCurrentIndex(1);
        gadget<QComboBox>("OB_SCALEPRV")->setCurrentIndex(3);
        gadget<QLineEdit>("OB_PREVIEWWIDTH")->setText("120");
        gadget<QLineEdit>("OB_PREVIEWHEIGHT")->setText("90");
        gadget<QCheckBox>("OB_JPEG")->setChecked(false);
        gadget<QComboBox>("OB_SCALE")->setCurrentIndex(4);
        gadget<QLineEdit>("OB_WIDTH")->setText("800");
        gadget<QLineEdit>("OB_HEIGHT")->setText("600");
        gadget<RadioGroup>("OB_Scale_Mode")->setActive(5);
        gadget<QComboBox>("OB_COMMENTS_PAGE")->setCurrentIndex(2);
        gadget<QComboBox>("OB_COMMENTS_SUBPAGE")->setCurrentIndex(1);
        // Selecting comes after listDirectory(), since positions mean nothing until the list has
        // entries. Positions count from 0, so 1 and 3 are the second and fourth of the five files.
        select_entries_at(*w->OB_FILELIST, {1, 3});
    }

    // File names count from 1 while list positions count from 0: a folder of five files has
    // positions 0 to 4. Tests compare positions, not names, so they do not depend on how file10
    // sorts against file2.
    QString folderWithFiles(const QString &name, int count) {
        const QString folder = scratch.path() + "/" + name;
        QDir().mkpath(folder);
        std::vector<std::string> names;
        for (int i = 1; i <= count; ++i) {
            names.push_back("file" + std::to_string(i) + ".jpg");
        }
        make_files(folder, names);
        return folder;
    }

    // Stays in force until it is set again, so two actions in a row may be answered with the same
    // file.
    RequesterAnswer answer;
    std::vector<Request> requests;
};

TEST_F(SettingsFilesTest, SavedProjectLoadsBackIntoEveryGadget) {
    start();
    const QString source = folderWithFiles("pictures", 5);
    setEveryProjectGadget(source);
    const std::string saved = projectText();
    choose(scratch.path(), "gallery.prj");
    w->menu.save->trigger();

    // A second, independent reading of the bytes written.
    const std::vector<std::string> lines = lines_of(read_bytes(scratch.path() + "/gallery.prj"));
    // One header line, 32 gadget lines at indexes 1 to 32, the selection count at index 33 and one
    // line for each of the two selected positions: 36 in all.
    ASSERT_EQ(lines.size(), 36u);
    EXPECT_EQ(lines[0], "TESSARINE_PROJECT");
    EXPECT_EQ(lines[1], "#") << "a title of exactly \"#\"";
    EXPECT_EQ(lines[2], source.toStdString());
    EXPECT_EQ(lines[5], "#") << "an empty picture directory";
    EXPECT_EQ(lines[7], "-1");
    // The green part of OB_RGB: 0x80808080 is 2155905152 unsigned, and less 2^32 that is
    // -2139062144.
    EXPECT_EQ(lines[8], "-2139062144");
    EXPECT_EQ(lines[15], "-2147483648");
    EXPECT_EQ(lines[19], "0");
    EXPECT_EQ(lines[27], "4");
    EXPECT_EQ(lines[30], "5");
    EXPECT_EQ(lines[33], "2");
    EXPECT_EQ(lines[34], "1");
    EXPECT_EQ(lines[35], "3");

    // A fresh window: its source directory is listed in the background
    // after the load, and the stored selection must win over select-all.
    app->shutDown();
    // Destroying the application makes sure that the values compared below come from the file and
    // not from gadgets that still hold them.
    app.reset();
    start();
    choose(scratch.path(), "gallery.prj");
    w->menu.load->trigger();
    // Checked right after the trigger, to prove that the listing is still running when the load
    // returns. Otherwise the test would not cover a selection that has to wait for its entries.
    EXPECT_TRUE(w->OB_FILELIST->isScanning());
    ASSERT_TRUE(wait_for([&] { return !w->OB_FILELIST->isScanning(); }));
    // Lets events still queued at the end of the scan run before the selection is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(gadget<QLineEdit>("OB_TITLE")->text(), "") << "\"#\" reads back as an empty text";
    // Puts back the one value that the format cannot carry, so that the comparison of the whole
    // text below can be exact, selection included.
    gadget<QLineEdit>("OB_TITLE")->setText("#");
    EXPECT_EQ(projectText(), saved);
    // The window followed the changes as a user's.
    EXPECT_EQ(w->OB_TXT_RGB->text(), "ff7f00");
    EXPECT_FALSE(w->OB_PREVIEWWIDTH->isEnabled());
    EXPECT_FALSE(w->OB_WIDTH->isEnabled());
    EXPECT_TRUE(w->OB_GROUP->isEnabled());
}

TEST_F(SettingsFilesTest, SavingWhileTheListingRunsKeepsTheLoadedSelection) {
    start();
    const QString source = folderWithFiles("many", 30);
    // The first of the 31 line feeds ends the source line and the other 30 make empty lines at
    // indexes 3 to 32. The count 2 then lands at index 33, followed by positions 4 and 29.
    write_bytes(scratch.path() + "/p.prj", "TESSARINE_PROJECT\n#\n" + source.toStdString() +
                                               std::string(31, '\n') + "2\n4\n29\n");
    choose(scratch.path(), "p.prj");
    w->menu.load->trigger();
    // No wait between load and save: the save has to write the selection that was loaded, although
    // the list may not yet have the entries to select. Waiting here would remove the case under
    // test.
    choose(scratch.path(), "again.prj");
    w->menu.save->trigger();
    ASSERT_TRUE(wait_for([&] { return !w->OB_FILELIST->isScanning(); }));
    // The save must not use up the pending selection either; it still has to be applied once the
    // scan ends.
    EXPECT_EQ(selected_positions_of(*w->OB_FILELIST), (std::vector<int32_t>{4, 29}));
    const std::vector<std::string> lines = lines_of(read_bytes(scratch.path() + "/again.prj"));
    ASSERT_EQ(lines.size(), 36u);
    EXPECT_EQ(lines[33], "2");
    EXPECT_EQ(lines[35], "29");
}

TEST_F(SettingsFilesTest, StoredSelectionsAreAppliedByPosition) {
    start();
    const QString source = folderWithFiles("five", 5);
    listDirectory(source);
    // The header and 32 empty lines fill indexes 0 to 32, so each tail starts exactly where the
    // selection count is read. The empty source line leaves the listed directory in place.
    const std::string head = "TESSARINE_PROJECT\n" + std::string(32, '\n');
    struct Case {
        const char *tail;
        std::vector<int32_t> selected;
    };
    // With five files the valid positions are 0 to 4. In "3\n4\n-1\n99\n" the count is 3 but just
    // 4 lies in the list. In "3\n2\nx\n4\n" the 2 is taken, "x" ends the reading, and the 4 after
    // it is never reached.
    const Case cases[] = {
        {"0\n", {}},                // N = 0 leaves nothing selected
        {"", {}},                   // no count line: everything deselected
        {"3\n4\n-1\n99\n", {4}},    // positions outside the list are ignored
        {"2 3\n\n 0", {0, 3}},      // numbers across any white space
        {"99999999999\n1\n", {1}},  // a huge count ends with the file
        {"3\n2\nx\n4\n", {2}},      // scanning stops at letters
    };
    for (const Case &c : cases) {
        write_bytes(scratch.path() + "/s.prj", head + c.tail);
        // Starts each case with everything selected, so an expected empty selection proves that
        // the load deselected the entries and did not merely leave them alone.
        w->OB_FILELIST->selectAllEntries();
        choose(scratch.path(), "s.prj");
        w->menu.load->trigger();
        EXPECT_FALSE(w->OB_FILELIST->isScanning()) << "the same directory is not read again";
        EXPECT_EQ(selected_positions_of(*w->OB_FILELIST), c.selected) << c.tail;
    }
}

TEST_F(SettingsFilesTest, RefusedFilesChangeNothing) {
    start();
    // The text holds the gadgets, the four colours and the selection, so one comparison covers
    // whatever a refused file might have altered.
    const std::string before = projectText();
    // The header must match as a whole line. With "\r\n" line ends it reads "TESSARINE_PROJECT\r",
    // which is a different line, and a colour file's header is no project header.
    const std::pair<const char *, std::string> files[] = {
        {"crlf.prj", "TESSARINE_PROJECT\r\nNew title\n"},
        {"colours.prj", "TESSARINE_COLORS\n1\n2\n3\n"},
        {"empty.prj", ""},
    };
    for (const auto &[name, bytes] : files) {
        write_bytes(scratch.path() + "/" + name, bytes);
        choose(scratch.path(), name);
        w->menu.load->trigger();
        EXPECT_EQ(projectText(), before) << name;
    }
    choose(scratch.path(), "missing.prj");
    w->menu.load->trigger();
    // Valid numbers under the wrong header: had the colours been read, -1 would have shown up as
    // 0xFFFFFFFF.
    write_bytes(scratch.path() + "/project.col", "TESSARINE_PROJECT\n-1\n-1\n-1\n");
    choose(scratch.path(), "project.col");
    w->menu.loadColors->trigger();
    write_bytes(scratch.path() + "/crlf.col", "TESSARINE_COLORS\r\n-1\n-1\n-1\n");
    choose(scratch.path(), "crlf.col");
    w->menu.loadColors->trigger();
    EXPECT_EQ(projectText(), before);
    // A refused or missing file is passed over without a message, unlike a failed save.
    EXPECT_TRUE(messages.empty());
}

TEST_F(SettingsFilesTest, BadValuesNeverSetAChoiceOutsideItsLabels) {
    start();
    std::string file = "TESSARINE_PROJECT\n";
    file += std::string(5000, 'T') + "\n";             // 2 title: far longer than the line buffer
    file += "\n";                                      // 3 source stays
    // The explicit length of 6 covers the three letters and three raw bytes. 0xff and 0xfe can
    // never occur in UTF-8, so the check further down looks just at the readable start of the
    // text.
    file += std::string("dst\x01\xff\xfe", 6) + "\n";  // 4 binary bytes
    file += "\n\n\n";                                  // 5-7
    file += "99999999999\n-99999999999\n\n";           // 8-10
    file += std::string(9, '\n');                      // 11-19
    file += "99999999999\n-1\n";                       // 20, 21 check boxes
    file += "\n";                                      // 22
    file += "2\n-1\n";                                 // 23, 24 choices out of range
    file += "\n\n\n";                                  // 25-27
    file += "99999999999\n\n\n";                       // 28 out of range
    file += "7\n3\n-2147483648\n";                     // 31-33 out of range
    write_bytes(scratch.path() + "/bad.prj", file);
    // Unchecked first, so that the load has to change them: any number other than 0 counts as
    // checked, including -1 and one too large for 32 bits.
    gadget<QCheckBox>("OB_ASPECTP")->setChecked(false);
    gadget<QCheckBox>("OB_ASPECTS")->setChecked(false);
    choose(scratch.path(), "bad.prj");
    w->menu.load->trigger();

    // 79 of the 5000 characters are kept. The rest of the line has to be skipped, not read as the
    // following lines, which the empty source directory confirms.
    EXPECT_EQ(gadget<QLineEdit>("OB_TITLE")->text(), QString(79, 'T'));
    EXPECT_EQ(gadget<PathField>("OB_SRCDIR")->text(), "") << "the long line did not shift the next";
    EXPECT_TRUE(gadget<PathField>("OB_DSTDIR")->text().startsWith("dst"));
    // Colours are clamped to the signed 32-bit range: 99999999999 becomes 2147483647, or
    // 0x7FFFFFFF, and -99999999999 becomes -2147483648, which as an unsigned component is
    // 0x80000000.
    EXPECT_EQ(w->OB_RGB->red(), 0x7FFFFFFFu);
    EXPECT_EQ(w->OB_RGB->green(), 0x80000000u);
    EXPECT_TRUE(gadget<QCheckBox>("OB_ASPECTP")->isChecked());
    EXPECT_TRUE(gadget<QCheckBox>("OB_ASPECTS")->isChecked());
    // Choices are not clamped as colours are. A number without a label is dropped and the old
    // index stays: 2 for OB_PICTURES leaves 0, not the last label.
    const std::pair<const char *, int> unchanged[] = {{"OB_PICTURES", 0},
                                                      {"OB_SCALEPRV", 0},
                                                      {"OB_SCALE", 0},
                                                      {"OB_COMMENTS_PAGE", 0},
                                                      {"OB_COMMENTS_SUBPAGE", 0}};
    for (const auto &[name, index] : unchanged) {
        EXPECT_EQ(gadget<QComboBox>(name)->currentIndex(), index) << name;
    }
    EXPECT_EQ(gadget<RadioGroup>("OB_Scale_Mode")->active(), 0);
}

TEST_F(SettingsFilesTest, ColorFilesKeepTheFourColors) {
    start();
    w->OB_RGB->setColor({0xFFFFFFFFu, 0x80808080u, 0});
    w->OB_VLRGB->setColor({0x12345678u, 7, 0xFFFFFFFEu});
    const ColorRecord saved = colors_from_window(*w);
    choose(scratch.path(), "scheme.col");
    w->menu.saveColors->trigger();
    const std::vector<std::string> lines = lines_of(read_bytes(scratch.path() + "/scheme.col"));
    // The header plus four colours of three components each. lines[1] is the red of OB_RGB and
    // lines[12] the blue of OB_VLRGB, where 0xFFFFFFFE is written as -2.
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[0], "TESSARINE_COLORS");
    EXPECT_EQ(lines[1], "-1");
    EXPECT_EQ(lines[12], "-2");

    // Overwrites the saved colours, then takes `others` as a picture of all the gadgets. Once its
    // colours are replaced by the saved ones, it is exactly what the window should hold after the
    // load.
    w->OB_RGB->setColor({1, 2, 3});
    w->OB_VLRGB->setColor({4, 5, 6});
    ProjectRecord others = project_from_window(*w, {});
    choose(scratch.path(), "scheme.col");
    w->menu.loadColors->trigger();
    EXPECT_TRUE(colors_from_window(*w) == saved);
    // The hex field has to follow a load. Its middle part shows 7f for 0x80808080, not the top
    // byte 80, so a change in how components are reduced to two digits breaks this line.
    EXPECT_EQ(w->OB_TXT_RGB->text(), "ff7f00");
    others.colors = saved;
    EXPECT_EQ(project_file_text(project_from_window(*w, {})), project_file_text(others))
        << "a colour file changes only the colours";

    // A short file sets what it holds; an empty line keeps its component.
    write_bytes(scratch.path() + "/short.col", "TESSARINE_COLORS\n-1\n\n5\n");
    w->OB_RGB->setColor({1, 2, 3});
    choose(scratch.path(), "short.col");
    w->menu.loadColors->trigger();
    // Of the three lines -1, empty and 5, the first and third set red and blue while green keeps
    // its 2. The file ends there, so OB_VLRGB keeps the colour loaded earlier.
    EXPECT_EQ(w->OB_RGB->color(), (AdjusterColor{0xFFFFFFFFu, 2, 5}));
    EXPECT_EQ(w->OB_VLRGB->color(), (AdjusterColor{0x12345678u, 7, 0xFFFFFFFEu}));
}

TEST_F(SettingsFilesTest, ASaveThatFailsSaysWhichFileAndWhy) {
    start();
    QDir().mkpath(scratch.path() + "/a folder.prj");
    const QString missing = scratch.path() + "/gone/x.prj";
    const QString taken = scratch.path() + "/a folder.prj";
    // The preferences file's place taken by a folder.
    const QString preferences = preferences_file_path();
    // A folder of that name cannot be opened for writing, which gives "Is a directory" without
    // relying on permissions, which do not stop a root user.
    QDir().mkpath(preferences);
    const struct {
        const char *what;
        QString drawer;
        QString name;  // empty: the configuration's "Save", no requester
        // A pointer to a member, so the table can name the menu entry and the loop can look it up
        // in this window's menu.
        QAction *MainMenu::*action;
        QString shownFile;
        const char *reason;
    } cases[] = {
        {"project", scratch.path() + "/gone", "x.prj", &MainMenu::save, missing,
         "No such file or directory"},
        {"colours", scratch.path(), "a folder.prj", &MainMenu::saveColors, taken, "Is a directory"},
        {"preferences", {}, {}, &MainMenu::saveConfig, preferences, "Is a directory"},
    };
    for (const auto &c : cases) {
        // Messages pile up over the test, so they are cleared to let each case demand exactly one.
        messages.clear();
        if (!c.name.isEmpty()) {
            choose(c.drawer, c.name);
        }
        (w->menu.*c.action)->trigger();
        ASSERT_EQ(messages.size(), 1u) << c.what;
        EXPECT_EQ(messages[0],
                  ("Cannot save file!\n" + c.shownFile + ": " + c.reason).toStdString())
            << c.what;
    }
    // Frees the path again; otherwise the saveConfig below, which is expected to succeed, would
    // fail as well.
    QDir(preferences).removeRecursively();

    // A save that works says nothing.
    messages.clear();
    choose(scratch.path(), "fine.prj");
    w->menu.save->trigger();
    w->menu.saveConfig->trigger();
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(QFileInfo(scratch.path() + "/fine.prj").isFile());
}

TEST_F(SettingsFilesTest, TheFourRequestersShareOneDrawer) {
    start();
    QDir().mkpath(scratch.path() + "/elsewhere");
    // The first save is cancelled before any file was chosen, so the second request has to start
    // in the home directory again.
    answer = {RequesterOutcome::Cancelled, {}, {}};
    w->menu.save->trigger();
    // The trailing slash is deliberate. It is kept in the drawer handed to the next requester, but
    // joining it with "c.col" must not double it.
    choose(scratch.path() + "/elsewhere/", "c.col");
    w->menu.saveColors->trigger();
    answer = {RequesterOutcome::Cancelled, {}, {}};
    w->menu.loadColors->trigger();
    w->menu.load->trigger();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].start, QDir::homePath());
    EXPECT_EQ(requests[1].start, QDir::homePath());
    EXPECT_EQ(requests[2].start, scratch.path() + "/elsewhere/");
    EXPECT_EQ(requests[3].start, scratch.path() + "/elsewhere/") << "a cancel keeps the drawer";
    for (const Request &request : requests) {
        EXPECT_EQ(request.title, "Please select file to save");
        EXPECT_FALSE(request.drawersOnly);
    }
    EXPECT_TRUE(QFile::exists(scratch.path() + "/elsewhere/c.col")) << "no doubled \"/\"";
    // "c.col" went into the subfolder, so any file directly in the scratch folder would come from
    // one of the cancelled requests.
    EXPECT_EQ(QDir(scratch.path()).entryList(QDir::Files).size(), 0) << "a cancel writes nothing";
}

TEST(FileRequester, ResultsAndMessages) {
    // A result of 1 means that a path was chosen, 0 that none was. "old" as the expected path
    // means that the caller's value was left alone.
    struct Case {
        RequesterAnswer answer;
        bool drawersOnly;
        int result;
        const char *path;
        const char *message;
    };
    // The path is drawer and name with one "/" between them, added just where it is needed:
    // "/home/u/" and "/home/u" give the same result, while an empty drawer gives the bare name.
    // U+FFFD marks bytes that could not be decoded, so the real name is lost and the choice is
    // refused with a message.
    const Case cases[] = {
        {{RequesterOutcome::Chosen, "/home/u/", "a.prj"}, false, 1, "/home/u/a.prj", ""},
        {{RequesterOutcome::Chosen, "/home/u", "a.prj"}, false, 1, "/home/u/a.prj", ""},
        {{RequesterOutcome::Chosen, "", "a.prj"}, false, 1, "a.prj", ""},
        {{RequesterOutcome::Chosen, "/home/u", ""}, true, 1, "/home/u", ""},
        {{RequesterOutcome::Cancelled, {}, {}}, false, 0, "old", ""},
        {{RequesterOutcome::NoService, {}, {}}, false, 0, "old", "Cannot open asl.library!"},
        {{RequesterOutcome::NoRequester, {}, {}}, true, 0, "old", "Cannot open requester!"},
        {{RequesterOutcome::NoRequester, {}, {}}, false, 0, "old", "Cannot open requester"},
        // A folder named in Latin-1, as Qt's dialog spells it.
        {{RequesterOutcome::Chosen, "/home/Caf\uFFFD", "a.prj"},
         false,
         0,
         "old",
         "Cannot use /home/Caf\uFFFD/a.prj: its name is not UTF-8."},
    };
    for (const Case &c : cases) {
        QString message;
        QString path = "old";
        QString drawer = "start";
        const auto dialog = [&](const QString &, const QString &, bool, RequesterPurpose) {
            return c.answer;
        };
        const int result = aslReq(
            dialog, [&](const QString &text) { message = text; }, "t", path, &drawer,
            c.drawersOnly);
        EXPECT_EQ(result, c.result) << c.path;
        EXPECT_EQ(path, c.path);
        EXPECT_EQ(message, c.message);
        // The drawer is updated on success alone, so a cancel or a refusal leaves the next
        // requester where it was.
        EXPECT_EQ(drawer, c.result == 1 ? c.answer.drawer : QString("start"));
    }
}

TEST_F(SettingsFilesTest, SaveWritesThePreferencesThatTheNextStartLoads) {
    start();
    w->OB_RGB->setColor({0xFFFFFFFFu, 0, 0x0A0A0A0Au});
    w->OB_LRGB->setColor({0x80808080u, 1, 2});
    w->menu.saveConfig->trigger();
    // Twelve numbers on one line, three for each colour in the order OB_RGB, OB_TRGB, OB_LRGB,
    // OB_VLRGB, each followed by a space. The test sets the first and third colour; the others are
    // the window's starting values. 0x0A0A0A0A is 168430090.
    EXPECT_EQ(read_bytes(preferences_file_path()),
              "-1 0 168430090 -1 -1 -1 -2139062144 1 2 -1499027802 -892679478 -252645136 ");

    // The file's colours win over the state store's, and the hex fields
    // are refreshed from them.
    write_bytes(preferences_file_path(), "16777215 0 0 ");
    app->shutDown();
    app.reset();
    start();
    // Three numbers fill OB_RGB and the last one, 0, is repeated for the other nine components.
    // 16777215 is 0x00FFFFFF, small on a 32-bit scale, so its hex pair is 00 and the field shows
    // 000000.
    EXPECT_EQ(w->OB_RGB->color(), (AdjusterColor{16777215, 0, 0}));
    EXPECT_EQ(w->OB_VLRGB->color(), (AdjusterColor{0, 0, 0}));
    EXPECT_EQ(w->OB_TXT_RGB->text(), "000000");
    EXPECT_EQ(w->OB_TXT_LRGB->text(), "000000");
}

TEST_F(SettingsFilesTest, ShortOrWordyPreferencesRepeatTheLastNumber) {
    struct Case {
        const char *bytes;
        uint32_t first, second, rest;
    };
    // Reading stops at the first thing that is not a number, and the last value fills what
    // remains. "7abc 8 9" yields 7 and sticks at "abc", so 8 and 9 are never seen; "99999999999 x"
    // is first clamped to 0x7FFFFFFF. With no number at all the value is 0.
    const Case cases[] = {
        {"", 0, 0, 0},
        {"5 6 ", 5, 6, 6},
        {"7abc 8 9", 7, 7, 7},
        {"-1\n\n-2", 0xFFFFFFFFu, 0xFFFFFFFEu, 0xFFFFFFFEu},
        {"99999999999 x", 0x7FFFFFFFu, 0x7FFFFFFFu, 0x7FFFFFFFu},
    };
    for (const Case &c : cases) {
        // No save has run in this test, so the folder of the preferences file may not exist yet.
        QDir().mkpath(QFileInfo(preferences_file_path()).absolutePath());
        write_bytes(preferences_file_path(), c.bytes);
        start();
        EXPECT_EQ(w->OB_RGB->color(), (AdjusterColor{c.first, c.second, c.rest})) << c.bytes;
        EXPECT_EQ(w->OB_VLRGB->color(), (AdjusterColor{c.rest, c.rest, c.rest})) << c.bytes;
        // The file is read at start-up, so each case needs a whole new application.
        app->shutDown();
        app.reset();
    }
}

}  // namespace

namespace {

// Answers the next modal file dialog: picks `file` (when given) and accepts,
// or rejects; records the dialog's title and starting directory.
struct DialogAnswerer {
    QString file;
    QString title;
    QString directory;
    // Must be called before the dialog opens, because showing it blocks the caller. The zero timer
    // fires inside the dialog's own event loop, when it is the active modal widget. The timer
    // keeps a pointer to this object, which therefore has to outlive the dialog.
    void arm() {
        QTimer::singleShot(0, [this] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            // Title and directory are read before the dialog is answered, since selecting a file
            // may move it to another directory.
            title = dialog->windowTitle();
            directory = dialog->directory().absolutePath();
            if (file.isEmpty()) {
                dialog->reject();
            } else {
                dialog->selectFile(file);
                // accept() is protected in QFileDialog but public in QDialog. The call is virtual,
                // so the file dialog's own version still runs.
                static_cast<QDialog *>(dialog)->accept();  // as the Save button does
            }
        });
    }
};

TEST(FileRequester, TheFileDialogGivesTheDrawerAndTheFileName) {
    QTemporaryDir folder;
    QDir().mkpath(folder.path() + "/sub");
    // The dialog opens in the parent folder and the pick lies in "sub", so the drawer checked
    // below has to come from the pick, not from the start. "new.prj" does not exist, which a
    // dialog for saving has to accept.
    DialogAnswerer answerer{folder.path() + "/sub/new.prj", {}, {}};
    answerer.arm();
    const RequesterAnswer saved = show_file_dialog(nullptr, "Please select file to save",
                                                   folder.path(), false, RequesterPurpose::Save);
    EXPECT_EQ(saved.outcome, RequesterOutcome::Chosen);
    EXPECT_EQ(saved.drawer, folder.path() + "/sub");
    EXPECT_EQ(saved.file, "new.prj");
    EXPECT_EQ(answerer.title, "Please select file to save");
    EXPECT_EQ(answerer.directory, folder.path());

    // Without a file the answerer rejects the dialog.
    DialogAnswerer canceller;
    canceller.arm();
    EXPECT_EQ(show_file_dialog(nullptr, "t", folder.path(), false, RequesterPurpose::Open).outcome,
              RequesterOutcome::Cancelled);
}

}  // namespace
