// SPDX-License-Identifier: GPL-3.0-or-later
// The main window on a laptop's screen: its frame within the screen's free
// area and "Generate" whole in view. CTest runs these once more on screens
// of 1280 x 800 and 1366 x 768, offscreen and on an X display with a window
// manager and a panel (see tests/app/CMakeLists.txt).
#include <QScreen>

#include "app/windows/window_fit.h"
#include "app_fixture.h"

namespace {

// A window geometry as the store keeps it, for a window at `place`.
QByteArray geometry_at(const QRect &place) {
    QWidget window;
    window.setGeometry(place);
    return window.saveGeometry();
}

class ScreenFitTest : public WindowTest {
  protected:
    // Starts the window and waits until the desktop has framed it and the
    // window has fitted itself to the frame (at most a few seconds each:
    // with no window manager nothing ever frames it).
    void startFramed() {
        start();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        wait_for([&] { return !frame_margins_of(*w).isNull(); }, 5000);
        wait_for([&] { return w->screen()->availableGeometry().contains(w->frameGeometry()); },
                 5000);
    }

    // The inner height that fills the free area with the frame.
    int roomHeight() const {
        const QMargins frame = frame_margins_of(*w);
        return w->screen()->availableGeometry().height() - frame.top() - frame.bottom();
    }

    // The window's frame and "Generate" lie within the free area, and
    // nothing covers or cuts the button.
    void expectFits(const char *what) {
        const QRect room = w->screen()->availableGeometry();
        EXPECT_TRUE(room.contains(w->frameGeometry()))
            << what << ": frame " << describe(w->frameGeometry()) << ", free area "
            << describe(room);
        QPushButton *generate = w->OB_GENERATE;
        const QRect button(generate->mapToGlobal(QPoint(0, 0)), generate->size());
        EXPECT_TRUE(room.contains(button)) << what << ": Generate at " << describe(button);
        EXPECT_TRUE(w->geometry().contains(button)) << what;
        EXPECT_EQ(generate->visibleRegion(), QRegion(generate->rect())) << what;
    }

    static std::string describe(const QRect &r) {
        return std::to_string(r.width()) + "x" + std::to_string(r.height()) + "+" +
               std::to_string(r.x()) + "+" + std::to_string(r.y());
    }
};

TEST_F(ScreenFitTest, AFirstStartFitsAndTakesTheRoomThereIs) {
    startFramed();
    expectFits("first start");
    // As tall as the pages want or as the free area allows with the frame:
    // a guess at the frame that was too large is made good once it is known.
    const auto wanted = [&] { return std::min(w->sizeHint().height(), roomHeight()); };
    wait_for([&] { return w->height() == wanted(); }, 5000);
    EXPECT_EQ(w->height(), wanted());
}

TEST_F(ScreenFitTest, ARememberedPlaceTooTallForTheFrameIsCut) {
    // A place kept where the desktop's frame was thinner, or the panel
    // smaller: the inner size alone fills the free area.
    start();
    const QRect room = w->screen()->availableGeometry();
    const int width = w->minimumSizeHint().width() + 40;
    app->shutDown();
    app.reset();
    open_state_store()->setValue("windows/MAIN",
                                 geometry_at(QRect(room.topLeft(), QSize(width, room.height()))));
    startFramed();
    expectFits("remembered place");
    if (!frame_margins_of(*w).isNull()) {
        EXPECT_EQ(w->width(), width) << "the remembered width stays";
    }
}

TEST(FitOnScreen, CutsTheSizeAndMovesTheFrameWithin) {
    const QRect screen(0, 32, 1366, 736);  // below a 32-pixel panel
    const QMargins frame(4, 30, 4, 4);
    struct Case {
        const char *what;
        QRect frameNow;
        QSize wanted;
        QSize least;
        QRect inner;
    };
    const Case cases[] = {
        {"fits as it is", QRect(100, 100, 608, 534), QSize(600, 500), QSize(300, 250),
         QRect(104, 130, 600, 500)},
        {"too tall: cut to the free area with the frame", QRect(0, 0, 600, 900), QSize(578, 891),
         QSize(300, 250), QRect(4, 62, 578, 702)},
        {"off to the right: moved back", QRect(1200, 40, 608, 534), QSize(600, 500),
         QSize(300, 250), QRect(762, 70, 600, 500)},
        {"least larger than the screen: its top left corner stays in view", QRect(50, 50, 100, 100),
         QSize(2000, 1000), QSize(1500, 800), QRect(4, 62, 1500, 800)},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(fit_on_screen(screen, c.frameNow, frame, c.wanted, c.least), c.inner) << c.what;
    }
}

}  // namespace
