// SPDX-License-Identifier: GPL-3.0-or-later
// Text that is not UTF-8 (Latin-1 names from an older system) through the
// window: fields, project files, the state store, albums, file names.
#include <QImage>
#include <QLineEdit>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/directory_list/directory_model.h"
#include "app/hooks/hooks.h"
#include "app/run_bridge/configuration.h"
#include "app/settings_files/window_files.h"
#include "app/widgets/field_bytes.h"
#include "app/widgets/file_requester.h"
#include "app_fixture.h"
#include "file/file_comment.h"

namespace {

// A file that cannot be opened gives an empty string and no error of its own. Callers notice it
// because their comparison or search then fails.
std::string read_bytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Binary mode and truncation make the file hold exactly these bytes, with nothing left from an
// earlier, longer one. The stream closes on return, so the file is complete when the caller goes
// on.
void write_bytes(const std::string &path, const std::string &bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A small picture at `path`, a name Qt could not spell: drawn under a
// plain name in the temporary folder, then renamed to the bytes.
void draw_picture(const std::string &path, const QColor &color) {
    // Every call draws under this one name. The rename below moves the file away, which leaves the
    // name free for the next picture.
    const std::string drawn = QDir::temp().filePath("tessarine-drawing.png").toStdString();
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(color);
    // A failed assertion leaves only this helper, before the rename; the calling test goes on
    // without the picture.
    ASSERT_TRUE(image.save(QString::fromStdString(drawn), "PNG"));
    // The bytes go to the file system as they are here, with no QString between. QTemporaryDir
    // makes its folder under the same temporary path by default, so the rename normally stays on
    // one file system; where it cannot be done, it throws.
    std::filesystem::rename(drawn, path);
}

// Valid UTF-8 shows as its characters, and a byte that fits no valid sequence shows as the Latin-1
// character of the same number. The field must then give back the original bytes, not an encoding
// of what it shows.
TEST(FieldBytes, ShownTextAndTheBytesBehindIt) {
    struct Case {
        const char *what;
        std::string bytes;
        QString shown;
    };
    // In "both in one", c3 a9 and the lone e9 both show as the same letter, so four bytes become
    // three characters and the text alone cannot tell which spelling was meant. The sequence cut
    // short, e2 82, shows as two characters, one for each byte.
    const Case cases[] = {
        {"UTF-8", "Caf\xc3\xa9 \xe2\x82\xac", QString::fromUtf8("Caf\xc3\xa9 \xe2\x82\xac")},
        {"Latin-1", "Caf\xe9", QString::fromLatin1("Caf\xe9")},
        {"both in one", "\xc3\xa9=\xe9", QString::fromUtf8("\xc3\xa9=\xc3\xa9")},
        {"a character beyond the basic plane", "\xf0\x9f\x98\x80!",
         QString::fromUtf8("\xf0\x9f\x98\x80!")},
        {"a sequence cut short", "ab\xe2\x82", QString::fromLatin1("ab\xe2\x82")},
        {"an overlong form", "\xc0\xaf", QString::fromLatin1("\xc0\xaf")},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(shown_text(c.bytes), c.shown) << c.what;
        QLineEdit field;
        // The limit is set before the bytes and lies well above the longest case, so no text is
        // cut here. Cutting is tested with short_field in the next test.
        field.setMaxLength(79);
        set_field_bytes(&field, c.bytes);
        EXPECT_EQ(field.text(), c.shown) << c.what;
        EXPECT_EQ(field_bytes(&field), c.bytes) << c.what;
    }
}

// Each edit starts from a path with two Latin-1 bytes, fc and e9. Bytes of characters outside the
// edit must survive as they were, while new characters come out as UTF-8.
TEST(FieldBytes, AnEditKeepsTheBytesItLeftAlone) {
    struct Case {
        const char *what;
        std::function<void(QLineEdit &)> edit;
        std::string bytes;
    };
    // Position 7 in the text is the letter of byte fc: "/home/" takes 0 to 5 and "M" takes 6. That
    // case hands the whole new text to setText, yet e9 behind the changed place must stay. In the
    // last case the text ends as it began, so both original bytes must still be there.
    const Case cases[] = {
        {"typed at the end", [](QLineEdit &f) { f.end(false), f.insert("/2"); },
         "/home/M\xfcller/Caf\xe9/2"},
        {"typed at the start", [](QLineEdit &f) { f.home(false), f.insert("x"); },
         "x/home/M\xfcller/Caf\xe9"},
        {"one character replaced in the middle",
         [](QLineEdit &f) { f.setText(f.text().replace(7, 1, QStringLiteral("ue"))); },
         "/home/Mueller/Caf\xe9"},
        {"everything replaced", [](QLineEdit &f) { f.setText(QString::fromUtf8("\xc3\xa4")); },
         "\xc3\xa4"},
        {"typed and deleted again",
         [](QLineEdit &f) { f.end(false), f.insert("x"), f.backspace(); },
         "/home/M\xfcller/Caf\xe9"},
    };
    for (const Case &c : cases) {
        QLineEdit field;
        field.setMaxLength(255);
        set_field_bytes(&field, "/home/M\xfcller/Caf\xe9");
        // The edit goes through QLineEdit's own functions, as typing would, so field_bytes has to
        // notice changes that did not come through set_field_bytes.
        c.edit(field);
        EXPECT_EQ(field_bytes(&field), c.bytes) << c.what;
    }

    // A field the program set as text, and a text past the field's length.
    QLineEdit plain;
    // No bytes were ever set for this field, so field_bytes has only the text to go by and gives
    // it as UTF-8.
    plain.setText(QString::fromUtf8("\xc3\xa9"));
    EXPECT_EQ(field_bytes(&plain), "\xc3\xa9");
    QLineEdit short_field;
    short_field.setMaxLength(3);
    // Five bytes make four characters here: e9, e9, c3 a9 and e9. The limit of three counts
    // characters, so the last e9 is dropped and four bytes remain, with the pair c3 a9 kept whole.
    set_field_bytes(&short_field, "\xe9\xe9\xc3\xa9\xe9");
    EXPECT_EQ(short_field.text().size(), 3);
    EXPECT_EQ(field_bytes(&short_field), "\xe9\xe9\xc3\xa9");
}

// The lone byte e9 must become %E9 in the URL. Going through text would make it the two bytes c3
// a9, which name another file.
TEST(FileUrl, KeepsTheBytesOfANameThatIsNotUtf8) {
    EXPECT_EQ(file_url("/tmp/Caf\xe9 1.png").toEncoded(), "file:///tmp/Caf%E9%201.png");
    EXPECT_EQ(file_url("/a/caf\xc3\xa9.png").toLocalFile(),
              QString::fromUtf8("/a/caf\xc3\xa9.png"));
    // A relative name is completed with the current folder, since a file URL needs an absolute
    // path.
    EXPECT_EQ(file_url("x.png").toLocalFile(), QDir::current().filePath("x.png"));
}

// The three parts are a headline, a path and a reason: the headline gets its own line, and the
// reason follows the path after a colon. The path's byte e9 must show as a letter, not as a
// replacement character.
TEST(MessageText, AFileNameThatIsNotUtf8ShowsInLatin1) {
    EXPECT_EQ(GenerationBridge::boxText({"Cannot create file!", "/out/Caf\xe9", "No space"}),
              QString::fromLatin1("Cannot create file!\n/out/Caf\xe9: No space"));
}

// A window whose settings requester answers with a file the test names.
class BytesWindowTest : public WindowTest {
  protected:
    // WindowTest::start makes the app, so the requester can be replaced only after it, and again
    // for each new app that restart makes. The lambda reads `requested` when it is called, so a
    // test can name another file before each menu action.
    void start() {
        WindowTest::start();
        app->settingsFiles.requester = [this](const QString &, const QString &, bool,
                                              RequesterPurpose) {
            return RequesterAnswer{RequesterOutcome::Chosen, scratch.path(), requested};
        };
    }

    std::string scratchPath() const { return scratch.path().toStdString(); }

    // Loads the project `file` through the menu and waits for its listing.
    void loadProject(const QString &file) {
        // The name must be set before the trigger, because the menu action asks the requester for
        // it.
        requested = file;
        w->menu.load->trigger();
        ASSERT_TRUE(wait_for([&] { return !w->OB_FILELIST->isScanning(); }));
        // Handles events that may still be queued when the scan ends, so that the caller sees the
        // window after them.
        QCoreApplication::processEvents();
    }

    // Saves the project through the menu; returns the file's bytes.
    std::string saveProject(const QString &file) {
        requested = file;
        w->menu.save->trigger();
        // The file is read straight after the trigger, without waiting, so saving must be finished
        // when the menu action returns.
        return read_bytes(scratch.filePath(file).toStdString());
    }

    // A fresh window over the same state store.
    void restart() {
        // The old app is shut down and destroyed before start makes the next one. Without the
        // reset, start would build the new app while the old one still existed. Pointers to the
        // old window's widgets are stale afterwards; `w` is set anew.
        app->shutDown();
        app.reset();
        start();
    }

    // The file name, relative to the scratch folder, that the requester gives as its answer for
    // loading and saving alike.
    QString requested;
};

// A hand-written project whose texts are `text` in each of the six text
// rows (the source a folder of three files named so), two files selected.
std::string project_with(const std::string &folder, const std::string &text) {
    // The tests compare a saved project with this text byte for byte. A value here must therefore
    // be one that a load accepts and a save writes again in the same form.
    const std::string lines[] = {"TESSARINE_PROJECT",
                                 "Title " + text,
                                 folder,
                                 folder + "/out " + text,
                                 text + ".html",
                                 "pic" + text,
                                 "prev" + text,
                                 "0",
                                 "-2088533117",
                                 "-1044266559",
                                 "-1",
                                 "-1",
                                 "-1",
                                 "-1061109568",
                                 "-589505316",
                                 "-1061109568",
                                 "-1499027802",
                                 "-892679478",
                                 "-252645136",
                                 "1",
                                 "0",
                                 "6",
                                 "1",
                                 "2",
                                 "120",
                                 "90",
                                 "0",
                                 "1",
                                 "800",
                                 "600",
                                 "4",
                                 "2",
                                 "1",
                                 "2",
                                 "0",
                                 "2"};
    std::string bytes;
    for (const std::string &line : lines) {
        // The last line gets its line feed too, as the comparison with a saved file covers the end
        // of the file as well.
        bytes += line + "\n";
    }
    return bytes;
}

// Each text goes from file to window to file, then once more through a new window that loads the
// file just saved. Both saved files must equal the one written by hand.
TEST_F(BytesWindowTest, ProjectFilesKeepEveryByteThroughLoadAndSave) {
    struct Case {
        const char *what;
        std::string text;
    };
    // The bytes 81 and 9f are control characters in Latin-1, with no visible form. They are here
    // to show that the fields keep even what they cannot show.
    const Case cases[] = {
        {"ASCII", "plain"},
        {"UTF-8", "Caf\xc3\xa9 \xe2\x82\xac"},
        {"Latin-1", "Caf\xe9 M\xfcller"},
        {"UTF-8 and Latin-1 in one", "\xc3\xa9-\xe9"},
        {"C1 bytes and a cut sequence", "\x81\x9f\xe2\x82"},
        {"beyond the basic plane", "\xf0\x9f\x98\x80"},
    };
    start();
    int number = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = scratchPath() + "/Bilder " + c.text;
        std::filesystem::create_directory(folder);
        for (const char *name : {"a.jpg", "b.jpg", "c.jpg"}) {
            write_bytes(folder + "/" + name, "x");
        }
        // The number gives each case its own files in the shared scratch folder: the first uses
        // p1.prj, p1-saved.prj and p1-again.prj.
        const QString name = QStringLiteral("p%1").arg(++number);
        const std::string written = project_with(folder, c.text);
        write_bytes(scratch.filePath(name + ".prj").toStdString(), written);

        loadProject(name + ".prj");
        // The folder's own name holds the text under test, so three entries prove that its bytes
        // reached the file system unchanged.
        EXPECT_EQ(w->OB_FILELIST->entryCount(), 3) << "the source folder is listed";
        EXPECT_EQ(saveProject(name + "-saved.prj"), written);
        // Generating names the same folders as the file does.
        getConfiguration(*w, *app->WI_Conv->OB_Progress, app->settings);
        EXPECT_EQ(app->settings.tSiteTitle, "Title " + c.text);
        EXPECT_EQ(app->settings.tSrcName, folder);
        EXPECT_EQ(app->settings.tPictureDir, "pic" + c.text);

        // A second round in a new window shows that the saved file can be loaded by itself and
        // that saving it again changes nothing more.
        restart();
        loadProject(name + "-saved.prj");
        EXPECT_EQ(saveProject(name + "-again.prj"), written);
    }
}

// The path fields take bytes through their own setBytes, the plain line edits through
// set_field_bytes. Both ways must survive storing and restoring, with UTF-8 and Latin-1 side by
// side.
TEST_F(BytesWindowTest, TheStateStoreKeepsTheBytesOfItsTexts) {
    start();
    const std::string source = scratchPath() + "/Caf\xe9";
    std::filesystem::create_directory(source);
    w->OB_SRCDIR->setBytes(source);
    w->OB_DSTDIR->setBytes(scratchPath() + "/out \xc3\xa9");
    set_field_bytes(w->OB_FILENAME, "M\xfcller.html");
    set_field_bytes(w->OB_PICTUREDIR, "bilder");
    set_field_bytes(w->OB_PREVIEWDIR, "vorschau \xe4");
    // An edit keeps what it did not touch: the Latin-1 name stays.
    w->OB_PICTUREDIR->end(false);
    w->OB_PICTUREDIR->insert(QString::fromUtf8("-\xc3\xa4"));
    // The fields are stored before restart, since the new window can know them only from what was
    // stored.
    app->hooks().SAVE_hook();

    restart();
    EXPECT_EQ(w->OB_SRCDIR->bytes(), source);
    EXPECT_EQ(w->OB_FILELIST->directory(), source) << "the restored source is listed";
    EXPECT_EQ(w->OB_DSTDIR->bytes(), scratchPath() + "/out \xc3\xa9");
    EXPECT_EQ(field_bytes(w->OB_FILENAME), "M\xfcller.html");
    EXPECT_EQ(field_bytes(w->OB_PICTUREDIR), "bilder-\xc3\xa4");
    EXPECT_EQ(field_bytes(w->OB_PREVIEWDIR), "vorschau \xe4");
    // The restored name must also show properly: its bytes hold a lone fc, and the field shows
    // that as one letter.
    EXPECT_EQ(w->OB_FILENAME->text(), QString::fromLatin1("M\xfcller.html"));
}

TEST_F(BytesWindowTest, ALatin1AlbumIsListedAndGivesItsPhotos) {
    start();
    const std::string photos = scratchPath() + "/photos";
    std::filesystem::create_directory(photos);
    draw_picture(photos + "/tisch.png", Qt::red);
    draw_picture(photos + "/tasse.png", Qt::blue);
    draw_picture(photos + "/strand.png", Qt::yellow);
    // Builds one photo entry of the gallery file, with the picture's full path in its LOCATION
    // line.
    const auto photo = [&](const char *name) {
        return "Photo\nNAME " + std::string(name) + "\nLOCATION " + photos + "/" + name + "\nEND\n";
    };
    const std::string gallery = scratchPath() + "/old.sg";
    // One group holds two albums: Strand with one photo, and the one with the Latin-1 name with
    // the other two. The title of the second album goes into the file as the raw byte e9.
    write_bytes(gallery, "SGST\n1\nGroup\nName Reisen\nAlbum\nName Strand\n" + photo("strand.png") +
                             "End\nAlbum\nName Caf\xe9\n" + photo("tisch.png") +
                             photo("tasse.png") + "End\nEnd\n");
    w->OB_CHANGE_TYPE->setCurrentIndex(1);
    w->OB_FILE_GALLERY->setBytes(gallery);
    // Return confirms the path as a user would. The list is checked right after it without
    // waiting, so the gallery file must be read within this key press.
    QTest::keyClick(w->OB_FILE_GALLERY->lineEdit(), Qt::Key_Return);
    // The group and its two albums make three rows, so the last album is row 2, which is chosen
    // below.
    ASSERT_EQ(w->OB_ALBUM_LIST->count(), 3);
    EXPECT_EQ(w->OB_ALBUM_LIST->item(2)->text(), QString::fromLatin1("Caf\xe9"));

    const std::string out = scratchPath() + "/gallery";
    std::filesystem::create_directory(out);
    w->OB_DSTDIR->setBytes(out);
    w->OB_ALBUM_LIST->setCurrentRow(2);
    generateAndWait();
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(messages.empty()) << messages.front();
    const std::string index = read_bytes(out + "/index.html");
    // The first two searches also support the third: an index that could not be read would be an
    // empty string, in which strand.png is missing too.
    EXPECT_NE(index.find("tisch.png"), std::string::npos);
    EXPECT_NE(index.find("tasse.png"), std::string::npos);
    EXPECT_EQ(index.find("strand.png"), std::string::npos);
}

// Pictures named in Latin-1 in a folder named in Latin-1: each is listed,
// selected, commented and made into the gallery.
TEST_F(BytesWindowTest, FileNamesThatAreNotUtf8AreListedCommentedAndGenerated) {
    start();
    // With the internal viewer off, a picture to be shown goes to openWithDefaultViewer, which is
    // replaced here so that the paths are recorded and no program is started.
    w->OB_InternalPicshow->setChecked(false);
    std::vector<std::string> viewed;
    app->openWithDefaultViewer = [&](const std::string &path) { viewed.push_back(path); };
    const std::string folder = scratchPath() + "/Bilder \xe4";
    std::filesystem::create_directory(folder);
    // One name is UTF-8 and two are Latin-1. The checks below count on the list having them in
    // this order, as rows 0, 1 and 2.
    const std::string names[] = {"caf\xc3\xa9.png", "gr\xfcn.png", "r\xf6t.png"};
    draw_picture(folder + "/" + names[0], Qt::blue);
    draw_picture(folder + "/" + names[1], Qt::green);
    draw_picture(folder + "/" + names[2], Qt::red);
    // Where the comment cannot be written, the checks on comments are left out, while listing and
    // generating are still tested.
    const bool comments = write_file_comment(folder + "/" + names[2], "alt");
    w->OB_COMMENTS_PAGE->setCurrentIndex(2);  // file name and comment
    w->OB_SRCDIR->setBytes(folder);
    ASSERT_TRUE(wait_for([&] { return !w->OB_FILELIST->isScanning(); }));
    QCoreApplication::processEvents();

    const DirectoryModel &model = *w->OB_FILELIST->directoryModel();
    ASSERT_EQ(w->OB_FILELIST->entryCount(), 3);
    EXPECT_EQ(w->OB_FILELIST->selectedCount(), 3);
    EXPECT_EQ(model.data(model.index(1, DirectoryModel::Name)).toString(),
              QString::fromLatin1("gr\xfcn.png"));

    if (comments) {
        // NoUpdate makes row 1 current without touching the selection, so all three pictures stay
        // selected for the run below.
        w->OB_FILELIST->selectionModel()->setCurrentIndex(model.index(1, 0),
                                                          QItemSelectionModel::NoUpdate);
        w->OB_FILE_COMMENT->setText(QString::fromUtf8("gr\xc3\xbcn"));
        // Return stores the comment for row 1 and moves on to row 2. The field therefore shows
        // "alt", which was written to that file before the listing.
        QTest::keyClick(w->OB_FILE_COMMENT, Qt::Key_Return);
        EXPECT_EQ(read_file_comment(folder + "/" + names[1]), "gr\xc3\xbcn");
        EXPECT_EQ(w->OB_FILE_COMMENT->text(), "alt") << "the next file's comment is read";
        // One path is expected, with the name's raw byte fc. Moving on to row 2 must not open a
        // second picture.
        EXPECT_EQ(viewed, std::vector<std::string>{folder + "/" + names[1]});
    }

    const std::string out = scratchPath() + "/out";
    std::filesystem::create_directory(out);
    w->OB_DSTDIR->setBytes(out);
    generateAndWait();
    EXPECT_TRUE(messages.empty()) << messages.front();
    for (const std::string &name : names) {
        // The gallery's pictures and previews must carry the source names byte for byte, so they
        // are looked up by the same strings.
        EXPECT_TRUE(std::filesystem::exists(out + "/prev/" + name)) << name;
        EXPECT_TRUE(std::filesystem::exists(out + "/pic/" + name)) << name;
    }
    if (comments) {
        EXPECT_NE(read_bytes(out + "/index.html").find("alt"), std::string::npos);
    }

    // The same folder name in UTF-8 shows alike, yet is another folder.
    const std::string utf8 = scratchPath() + "/Bilder \xc3\xa4";
    std::filesystem::create_directory(utf8);
    // The old folder ends in e4 and this one in c3 a4, and both show the same text. A field that
    // compared texts would see no change and keep the three old entries; the empty list proves
    // that the new folder was read.
    w->OB_SRCDIR->setBytes(utf8);
    EXPECT_EQ(w->OB_FILELIST->directory(), utf8);
    ASSERT_TRUE(wait_for([&] { return !w->OB_FILELIST->isScanning(); }));
    EXPECT_EQ(w->OB_FILELIST->entryCount(), 0);
}

TEST_F(BytesWindowTest, AFolderTheRequesterCannotSpellIsRefusedWithAMessage) {
    start();
    const std::string folder = scratchPath() + "/Caf\xe9";
    std::filesystem::create_directory(folder);
    const QString before = scratch.path();
    w->OB_DSTDIR->setText(before);
    // What Qt's file dialog gives for that folder, and a name that, encoded
    // again, names no folder.
    const QString spelled[] = {QFile::decodeName(QByteArray::fromStdString(folder)),
                               QString::fromLatin1(folder.c_str())};
    // The second spelling turns e9 into a letter that encodes as c3 a9. No folder of that name
    // exists at this point, so it has to be refused as well.
    for (const QString &chosen : spelled) {
        // Emptied in each round, so that the count of one below belongs to this spelling alone.
        messages.clear();
        w->OB_DSTDIR->takeChosenPath(chosen);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], ("Cannot use " + chosen + ": its name is not UTF-8.").toStdString());
        EXPECT_EQ(w->OB_DSTDIR->text(), before) << "the field keeps its path";
    }

    messages.clear();
    const QString usable = scratch.filePath(QString::fromUtf8("Caf\xc3\xa9"));
    // This folder must not be made before the loop above: it has the very name that the second
    // spelling encodes to, which would then be a usable folder.
    QDir().mkpath(usable);
    w->OB_SRCDIR->takeChosenPath(usable);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(w->OB_SRCDIR->bytes(), usable.toStdString());
    EXPECT_EQ(w->OB_FILELIST->directory(), usable.toStdString()) << "acknowledged: listed";
}

}  // namespace
