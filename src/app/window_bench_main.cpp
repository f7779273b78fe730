// Prints the window's speed figures: start-up, a 20,000-file listing, progress handling.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <thread>

#include "app_texts.h"
#include "hooks.h"
#include "main_window.h"
#include "runtime_dir.h"
#include "side_windows.h"
#include "tessarine_app.h"

namespace {

// The longest time the event loop went without running a 1 ms timer.
class StallMeter {
  public:
    // A 1 ms timer ticks when the event loop gets round to it, and each tick measures the gap
    // since the one before and restarts the clock. Ticks at 1, 2 and 14 ms make 12 ms the longest
    // gap. A stall is counted once a later tick has run.
    StallMeter() {
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            longest_ = std::max(longest_, clock_.nsecsElapsed());
            clock_.restart();
        });
        clock_.start();
        timer_.start();
    }
    double longestMs() const { return static_cast<double>(longest_) / 1e6; }

  private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 longest_ = 0;
};

// Polls in slices of about 5 ms at most and has no time limit: while `done` stays false, it does
// not return.
void run_until(const std::function<bool()> &done) {
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

// Plays a generation run without making pictures: at least 200 us a file, so 20,000 files take at
// least 4 s. A tQuit of 1 ends it before the next file.
void worker_of_signals(const GallerySettings &, FileList &list, GenerationState &state) {
    state.tIsWorking = 1;
    for (state.fileNr = 0; state.fileNr < list.filesInDir && state.tQuit != 1;) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        state.onProgress();
        ++state.fileNr;
    }
    // Cleared before the last onProgress, so that this final signal already finds the worker idle.
    state.tIsWorking = 0;
    state.onProgress();
}

}  // namespace

int main(int argc, char **argv) {
    QElapsedTimer sinceStart;
    sinceStart.start();
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    // The environment has to be ready before QApplication is made, since its constructor picks the
    // platform plugin. A platform chosen by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    ensure_runtime_dir();
    QApplication application(argc, argv);
    load_interface_texts();
    TessarineApp tessarine(worker_of_signals);
    tessarine.startUp();
    MainWindow &w = *tessarine.WI_MainWindow;
    QCoreApplication::processEvents();
    std::printf("start-up to a shown main window: %.1f ms\n", sinceStart.nsecsElapsed() / 1e6);

    QTemporaryDir folder;
    for (int i = 0; i < 20000; ++i) {
        QFile file(folder.filePath(QStringLiteral("picture_%1.jpg").arg(i)));
        file.open(QIODevice::WriteOnly);
    }
    {
        StallMeter stalls;
        QElapsedTimer clock;
        clock.start();
        w.OB_SRCDIR->setText(folder.path());
        run_until([&] { return !w.OB_FILELIST->isScanning(); });
        // Gives a timer tick that is still due the chance to run, so that a stall at the end of
        // the scan is measured too.
        QCoreApplication::processEvents();
        std::printf(
            "20,000 files listed and selected in %.1f ms; longest event-loop stall %.1f ms\n",
            clock.nsecsElapsed() / 1e6, stalls.longestMs());
    }

    {
        // The progress display on its own, as the event loop runs it.
        tessarine.bridge().state().tIsWorking = 1;
        const int rounds = 20000;
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < rounds; ++i) {
            tessarine.bridge().state().fileNr = i % 1000;
            tessarine.hooks().WORKER_SIGNAL_hook();
        }
        // Nanoseconds to microseconds per call: 40,000,000 ns over 20,000 rounds print as 2.00 us.
        std::printf("progress signal handled in %.2f us\n", clock.nsecsElapsed() / 1e3 / rounds);
        tessarine.bridge().state().tIsWorking = 0;
    }

    {
        StallMeter stalls;
        int wakeUps = 0;
        QObject::connect(&tessarine.bridge(), &GenerationBridge::workerSignalled,
                         [&] { ++wakeUps; });
        QElapsedTimer clock;
        clock.start();
        tessarine.hooks().GENERATES_hook();
        run_until([&] { return w.OB_GENERATE->isEnabled(); });
        std::printf("run of %d pictures: %.0f ms, %d merged wake-ups, longest stall %.1f ms\n",
                    tessarine.fileList.filesInDir, clock.nsecsElapsed() / 1e6, wakeUps,
                    stalls.longestMs());
    }
    tessarine.shutDown();
    return 0;
}
