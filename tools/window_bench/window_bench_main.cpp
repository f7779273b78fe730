// SPDX-License-Identifier: GPL-3.0-or-later
// Prints the window's speed figures: start-up, listing, progress, a huge picture's stalls.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "app/hooks/hooks.h"
#include "app/picture_viewer/picture_loader.h"
#include "app/shell/runtime_dir.h"
#include "app/shell/tessarine_app.h"
#include "app/texts/app_texts.h"
#include "app/windows/main_window.h"
#include "app/windows/side_windows.h"
#include "codecs/jpeg/jpeg_writer.h"

namespace {

// The longest time the event loop went without running a 1 ms timer.
class StallMeter {
  public:
    // The gap is measured from one tick to the next, so a handler that blocks for 40 ms shows as
    // about 40, and an idle loop still shows the timer's own 1 ms or so. The clock starts before
    // the timer, which makes construction the start of the first gap. A stall counts only once the
    // next tick has run, so the event loop must turn again before longestMs() is read.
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

// The condition is tested before any event runs, so one that already holds returns at once. There
// is no time limit: a condition that never comes true keeps this looping. The 5 ms bounds a batch
// of events, not a single slow handler, which still shows in a StallMeter.
void run_until(const std::function<bool()> &done) {
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

// Plays the part of a generation run without making pictures: a short sleep and one signal for
// each file. With 20,000 files the sleeps alone take at least 4 seconds, so the run's total time
// says little; the stalls and wake-ups are the figures to read.
void worker_of_signals(const GallerySettings &, FileList &list, GenerationState &state) {
    state.tIsWorking = 1;
    for (state.fileNr = 0; state.fileNr < list.filesInDir && state.tQuit != 1;) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        state.onProgress();
        ++state.fileNr;
    }
    // Cleared before the last signal, so that whoever handles it finds the run over.
    state.tIsWorking = 0;
    state.onProgress();
}

// A 16,000 x 8,000 JPEG, written once for the picture window's figures.
bool write_huge_jpeg(const QString &path, int width, int height) {
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
    for (size_t i = 0; i < rgb.size(); ++i) {
        // Column XOR row, cut to eight bits and equal in all three channels, so the picture is
        // grey. The constants fit a width of 16,000, with 48,000 bytes a row: byte 48,003 is
        // column 1 of row 1 and gives 0.
        rgb[i] = static_cast<unsigned char>((i / 3 % 16000) ^ (i / 48000));
    }
    // Held in a variable because constData() points into it during the write.
    const QByteArray local = QFile::encodeName(path);
    return write_JPEG_file(rgb.data(), local.constData(), 90, width, height) == std::nullopt;
}

// Makes each of `rows` of the listed folder active in turn, at once, with
// the picture window open, and runs the event loop until the last one is
// shown: the time that took and the longest stall.
void show_and_measure(TessarineApp &tessarine, std::initializer_list<int> rows, const char *what) {
    MainWindow &w = *tessarine.WI_MainWindow;
    PictureWindow &picture = *tessarine.WI_Picture;
    StallMeter stalls;
    QElapsedTimer clock;
    clock.start();
    for (const int row : rows) {
        const QModelIndex index = w.OB_FILELIST->model()->index(row, 0);
        // NoUpdate moves the current row and leaves the selection alone. No events are processed
        // between rows, so {1, 0, 1} makes three changes back to back.
        w.OB_FILELIST->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        if (!picture.isVisible()) {
            tessarine.hooks().SHOW_PICTURE_hook();
        }
    }
    run_until([&] { return !picture.loader->isBusy(); });
    // Read before the settling wait, so those 200 ms stay out of the time shown, while the stall
    // meter goes on through them.
    const double shownMs = clock.nsecsElapsed() / 1e6;
    // The paint of the new picture belongs to the figure too.
    QElapsedTimer settle;
    settle.start();
    run_until([&] { return settle.elapsed() > 200; });
    std::printf("%s: shown after %.0f ms; longest event-loop stall %.1f ms\n", what, shownMs,
                stalls.longestMs());
}

void measure_picture_window(TessarineApp &tessarine) {
    QTemporaryDir folder;
    const int width = 16000;
    const int height = 8000;
    if (!write_huge_jpeg(folder.filePath(QStringLiteral("a_huge.jpg")), width, height)) {
        std::printf("picture window: cannot write the 16,000 x 8,000 JPEG\n");
        return;
    }
    QImage small(320, 240, QImage::Format_RGB32);
    small.fill(Qt::darkCyan);
    // Both files must exist before the folder is set below, since the listing starts from there.
    // The calls after it count on the huge one being row 0 and this one row 1.
    small.save(folder.filePath(QStringLiteral("b_small.png")));
    MainWindow &w = *tessarine.WI_MainWindow;
    w.OB_InternalPicshow->setChecked(true);
    w.OB_SRCDIR->setText(folder.path());
    run_until([&] { return !w.OB_FILELIST->isScanning(); });
    show_and_measure(tessarine, {0}, "16,000 x 8,000 JPEG in the picture window");
    show_and_measure(tessarine, {1}, "a small picture replacing it");
    // The same row as the first call, now with the window already open and the file loaded once
    // before.
    show_and_measure(tessarine, {0}, "the JPEG again");
    show_and_measure(tessarine, {1, 0, 1}, "small, JPEG, small at once: the last small one");
    tessarine.WI_Picture->hide();
}

}  // namespace

int main(int argc, char **argv) {
    QElapsedTimer sinceStart;
    sinceStart.start();
    QTemporaryDir config;
    // An empty folder for the settings keeps the user's own out of the figures. This and the
    // platform choice below must precede QApplication, which picks its platform plugin when it is
    // built.
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    ensure_runtime_dir();
    QApplication application(argc, argv);
    load_interface_texts();
    TessarineApp tessarine(worker_of_signals);
    // No box waits for a click at the end of a run.
    tessarine.setEndPresenter([](const QString &, const QString &) { return false; });
    tessarine.startUp();
    MainWindow &w = *tessarine.WI_MainWindow;
    // Lets the events queued by the start run, so that they count in the figure.
    QCoreApplication::processEvents();
    std::printf("start-up to a shown main window: %.1f ms\n", sinceStart.nsecsElapsed() / 1e6);

    QTemporaryDir folder;
    // Empty files are enough for a listing. They are made before the clock starts, so their cost
    // is left out.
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
            // Changes on each call, so the handler is not given the same position twice in a row.
            tessarine.bridge().state().fileNr = i % 1000;
            // Called directly, without the event loop, so the figure is the cost of the handler
            // alone: 100 ms for all rounds would print as 5.00 us.
            tessarine.hooks().WORKER_SIGNAL_hook();
        }
        std::printf("progress signal handled in %.2f us\n", clock.nsecsElapsed() / 1e3 / rounds);
        tessarine.bridge().state().tIsWorking = 0;
    }

    {
        StallMeter stalls;
        // To be read against the worker's signals, one for each file and one at the end: the fewer
        // wake-ups, the more signals were merged.
        int wakeUps = 0;
        QObject::connect(&tessarine.bridge(), &GenerationBridge::workerSignalled,
                         [&] { ++wakeUps; });
        QElapsedTimer clock;
        clock.start();
        tessarine.hooks().GENERATES_hook();
        // The enabled button marks the end of the run, which needs the hook above to have disabled
        // it before returning.
        run_until([&] { return w.OB_GENERATE->isEnabled(); });
        std::printf("run of %d pictures: %.0f ms, %d merged wake-ups, longest stall %.1f ms\n",
                    tessarine.fileList.filesInDir, clock.nsecsElapsed() / 1e6, wakeUps,
                    stalls.longestMs());
    }
    // Comes last because it replaces the listed folder, and the run above needs the 20,000 files.
    measure_picture_window(tessarine);
    tessarine.shutDown();
    return 0;
}
