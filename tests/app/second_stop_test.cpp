// SPDX-License-Identifier: GPL-3.0-or-later
// The window's stops and limits: quitting after Abort cancels the pictures
// in hand, quitting alone still waits for them, SIGHUP quits like SIGTERM,
// SIGPIPE is ignored, and the memory budget comes from the settings store.
#include <signal.h>

#include <QSignalSpy>
#include <atomic>
#include <chrono>
#include <thread>

#include "app/hooks/hooks.h"
#include "app/shell/signal_pipe.h"
#include "app_fixture.h"
#include "pixels/decode_limits.h"

namespace {

using namespace std::chrono_literals;

// A worker whose one picture is a decode that runs until it is cancelled,
// or for `pictureTime` when it is not; it notes which of the two it was.
struct CancellableWorker {
    std::chrono::milliseconds pictureTime{0};
    std::atomic<bool> inPicture{false};
    std::atomic<bool> cancelled{false};
    std::atomic<uint64_t> memoryBudget{0};

    GenerationBridge::WorkerBody body() {
        return [this](const GallerySettings &, FileList &, GenerationState &state) {
            state.tIsWorking = 1;
            memoryBudget = state.memoryBudget;
            {
                const DecodeCancelScope scope(&state.cancelPictures);
                inPicture = true;
                const auto until = std::chrono::steady_clock::now() + pictureTime;
                while (!decode_cancelled() && std::chrono::steady_clock::now() < until) {
                    std::this_thread::sleep_for(1ms);
                }
                cancelled = decode_cancelled();
            }
            state.tIsWorking = 0;
            state.onProgress();
        };
    }
};

class SecondStopTest : public WindowTest {
  protected:
    void startRun(CancellableWorker &worker) {
        start(worker.body());
        make_files(scratch.path(), {"p1.jpg"});
        listDirectory(scratch.path());
        w->OB_DSTDIR->setText(scratch.path() + "/out");
        QTest::mouseClick(w->OB_GENERATE, Qt::LeftButton);
        ASSERT_TRUE(wait_for([&] { return worker.inPicture.load(); }));
    }
};

TEST_F(SecondStopTest, QuitAfterAbortCancelsThePictureInHandQuitAloneWaitsForIt) {
    for (const bool abortFirst : {true, false}) {
        SCOPED_TRACE(abortFirst ? "Abort, then quit" : "quit");
        CancellableWorker worker;
        // Long enough that a quit that waited could not be mistaken for
        // one that cancelled, short enough for a waiting quit to end.
        worker.pictureTime = abortFirst ? 60s : 300ms;
        startRun(worker);
        if (abortFirst) {
            app->hooks().ABORT_hook();
        }
        app->shutDown();
        EXPECT_FALSE(app->bridge().isWorking());
        EXPECT_EQ(worker.cancelled, abortFirst);
        app.reset();
    }
}

TEST_F(SecondStopTest, TheMemoryBudgetComesFromTheSettingsStore) {
    const struct {
        const char *stored;  // nullptr: no value
        uint64_t bytes;
    } cases[] = {
        {nullptr, 0}, {"64", 64ULL << 20}, {" 2048 ", 2048ULL << 20}, {"0", 0}, {"-3", 0},
        {"1.5", 0},   {"lots", 0},         {"1000000000", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored != nullptr ? c.stored : "(none)");
        const auto store = open_state_store();
        store->remove(QLatin1String(kMemoryBudgetKey));
        if (c.stored != nullptr) {
            store->setValue(QLatin1String(kMemoryBudgetKey), QString::fromLatin1(c.stored));
        }
        store->sync();
        EXPECT_EQ(stored_memory_budget(*store), c.bytes);
    }
    // A run hands the stored value to the worker.
    open_state_store()->setValue(QLatin1String(kMemoryBudgetKey), 300);
    CancellableWorker worker;
    startRun(worker);
    ASSERT_TRUE(wait_for([&] { return w->OB_GENERATE->isEnabled(); }));
    EXPECT_EQ(worker.memoryBudget, 300ULL << 20);
}

TEST(SignalPipe, HangUpQuitsABrokenPipeDoesNotAndAnArmedFlagIsSetAtOnce) {
    SignalPipe pipe;
    QSignalSpy spy(&pipe, &SignalPipe::terminationRequested);
    ::raise(SIGHUP);
    EXPECT_TRUE(spy.wait(2000));
    ::raise(SIGPIPE);  // would end the test program if it were not ignored
    EXPECT_FALSE(spy.wait(200));
    std::atomic<bool> cancel{false};
    pipe.setCancelFlag(&cancel);
    ::raise(SIGTERM);
    EXPECT_TRUE(cancel);  // set in the handler, before any event is read
    EXPECT_TRUE(spy.wait(2000));
    pipe.setCancelFlag(nullptr);
    cancel = false;
    ::raise(SIGINT);
    EXPECT_TRUE(spy.wait(2000));
    EXPECT_FALSE(cancel);
    // The signals whose default would end the window at once quit as
    // SIGTERM does (the program would not be here to check otherwise).
    for (const int signal : {SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM}) {
        SCOPED_TRACE(signal);
        ::raise(signal);
        EXPECT_TRUE(spy.wait(2000));
    }
}

}  // namespace
