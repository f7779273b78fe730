// SPDX-License-Identifier: GPL-3.0-or-later
// The progress window belongs to the main window for the whole run: a
// transient child, shown, on a screen, also after quick Generate, Abort,
// Generate. On an X display (QT_QPA_PLATFORM=xcb, see
// scripts/run-x11-tests.sh) the window manager's stacking and a real close
// gadget are checked too; elsewhere those tests skip.
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "app/hooks/hooks.h"
#include "app_fixture.h"

namespace {

using namespace std::chrono_literals;

// A worker that makes `pictures` pictures of 20 ms each, obeying tQuit.
GenerationBridge::WorkerBody slow_worker(std::atomic<int> &done) {
    return [&done](const GallerySettings &, FileList &list, GenerationState &state) {
        state.tIsWorking = 1;
        state.fileNr = 0;
        while (state.fileNr < list.filesInDir && state.tQuit != 1) {
            std::this_thread::sleep_for(20ms);
            ++done;
            state.onProgress();
            ++state.fileNr;
        }
        state.tIsWorking = 0;
        state.onProgress();
    };
}

class ProgressStackingTest : public WindowTest {
  protected:
    void startSlow(int pictures) {
        start(slow_worker(done));
        std::vector<std::string> names;
        for (int i = 1; i <= pictures; ++i) {
            names.push_back(numbered_picture(i));
        }
        make_files(scratch.path(), names);
        listDirectory(scratch.path());
        w->OB_DSTDIR->setText(scratch.path() + "/out");
        w->show();
    }

    bool runEnded() { return w->OB_GENERATE->isEnabled() && !app->bridge().isWorking(); }

    // The progress window as a run needs it: shown, tied to the main
    // window, and with its middle on a screen.
    void expectProgressInReach() {
        ProgressWindow *progress = app->WI_Conv;
        EXPECT_TRUE(progress->isVisible());
        ASSERT_NE(progress->windowHandle(), nullptr);
        EXPECT_EQ(progress->windowHandle()->transientParent(), w->windowHandle());
        EXPECT_NE(QGuiApplication::screenAt(progress->geometry().center()), nullptr)
            << progress->geometry().x() << "," << progress->geometry().y();
    }

    std::atomic<int> done{0};
};

TEST_F(ProgressStackingTest, ThroughQuickGenerateAbortGenerateTheProgressWindowStaysInReach) {
    startSlow(200);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        QTest::mouseClick(w->OB_GENERATE, Qt::LeftButton);
        expectProgressInReach();
        QTest::mouseClick(app->WI_Conv->OB_ABORT, Qt::LeftButton);
        // Generate again the moment the button is back.
        ASSERT_TRUE(wait_for([&] { return w->OB_GENERATE->isEnabled(); }));
        QTest::mouseClick(w->OB_GENERATE, Qt::LeftButton);
        QTest::qWait(60);
        expectProgressInReach();
        QTest::mouseClick(app->WI_Conv->OB_ABORT, Qt::LeftButton);
        ASSERT_TRUE(wait_for([&] { return runEnded(); }));
        EXPECT_FALSE(app->WI_Conv->isVisible());
    }
}

// A remembered place off every screen (a screen since unplugged) is not
// used: the window comes over the main window.
TEST_F(ProgressStackingTest, APlaceOffEveryScreenIsNotUsed) {
    startSlow(50);
    app->WI_Conv->setProperty(kPlacedProperty, true);
    app->WI_Conv->move(-30000, -30000);
    QTest::mouseClick(w->OB_GENERATE, Qt::LeftButton);
    expectProgressInReach();
    EXPECT_TRUE(w->frameGeometry().contains(app->WI_Conv->geometry().center()));
    QTest::mouseClick(app->WI_Conv->OB_ABORT, Qt::LeftButton);
    ASSERT_TRUE(wait_for([&] { return runEnded(); }));
}

// ---- On an X display ----

// A connection of the test's own to the X server, to ask what the window
// manager and the server know.
class XDisplay {
  public:
    XDisplay() : connection_(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(connection_) == 0) {
            root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        }
    }
    ~XDisplay() { xcb_disconnect(connection_); }
    XDisplay(const XDisplay &) = delete;
    XDisplay &operator=(const XDisplay &) = delete;

    bool usable() const { return root_ != 0; }

    xcb_atom_t atom(const char *name) {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return atom;
    }

    // The windows a WINDOW-typed property of `window` holds.
    std::vector<xcb_window_t> windows(xcb_window_t window, xcb_atom_t property) {
        std::vector<xcb_window_t> found;
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            connection_,
            xcb_get_property(connection_, 0, window, property, XCB_ATOM_WINDOW, 0, 4096), nullptr);
        if (reply != nullptr) {
            const auto *values = static_cast<const xcb_window_t *>(xcb_get_property_value(reply));
            found.assign(values, values + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
        return found;
    }

    // The managed windows, bottom to top, as the window manager stacks them;
    // empty without a window manager.
    std::vector<xcb_window_t> stacking() {
        return windows(root_, atom("_NET_CLIENT_LIST_STACKING"));
    }

    bool mapped(xcb_window_t window) {
        xcb_get_window_attributes_reply_t *reply = xcb_get_window_attributes_reply(
            connection_, xcb_get_window_attributes(connection_, window), nullptr);
        const bool viewable = reply != nullptr && reply->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(reply);
        return viewable;
    }

    // What a window manager sends when the user presses a close gadget.
    void pressCloseGadget(xcb_window_t window) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = atom("WM_PROTOCOLS");
        event.data.data32[0] = atom("WM_DELETE_WINDOW");
        event.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char *>(&event));
        xcb_flush(connection_);
    }

  private:
    xcb_connection_t *connection_;
    xcb_window_t root_ = 0;
};

// The place of `window` in the stacking order, or -1.
int stacked_at(const std::vector<xcb_window_t> &order, WId window) {
    for (size_t i = 0; i < order.size(); ++i) {
        if (order[i] == window) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

class X11Test : public ProgressStackingTest {
  protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb") || !x.usable()) {
            GTEST_SKIP() << "needs an X display (scripts/run-x11-tests.sh)";
        }
        ProgressStackingTest::SetUp();
    }
    XDisplay x;
};

// The main window brought to the front during a run (as a click on it
// does) stays beneath the progress window; so after quick runs too.
TEST_F(X11Test, TheWindowManagerKeepsTheProgressWindowAboveTheMainWindow) {
    startSlow(400);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    const bool managed = wait_for([&] { return stacked_at(x.stacking(), w->winId()) >= 0; }, 3000);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        QTest::mouseClick(w->OB_GENERATE, Qt::LeftButton);
        if (round > 0) {
            // Quick: Abort and Generate again at once.
            QTest::mouseClick(app->WI_Conv->OB_ABORT, Qt::LeftButton);
            ASSERT_TRUE(wait_for([&] { return w->OB_GENERATE->isEnabled(); }));
            QTest::mouseClick(w->OB_GENERATE, Qt::LeftButton);
        }
        const WId progress = app->WI_Conv->winId();
        ASSERT_TRUE(wait_for([&] { return x.mapped(progress); }, 5000));
        EXPECT_EQ(x.windows(progress, XCB_ATOM_WM_TRANSIENT_FOR),
                  std::vector<xcb_window_t>{static_cast<xcb_window_t>(w->winId())});
        // On a busy machine the window manager may list a mapped window
        // in its stacking order some time after mapping it.
        if (managed) {
            ASSERT_TRUE(wait_for([&] { return stacked_at(x.stacking(), progress) >= 0; }, 5000));
        }
        w->raise();
        w->activateWindow();
        QTest::qWait(300);
        if (managed) {
            const auto progressOnTop = [&] {
                const std::vector<xcb_window_t> order = x.stacking();
                return stacked_at(order, progress) > stacked_at(order, w->winId());
            };
            const std::vector<xcb_window_t> order = x.stacking();
            EXPECT_TRUE(wait_for(progressOnTop, 2000))
                << "the main window came over the progress window: progress at "
                << stacked_at(order, progress) << " (mapped " << x.mapped(progress)
                << "), main window at " << stacked_at(order, w->winId()) << " of " << order.size()
                << ", run ended " << runEnded() << ", visible " << app->WI_Conv->isVisible()
                << ", exposed " << app->WI_Conv->windowHandle()->isExposed();
        }
        if (const char *shots = std::getenv("TESSARINE_TEST_SHOTS"); shots && round == 2) {
            QProcess::execute("import", {"-window", "root", QString(shots) + "/x11_progress.png"});
        }
        QTest::mouseClick(app->WI_Conv->OB_ABORT, Qt::LeftButton);
        ASSERT_TRUE(wait_for([&] { return runEnded(); }));
        EXPECT_TRUE(wait_for([&] { return !x.mapped(progress); }, 5000));
    }
    if (!managed) {
        GTEST_SKIP() << "no window manager on the display: stacking not checked "
                        "(Debian package openbox)";
    }
}

// The close gadget of the main window, pressed while a worker's message
// waits in its box, reaches the program: the box goes and the program is
// asked to quit (a modal box would swallow the close).
TEST_F(X11Test, TheCloseGadgetWorksWhileAWorkerMessageWaits) {
    std::atomic<bool> released{false};
    start([&](const GallerySettings &, FileList &, GenerationState &state) {
        state.tIsWorking = 1;
        state.showMessage({"Cannot write desantion file!", "pic/x.jpg", "Not a directory"});
        released = true;
        state.tIsWorking = 0;
        state.onProgress();
    });
    app->setRunMessagePresenter({});
    w->OB_DSTDIR->setText(scratch.path());
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    bool quitAsked = false;
    QObject::connect(app.get(), &TessarineApp::quitRequested, [&] { quitAsked = true; });
    bool pressed = false;
    QElapsedTimer sincePressed;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QMessageBox *box = waiting_run_message();
        if (pressed && box != nullptr && sincePressed.elapsed() > 5000) {
            box->button(QMessageBox::Ok)->click();  // swallowed: do not hang
            return;
        }
        if (!pressed && box != nullptr && QTest::qWaitForWindowExposed(box, 2000)) {
            pressed = true;
            if (const char *shots = std::getenv("TESSARINE_TEST_SHOTS")) {
                QTest::qWait(300);
                QProcess::execute("import",
                                  {"-window", "root", QString(shots) + "/x11_run_message.png"});
            }
            x.pressCloseGadget(w->winId());
            sincePressed.start();
        }
    });
    poll.start(10);
    app->hooks().GENERATES_hook();
    EXPECT_TRUE(wait_for([&] { return quitAsked; }, 10000)) << "the close was swallowed";
    poll.stop();
    EXPECT_TRUE(wait_for([&] { return released.load(); }, 5000));
    EXPECT_EQ(waiting_run_message(), nullptr);
}

}  // namespace
