// SPDX-License-Identifier: GPL-3.0-or-later
// Generate, progress, abort, quit and the worker's messages, seen from the window.
#include <pthread.h>

#include <QImage>
#include <QMessageBox>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <thread>

#include "app/hooks/hooks.h"
#include "app/run_bridge/progress_display.h"
#include "app_fixture.h"
#include "gallery/interface_texts.h"

namespace {

using namespace std::chrono_literals;

// The gauge takes a file number counted from 0, while the text counts from 1. The expected values
// fit fileNr * 100 / (files - 1), rounded down: 3 of 10 gives 300 / 9 = 33, and the last file
// gives 100. A single file would make the divisor zero, and its expected value is 100.
TEST(ProgressDisplay, GaugeValueAndText) {
    struct Case {
        int fileNr, files, value;
        const char *text;
    };
    const Case cases[] = {
        {0, 10, 0, "1 / 10"},      {3, 10, 33, "4 / 10"}, {9, 10, 100, "10 / 10"},
        {29, 101, 29, "30 / 101"}, {0, 1, 100, "1 / 1"},  {1, 3, 50, "2 / 3"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(gauge_value(c.fileNr, c.files), c.value) << c.fileNr << " of " << c.files;
        EXPECT_EQ(gauge_text(c.fileNr, c.files), QLatin1String(c.text));
    }
}

// A worker of `pictures` steps that reports progress like Generate does and
// obeys tQuit between pictures; each picture takes `step`.
struct FakeWorker {
    std::chrono::milliseconds step{0};
    // Atomic because the test polls it from the window's thread while the worker counts. body()
    // never resets it, so it adds up over several runs.
    std::atomic<int> picturesDone{0};
    std::atomic<bool> sawQuit{false};
    // A plain string, written by the worker as it starts; read it only once the run has ended.
    std::string threadName;

    GenerationBridge::WorkerBody body() {
        // The lambda keeps a pointer to this object, so the FakeWorker must outlive every run that
        // it serves.
        return [this](const GallerySettings &, FileList &list, GenerationState &state) {
            char name[32] = {};
            pthread_getname_np(pthread_self(), name, sizeof name);
            threadName = name;
            state.tIsWorking = 1;
            state.fileNr = 0;
            // tQuit is looked at only between pictures, so a stop takes effect after at most one
            // more step.
            while (state.fileNr < list.filesInDir && state.tQuit != 1) {
                std::this_thread::sleep_for(step);
                ++picturesDone;
                // The signal goes out before fileNr advances, so the first finished picture is
                // reported as number 0, which the gauge shows as "1 / 10".
                state.onProgress();
                ++state.fileNr;
            }
            // Stored before tIsWorking drops, so a test that has seen the run end reads the final
            // value.
            sawQuit = state.tQuit == 1;
            state.tIsWorking = 0;
            // The last signal follows the cleared tIsWorking, so whoever handles it finds the run
            // over. No further signal would come to correct a wake-up that still saw it working.
            state.onProgress();
        };
    }
};

class GenerationTest : public WindowTest {
  protected:
    void startWithPictures(FakeWorker &worker, int pictures) {
        // start() comes first because the calls below need the window, and it must be given the
        // worker's body before a run can use it.
        start(worker.body());
        std::vector<std::string> names;
        for (int i = 1; i <= pictures; ++i) {
            names.push_back(numbered_picture(i));
        }
        make_files(scratch.path(), names);
        listDirectory(scratch.path());
        w->OB_DSTDIR->setText(scratch.path() + "/out");
    }
};

TEST_F(GenerationTest, GenerateShowsProgressThenReturnsToIdle) {
    FakeWorker worker;
    // Ten steps of 5 ms make the run last some 50 ms, long enough for the window to show values
    // between the start and the end.
    worker.step = 5ms;
    startWithPictures(worker, 10);
    QTest::mouseClick(w->OB_GENERATE, Qt::LeftButton);
    EXPECT_TRUE(app->WI_Conv->isVisible());
    EXPECT_FALSE(w->OB_GENERATE->isEnabled());
    QProgressBar *gauge = app->WI_Conv->OB_Progress;
    // The first picture leaves the gauge at 0; the second of ten gives 100 / 9 = 11, the earliest
    // value this wait can see.
    ASSERT_TRUE(wait_for([&] { return gauge->value() > 0; }));
    EXPECT_TRUE(gauge->format().endsWith(" / 10")) << gauge->format().toStdString();
    ASSERT_TRUE(wait_for([&] { return w->OB_GENERATE->isEnabled(); }));
    EXPECT_FALSE(app->WI_Conv->isVisible());
    EXPECT_EQ(worker.picturesDone, 10);
    EXPECT_EQ(worker.threadName, "TESSARINE_1");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(app->fileList.filesInDir, 10);

    // The next run resets the gauge and starts afresh.
    generateAndWait();
    // The count carries on from the first run: 10 + 10.
    EXPECT_EQ(worker.picturesDone, 20);
}

TEST_F(GenerationTest, SignalsSentBeforeTheWindowWakesMergeIntoOne) {
    FakeWorker worker;
    startWithPictures(worker, 1000);
    int wakeUps = 0;
    QObject::connect(&app->bridge(), &GenerationBridge::workerSignalled, [&] { ++wakeUps; });
    // The hook is called directly, since a helper that waits would handle events and let the
    // window wake during the run.
    app->hooks().GENERATES_hook();
    // The window's thread handles nothing while the worker sends 1001 signals.
    while (app->bridge().isWorking()) {
        std::this_thread::sleep_for(5ms);
    }
    // The worker clears tIsWorking before its last onProgress(), so the loop may end a moment
    // before that signal. The pause lets it go out while no events are handled; otherwise it could
    // count as a second wake-up.
    std::this_thread::sleep_for(20ms);
    ASSERT_TRUE(wait_for([&] { return w->OB_GENERATE->isEnabled(); }));
    EXPECT_EQ(wakeUps, 1);
    EXPECT_EQ(worker.picturesDone, 1000);
    EXPECT_FALSE(app->WI_Conv->isVisible());
}

TEST_F(GenerationTest, ASecondGenerateWhileWorkingIsRefused) {
    FakeWorker worker;
    // Five steps of 20 ms keep the first run busy for about 100 ms, so the second call falls
    // inside it. Had that call started another run, picturesDone would pass 5.
    worker.step = 20ms;
    startWithPictures(worker, 5);
    app->hooks().GENERATES_hook();
    app->hooks().GENERATES_hook();  // e.g. a key shortcut while the button is disabled
    ASSERT_TRUE(wait_for([&] { return w->OB_GENERATE->isEnabled(); }));
    EXPECT_EQ(worker.picturesDone, 5);
}

TEST_F(GenerationTest, PressAndReleaseOfAbortStopTheRun) {
    FakeWorker worker;
    worker.step = 30ms;
    startWithPictures(worker, 50);
    int aborts = 0;
    QObject::connect(app->WI_Conv->OB_ABORT, &QPushButton::pressed, [&] { ++aborts; });
    QObject::connect(app->WI_Conv->OB_ABORT, &QPushButton::released, [&] { ++aborts; });
    QTest::mouseClick(w->OB_GENERATE, Qt::LeftButton);
    // Waiting for two pictures makes sure the abort meets a run in progress, with most of its 50
    // steps still ahead.
    ASSERT_TRUE(wait_for([&] { return worker.picturesDone >= 2; }));
    QTest::mouseClick(app->WI_Conv->OB_ABORT, Qt::LeftButton);  // press + release
    QTest::mouseClick(app->WI_Conv->OB_ABORT, Qt::LeftButton);  // twice: same as once
    // Two clicks, each with one press and one release.
    EXPECT_EQ(aborts, 4);
    ASSERT_TRUE(wait_for([&] { return w->OB_GENERATE->isEnabled(); }));
    EXPECT_TRUE(worker.sawQuit);
    EXPECT_LT(worker.picturesDone, 50);
    EXPECT_FALSE(app->WI_Conv->isVisible());
    EXPECT_TRUE(messages.empty());
    ASSERT_EQ(runEnds.size(), 1u);
    // At least two pictures were done by now, so the 0 comes neither from picturesDone nor from
    // fileNr, the two numbers that the fake worker advances.
    EXPECT_EQ(runEnds[0].first, "Stopped: 0 of 50 pictures");
    EXPECT_EQ(runEnds[0].second, "") << "a stopped run offers no gallery";
}

TEST_F(GenerationTest, QuitDuringARunWaitsForTheWorker) {
    FakeWorker worker;
    worker.step = 150ms;
    startWithPictures(worker, 100);
    QTest::mouseClick(w->OB_GENERATE, Qt::LeftButton);
    ASSERT_TRUE(wait_for([&] { return worker.picturesDone >= 1; }));
    // shutDown() must return only after the worker has ended, because the worker still uses the
    // local FakeWorker. Left alone, the run would take 100 * 150 ms = 15 s.
    app->shutDown();
    EXPECT_FALSE(app->bridge().isWorking());
    EXPECT_TRUE(worker.sawQuit);
    EXPECT_LT(worker.picturesDone, 100);
    EXPECT_TRUE(messages.empty());
    // The window is gone after shutDown(), so w must not be used from here on.
    EXPECT_EQ(app->WI_MainWindow, nullptr);
}

TEST_F(GenerationTest, AWorkerMessageIsShownByTheWindowWhileTheWorkerWaits) {
    std::atomic<bool> workerWentOn{false};
    std::atomic<bool> presenterSawWaitingWorker{false};
    const std::thread::id windowThread = std::this_thread::get_id();
    std::thread::id shownOn;
    // The body and the presenter capture locals by reference, so the run has to end within this
    // test; generateAndWait() sees to that.
    start([&](const GallerySettings &, FileList &, GenerationState &state) {
        state.tIsWorking = 1;
        state.showMessage({"Cannot find source file!", "src/x.jpg", "No such file or directory"});
        workerWentOn = true;
        state.tIsWorking = 0;
        state.onProgress();
    });
    app->bridge().setMessagePresenter([&](const WorkerMessage &message) {
        shownOn = std::this_thread::get_id();
        // Gives the worker 100 ms in which to go on wrongly. Without the pause, workerWentOn could
        // still be false merely because the worker had not been scheduled yet.
        QTest::qWait(100);
        presenterSawWaitingWorker = !workerWentOn;
        messages.push_back(GenerationBridge::boxText(message).toStdString());
        return MessageAnswer::Ok;
    });
    w->OB_DSTDIR->setText(scratch.path());
    generateAndWait();
    EXPECT_EQ(shownOn, windowThread);
    EXPECT_TRUE(presenterSawWaitingWorker);
    EXPECT_TRUE(workerWentOn);
    ASSERT_EQ(messages.size(), 1u);
    // boxText() puts the first field on its own line, then joins the file and the reason with a
    // colon.
    EXPECT_EQ(messages[0], "Cannot find source file!\nsrc/x.jpg: No such file or directory");
}

TEST_F(GenerationTest, QuitReleasesAWorkerWaitingForAMessageBox) {
    std::atomic<bool> released{false};
    start([&](const GallerySettings &, FileList &, GenerationState &state) {
        state.tIsWorking = 1;
        state.showMessage({"Cannot write desantion file!", "pic/x.jpg", "No space left on device"});
        released = true;
        state.tIsWorking = 0;
        state.onProgress();
    });
    // Any box shown from here on fails the test: the worker has to be released without an answer
    // from the user.
    app->bridge().setMessagePresenter([](const WorkerMessage &) {
        ADD_FAILURE() << "no box during quit";
        return MessageAnswer::Ok;
    });
    app->hooks().GENERATES_hook();
    std::this_thread::sleep_for(50ms);  // the worker now waits; no event handled
    // The worker waits for the window's thread, and shutDown() waits for the worker. Unless the
    // pending message is released first, the two wait for each other and the test hangs.
    app->shutDown();
    EXPECT_TRUE(released);
}

TEST_F(GenerationTest, AMissingDestinationShowsItsMessageOnceAfterTheProgressWindow) {
    start();  // the real Generate
    make_files(scratch.path(), {"a.jpg"});
    listDirectory(scratch.path());
    w->OB_DSTDIR->setText(QString());
    generateAndWait();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "There is no name in destination directory!");
    // progressOpenAtMessage holds one entry for each message, so index 0 belongs to the message
    // checked above.
    EXPECT_FALSE(progressOpenAtMessage[0]);
    EXPECT_EQ(app->bridge().state().errorString.load(), nullptr);
    // Handles events a little longer, so that a repeated message would have time to show up.
    QTest::qWait(50);
    EXPECT_EQ(messages.size(), 1u);
}

// The real worker's message for a thumbnail it cannot write: the
// specified text, then the file and the reason on a line of their own.
TEST_F(GenerationTest, AnUnwrittenThumbnailIsShownWithItsFileAndReason) {
    start();
    QTemporaryDir source;
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(QDir(source.path()).filePath("red.png")));
    listDirectory(source.path());
    const QString out = scratch.path() + "/gallery";
    QDir().mkpath(out);
    make_files(out, {"prev"});  // a file where the thumbnail folder goes
    w->OB_DSTDIR->setText(out);
    generateAndWait();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Cannot write desantion file!\nprev/red.png: Not a directory");
    EXPECT_EQ(app->bridge().state().counts.unwrittenOutputs, 1);
    // The unwritten thumbnail does not end the run: the full picture is still written.
    EXPECT_TRUE(QFile::exists(out + "/pic/red.png"));
}

// The message the run ends on, shown when the worker has ended, names
// the file too.
TEST_F(GenerationTest, TheEndingMessageNamesThePageThatCannotBeCreated) {
    start();
    QTemporaryDir source;
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(QDir(source.path()).filePath("blue.png")));
    listDirectory(source.path());
    const QString out = scratch.path() + "/gallery";
    // A directory takes the page's name, so opening it for writing fails. The folder inside keeps
    // it from being removed as an empty one.
    QDir().mkpath(out + "/index.html/in the way");
    w->OB_DSTDIR->setText(out);
    generateAndWait();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Cannot create file!\nindex.html: Is a directory");
}

// A destination that does not exist is offered to be made; declined, the
// run fails as it did before the question.
TEST_F(WindowTest, AMissingDestinationIsMadeWhenTheUserSaysYes) {
    std::vector<QString> viewed;
    // Each pass starts a window of its own; the "no" pass must leave the disk as it was.
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes);
        start();
        // Records the path instead of launching a browser.
        app->openWithDefaultViewer = [&](const std::string &path) {
            viewed.push_back(QString::fromStdString(path));
        };
        answerYes = yes;
        takeOffer = true;
        QTemporaryDir source;
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        ASSERT_TRUE(picture.save(QDir(source.path()).filePath("blue.png")));
        listDirectory(source.path());
        // Several levels are missing in both paths, so "yes" has to make the parents too, and "no"
        // must not leave even "left" behind.
        const QString out = scratch.path() + (yes ? "/made/two/deep" : "/left/out");
        w->OB_DSTDIR->setText(out);
        generateAndWait();
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_EQ(questions[0], ("Create the folder " + out + "?").toStdString());
        if (yes) {
            // The streamed text is evaluated only when the check fails, so front() is never called
            // on an empty list.
            EXPECT_TRUE(messages.empty()) << messages.front();
            EXPECT_TRUE(QFile::exists(out + "/index.html"));
            ASSERT_EQ(runEnds.size(), 1u);
            EXPECT_EQ(runEnds[0].first, "Gallery written: 1 pictures");
            EXPECT_EQ(runEnds[0].second, "Open in browser");
            ASSERT_EQ(viewed.size(), 1u) << "the offer opens the first index page";
            // canonicalFilePath() is empty for a missing file, and two empty paths would match;
            // the exists() check above rules that out.
            EXPECT_EQ(QFileInfo(viewed[0]).canonicalFilePath(),
                      QFileInfo(out + "/index.html").canonicalFilePath());
        } else {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].rfind("Cannot create file!\n", 0), 0u) << messages[0];
            EXPECT_FALSE(QFileInfo::exists(scratch.path() + "/left"));
            EXPECT_TRUE(runEnds.empty());
        }
        // The recording lists belong to the fixture and outlive the application, so they are
        // cleared by hand. Otherwise the size checks of the second pass would count the first pass
        // too.
        app->shutDown();
        app.reset();
        questions.clear();
        messages.clear();
        runEnds.clear();
        viewed.clear();
    }
}

// A folder that already exists is used without a question.
TEST_F(WindowTest, AnExistingDestinationIsNotAskedFor) {
    start();
    make_files(scratch.path(), {"notes.txt"});
    listDirectory(scratch.path());
    QDir().mkpath(scratch.path() + "/out");
    w->OB_DSTDIR->setText(scratch.path() + "/out");
    generateAndWait();
    EXPECT_TRUE(questions.empty());
    ASSERT_EQ(runEnds.size(), 1u);
    // The only file is no picture, yet the run still ends as a written gallery, with a count of 0.
    EXPECT_EQ(runEnds[0].first, "Gallery written: 0 pictures");
}

// A source that is not there fails the run before any folder is offered
// or made, even with "Yes" ready for the question.
TEST_F(WindowTest, AMissingSourceLeavesNoNewDestination) {
    start();
    answerYes = true;
    const QString source = scratch.path() + "/gone";
    const QString out = scratch.path() + "/new/out";
    w->OB_SRCDIR->setText(source);
    w->OB_DSTDIR->setText(out);
    generateAndWait();
    EXPECT_TRUE(questions.empty()) << questions.front();
    EXPECT_FALSE(QFileInfo::exists(scratch.path() + "/new"));
    ASSERT_EQ(messages.size(), 1u);
    // rfind() with position 0 tests for a prefix, which leaves the system's reason at the end
    // open.
    EXPECT_EQ(messages[0].rfind("Could not lock the directory!\n" + source.toStdString(), 0), 0u)
        << messages[0];
}

TEST_F(WindowTest, TheMessageBoxShowsTheTextVerbatim) {
    start();
    QString title, text;
    int buttons = 0;
    // Queued before Error() is called, because the modal box blocks there in its own event loop.
    // The timer fires inside that loop, reads the box and clicks its button, which lets Error()
    // return.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        buttons = static_cast<int>(box->buttons().size());
        box->buttons().first()->click();
    });
    app->setErrorPresenter({});
    // The text holds printf marks and HTML tags, so formatting it or changing it on the way would
    // show in the comparison.
    app->Error("100% done: %s %d <b>x</b>");
    EXPECT_EQ(title, "Tessarine Info");
    EXPECT_EQ(text, "100% done: %s %d <b>x</b>");
    EXPECT_EQ(buttons, 1);
}

// Pictures drawn at test time, turned into a gallery from the window.
TEST_F(WindowTest, GeneratesAGalleryFromTheWindow) {
    start();
    QTemporaryDir source;
    const char *names[] = {"red.png", "green pic.png", "blue.jpg"};
    const QColor colors[] = {Qt::red, Qt::green, Qt::blue};
    for (int i = 0; i < 3; ++i) {
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(colors[i]);
        ASSERT_TRUE(picture.save(QDir(source.path()).filePath(names[i])));
    }
    make_files(source.path(), {"notes.txt"});
    listDirectory(source.path());
    // The list selects the text file as well: three pictures and notes.txt.
    ASSERT_EQ(w->OB_FILELIST->selectedCount(), 4);
    const QString out = scratch.path() + "/gallery";
    QDir().mkpath(out);
    w->OB_DSTDIR->setText(out);
    w->OB_TITLE->setText("Window test");
    w->OB_PREVIEWWIDTH->setText("32");
    w->OB_PREVIEWHEIGHT->setText("24");
    w->OB_JPEG->setChecked(false);
    w->OB_SCALE->setCurrentIndex(1);
    generateAndWait();
    EXPECT_TRUE(messages.empty()) << messages.front();

    QFile index(out + "/index.html");
    ASSERT_TRUE(index.open(QIODevice::ReadOnly));
    const QByteArray html = index.readAll();
    EXPECT_TRUE(html.contains("Window test"));
    // The space in "green pic.png" becomes a 0 in the names of the written files.
    for (const char *name : {"red.png", "green0pic.png", "blue.jpg"}) {
        EXPECT_TRUE(html.contains(name)) << name;
        const QImage thumb(out + "/prev/" + name);
        // 32 x 24 has the 4:3 shape of the 64 x 48 source, so the thumbnail fills its box whether
        // or not the aspect is kept.
        EXPECT_EQ(thumb.size(), QSize(32, 24)) << name;
        const QImage picture(out + "/pic/" + name);
        // No size for the full picture is set in this test, so 50 x 50 rests on the window's
        // initial values; it does not keep the 4:3 shape.
        EXPECT_EQ(picture.size(), QSize(50, 50)) << name;
        EXPECT_TRUE(QFile::exists(out + "/pic/" + name + ".html")) << name;
    }
    EXPECT_FALSE(QFile::exists(out + "/prev/notes.txt"));
}

}  // namespace
