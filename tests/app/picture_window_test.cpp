// SPDX-License-Identifier: GPL-3.0-or-later
// The picture window: decoded in the background, the newest request wins, placed on the screen.
#include <QImage>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <string>
#include <vector>

#include "app/directory_list/directory_model.h"
#include "app/hooks/hooks.h"
#include "app/picture_viewer/picture_loader.h"
#include "app/windows/picture_placement.h"
#include "app_fixture.h"
#include "codecs/jpeg/jpeg_writer.h"
#include "pixels/decode_limits.h"

namespace {

std::string describe(const QRect &rect) {
    return std::to_string(rect.x()) + "," + std::to_string(rect.y()) + " " +
           std::to_string(rect.width()) + "x" + std::to_string(rect.height());
}

TEST(PicturePlacement, BesideTheMainWindowHidingAsLittleOfItAsCanBeAlwaysOnTheScreen) {
    const QRect screen(0, 0, 1920, 1080);
    struct Case {
        const char *why;
        QRect main;
        QSize size;
        QRect expected;
    };
    const Case cases[] = {
        {"room on the right: right of it, level with its top", QRect(100, 50, 600, 500),
         QSize(800, 600), QRect(708, 50, 800, 600)},
        {"room only on the left: left of it", QRect(1200, 50, 600, 500), QSize(800, 600),
         QRect(392, 50, 800, 600)},
        {"room only below: below it, level with its left side", QRect(200, 0, 1600, 400),
         QSize(900, 600), QRect(200, 408, 900, 600)},
        {"beside, but lifted to end at the screen's bottom", QRect(0, 700, 600, 300),
         QSize(700, 600), QRect(608, 480, 700, 600)},
        {"no room anywhere: against the screen's edge where it hides least",
         QRect(500, 200, 900, 600), QSize(800, 500), QRect(1120, 200, 800, 500)},
        {"a main window at the corner is not covered there", QRect(0, 0, 1000, 400),
         QSize(1200, 800), QRect(720, 0, 1200, 800)},
        {"larger than the screen: cut to it", QRect(100, 100, 600, 500), QSize(16000, 8000),
         QRect(0, 0, 1920, 1080)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        const QRect placed = place_picture_window(screen, c.main, c.size);
        EXPECT_EQ(placed, c.expected);
        EXPECT_TRUE(screen.contains(placed));
    }
    // Where every place hides most of it, centred over it: a small main
    // window under a picture that nearly fills the screen.
    EXPECT_EQ(place_picture_window(screen, QRect(860, 440, 200, 200), QSize(1900, 1060)),
              QRect(10, 10, 1900, 1060));
    // A screen that does not start at the origin (a second monitor, a
    // panel at the top).
    const QRect right(1920, 30, 1280, 994);
    EXPECT_EQ(place_picture_window(right, QRect(1920, 30, 700, 500), QSize(500, 400)),
              QRect(2628, 30, 500, 400));
    EXPECT_EQ(keep_within(right, QRect(3000, -50, 400, 300)), QRect(2800, 30, 400, 300));
}

class PictureWindowTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        start([](const GallerySettings &, FileList &, GenerationState &) {});
        folder = scratch.path() + "/pictures";
        QDir().mkpath(folder);
        picture = app->WI_Picture;
    }

    void savePicture(const QString &name, QSize size, QColor color) {
        QImage image(size, QImage::Format_RGB888);
        image.fill(color);
        ASSERT_TRUE(image.save(folder + "/" + name));
    }

    // A JPEG of w x h, big enough that its decode takes a while.
    void saveJpeg(const QString &name, int width, int height) {
        std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
        for (size_t i = 0; i < rgb.size(); ++i) {
            rgb[i] = static_cast<unsigned char>((i * 7) ^ (i >> 11));
        }
        const QByteArray path = QFile::encodeName(folder + "/" + name);
        ASSERT_EQ(write_JPEG_file(rgb.data(), path.constData(), 90, width, height), std::nullopt);
    }

    void activate(int row) {
        const QModelIndex index = w->OB_FILELIST->directoryModel()->index(row, 0);
        w->OB_FILELIST->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    }

    void waitForPicture() {
        ASSERT_TRUE(wait_for([&] { return !picture->loader->isBusy(); }));
    }

    QImage shown() const {
        const QLabel *view = picture->findChild<QLabel *>("OB_PICTURE_SHOW");
        return view ? view->pixmap().toImage() : QImage();
    }

    QString folder;
    PictureWindow *picture = nullptr;
};

// Moving on quickly through three files: only the last one is shown, the
// first (slow) decode is dropped, whichever order they end in.
TEST_F(PictureWindowTest, TheNewestOfThreeQuickRequestsIsShown) {
    saveJpeg("a_slow.jpg", 3000, 2000);
    savePicture("b_red.png", QSize(40, 30), Qt::red);
    savePicture("c_blue.png", QSize(50, 20), Qt::blue);
    listDirectory(folder);
    ASSERT_EQ(w->OB_FILELIST->entryCount(), 3);
    QSignalSpy decoded(picture->loader, &PictureLoader::decoded);

    activate(0);
    app->hooks().SHOW_PICTURE_hook();
    ASSERT_TRUE(picture->isVisible());
    activate(1);  // the open window shows each newly active file
    activate(2);
    waitForPicture();
    QTest::qWait(50);  // a dropped result would have had time to come in

    ASSERT_EQ(decoded.size(), 1);
    EXPECT_EQ(decoded.front().at(1).toString(), "c_blue.png");
    EXPECT_EQ(picture->windowTitle(), "c_blue.png");
    ASSERT_EQ(shown().size(), QSize(50, 20));
    EXPECT_EQ(shown().pixelColor(3, 3), QColor(Qt::blue));
    EXPECT_EQ(picture->findChildren<QLabel *>("OB_PICTURE_SHOW").size(), 1);
}

// The window's thread goes on while a large picture is decoded: the call
// returns at once, a timer runs meanwhile, and the busy cursor shows.
TEST_F(PictureWindowTest, ALargePictureDoesNotBlockTheWindow) {
    saveJpeg("large.jpg", 3000, 2000);
    listDirectory(folder);
    activate(0);
    int ticksWhileBusy = 0;
    QTimer ticker;
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout,
                     [&] { ticksWhileBusy += picture->loader->isBusy() ? 1 : 0; });
    ticker.start();

    app->hooks().SHOW_PICTURE_hook();
    ASSERT_TRUE(picture->loader->isBusy()) << "the hook returned before the decode ended";
    EXPECT_EQ(picture->cursor().shape(), Qt::BusyCursor);
    EXPECT_EQ(w->cursor().shape(), Qt::BusyCursor);
    waitForPicture();
    EXPECT_GE(ticksWhileBusy, 1) << "the event loop ran while the picture was decoded";
    EXPECT_EQ(shown().size(), QSize(3000, 2000));
    EXPECT_EQ(picture->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(w->cursor().shape(), Qt::ArrowCursor);
}

// The decoders' pixel cap holds for the window too: a picture over it
// shows as an empty view, like a file that cannot be decoded.
TEST_F(PictureWindowTest, ThePixelCapHoldsForThePictureWindow) {
    saveJpeg("over_the_cap.jpg", 1200, 1000);
    listDirectory(folder);
    const uint64_t cap = decode_pixel_limit();
    set_decode_pixel_limit(1'000'000);
    activate(0);
    app->hooks().SHOW_PICTURE_hook();
    waitForPicture();
    set_decode_pixel_limit(cap);
    EXPECT_TRUE(shown().isNull());
    EXPECT_EQ(picture->windowTitle(), "over_the_cap.jpg");
    EXPECT_TRUE(messages.empty());
}

// The window opens beside the main window where the screen has room, sized
// to the picture; a picture larger than the screen gets the screen; a
// window the user moved keeps its place, within the screen. Under a window
// manager a new size or place arrives a little later: the test waits for
// it (a few seconds at most).
TEST_F(PictureWindowTest, TheWindowOpensBesideTheMainWindowWithinTheScreen) {
    const QRect screen = w->screen()->availableGeometry();
    w->resize(screen.width() / 3, screen.height() / 2);
    w->move(screen.topLeft());
    ASSERT_TRUE(wait_for([&] { return w->frameGeometry().topLeft() == screen.topLeft(); }, 5000));
    savePicture("a_small.png", QSize(200, 170), Qt::darkGreen);
    savePicture("b_huge.png", screen.size() * 2, Qt::darkYellow);
    listDirectory(folder);
    const auto settles = [&](const std::function<bool()> &placed) {
        return wait_for(placed, 5000);
    };

    activate(0);
    app->hooks().SHOW_PICTURE_hook();
    waitForPicture();
    EXPECT_TRUE(settles([&] { return picture->width() >= 200 && picture->width() <= 208; }))
        << "sized to the picture: " << picture->width();
    // While the manager reparents a window, Qt may report a frame of
    // negative size for a moment: only a valid frame counts as placed.
    EXPECT_TRUE(settles([&] {
        const QRect frame = picture->frameGeometry();
        return frame.isValid() && screen.contains(frame) && !frame.intersects(w->frameGeometry());
    })) << "beside the main window, within the screen: "
        << describe(picture->frameGeometry()) << " main " << describe(w->frameGeometry());

    activate(1);
    waitForPicture();
    EXPECT_TRUE(settles([&] { return picture->frameGeometry().size() == screen.size(); }))
        << "a picture larger than the screen gets the screen";
    EXPECT_TRUE(screen.contains(picture->frameGeometry()));

    picture->move(screen.right() - 50, screen.bottom() - 50);  // the user's place
    ASSERT_TRUE(settles([&] { return picture->pos() != screen.topLeft(); }));
    activate(0);
    waitForPicture();
    EXPECT_TRUE(settles([&] {
        return picture->frameGeometry().bottomRight() == screen.bottomRight();
    })) << "moved only as far as needed";
    EXPECT_TRUE(screen.contains(picture->frameGeometry()));
}

}  // namespace
