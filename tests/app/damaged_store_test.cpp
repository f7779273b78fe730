// SPDX-License-Identifier: GPL-3.0-or-later
// A damaged or hand-edited state store: the window starts with what its
// gadgets take, at a size that fits the screen, and passes nothing else on.
#include <QScreen>
#include <fstream>
#include <sstream>

#include "app/hooks/hooks.h"
#include "app/widgets/field_bytes.h"
#include "app/widgets/file_requester.h"
#include "app_fixture.h"
#include "settings/gadget_values.h"

namespace {

std::string read_bytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A window geometry as the store keeps it, for a window at `place`.
QByteArray geometry_at(const QRect &place) {
    QWidget window;
    window.setGeometry(place);
    return window.saveGeometry();
}

class DamagedStoreTest : public WindowTest {
  protected:
    // Fills the store as a broken disk or a careless edit might leave it.
    void damageStore(const QByteArray &mainPlace) {
        const auto store = open_state_store();
        const QString huge(20 * 1024, QLatin1Char('x'));
        for (const char *text : {"1", "2", "3", "4", "5"}) {
            store->setValue(text, huge);
        }
        // Number fields: digits far past their length, letters, a sign.
        store->setValue("6", QString(20 * 1024, QLatin1Char('7')));
        store->setValue("7", "12abc");
        store->setValue("8", "-40");
        store->setValue("9", "abc");
        store->setValue("10", QByteArray(20 * 1024, '\xe9'));
        store->setValue("24", "3\n4");
        // Indices past their labels, below them, and no number at all.
        store->setValue("11", 99);
        store->setValue("13", -7);
        store->setValue("20", 1'000'000'000'000LL);
        store->setValue("21", "many");
        // Colour components past 32 bits, and no list of three.
        store->setValue("16", QStringList{"123456789ab", "0", "0"});
        store->setValue("17", "white");
        store->setValue("windows/MAIN", mainPlace);
        store->setValue("windows/PRGS", QByteArray("\x01\xd9\xd0\xcb garbage", 12));
        store->sync();
    }
};

TEST_F(DamagedStoreTest, TextsAndNumbersComeBackAsTheGadgetsTakeThem) {
    damageStore(QByteArray());
    start();
    struct Field {
        const char *name;
        std::string bytes;
    };
    const Field fields[] = {
        {"OB_FILENAME", std::string(kTextFieldCapacity, 'x')},
        {"OB_PICTUREDIR", std::string(kTextFieldCapacity, 'x')},
        {"OB_PREVIEWDIR", std::string(kTextFieldCapacity, 'x')},
        {"OB_PREVIEWWIDTH", std::string(kTextFieldCapacity, '7')},
        {"OB_PREVIEWHEIGHT", "12"},
        {"OB_WIDTH", "50"},  // "-40" keeps nothing: the default stays
        {"OB_HEIGHT", "50"},
        {"OB_COLUMNS", "5"},  // Latin-1 letters in a number field
        {"OB_ColumnsOnPage", "3"},
    };
    for (const Field &field : fields) {
        const auto *edit = gadget<QLineEdit>(field.name);
        EXPECT_EQ(field_bytes(edit), field.bytes) << field.name;
    }
    EXPECT_EQ(w->OB_SRCDIR->bytes(), std::string(kPathFieldCapacity, 'x'));
    EXPECT_EQ(w->OB_DSTDIR->bytes(), std::string(kPathFieldCapacity, 'x'));
    EXPECT_EQ(w->OB_PICTURES->currentIndex(), 1);
    EXPECT_EQ(w->OB_Scale_Mode->active(), 0);
    EXPECT_EQ(w->OB_SCALEPRV->currentIndex(), 3);
    EXPECT_EQ(w->OB_COMMENTS_PAGE->currentIndex(), 0);

    // What reaches the files is what the gadgets show.
    app->settingsFiles.requester = [this](const QString &, const QString &, bool,
                                          RequesterPurpose) {
        return RequesterAnswer{RequesterOutcome::Chosen, scratch.path(), "after.prj"};
    };
    w->menu.save->trigger();
    std::vector<std::string> lines;
    std::istringstream project(read_bytes(scratch.filePath("after.prj").toStdString()));
    for (std::string line; std::getline(project, line);) {
        lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 34u);
    EXPECT_EQ(lines[2], std::string(kPathFieldCapacity, 'x'));
    EXPECT_EQ(lines[4], std::string(kTextFieldCapacity, 'x'));
    EXPECT_EQ(lines[21], "5");
    EXPECT_EQ(lines[22], "1");
    EXPECT_EQ(lines[23], "3");
    EXPECT_EQ(lines[30], "0");
    EXPECT_EQ(lines[28], "50");
    app->hooks().SAVE_hook();
    EXPECT_EQ(read_bytes(preferences_file_path().toStdString()),
              "0 -2088533117 -1044266559 -1 -1 -1 -1061109568 -589505316 -1061109568 "
              "-1499027802 -892679478 -252645136 ")
        << "the default colours";
}

// Places that do not fit the 800 x 800 offscreen screen give the default
// size; one that fits is kept.
TEST_F(DamagedStoreTest, APlaceThatDoesNotFitTheScreenGivesTheDefaultSize) {
    start();
    const QSize standard = w->size();
    const QSize least = w->minimumSizeHint();
    ASSERT_NE(QSize(least.width() + 20, least.height() + 30), standard);
    struct Case {
        const char *what;
        QByteArray place;
        bool kept;
    };
    const Case cases[] = {
        {"smaller than the gadgets need", geometry_at(QRect(40, 40, 10, 10)), false},
        {"wider than the screen", geometry_at(QRect(0, 40, 2400, 500)), false},
        {"off the screen and larger", geometry_at(QRect(5000, 5000, 900, 700)), false},
        {"not a geometry", QByteArray(40, '\x7f'), false},
        {"on the screen, a size the gadgets take",
         geometry_at(QRect(50, 60, least.width() + 20, least.height() + 30)), true},
    };
    for (const Case &c : cases) {
        app->shutDown();
        app.reset();
        open_state_store()->setValue("windows/MAIN", c.place);
        start();
        const QSize expected = c.kept ? QSize(least.width() + 20, least.height() + 30) : standard;
        EXPECT_EQ(w->size(), expected) << c.what;
        EXPECT_TRUE(w->screen()->availableGeometry().contains(w->geometry().center())) << c.what;
    }
}

}  // namespace
