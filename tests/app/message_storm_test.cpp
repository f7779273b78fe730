// SPDX-License-Identifier: GPL-3.0-or-later
// The worker's messages during a run: one box with "Abort" and "Don't show
// again", repeats counted, the rest listed at the end, and a quit or an
// abort that a waiting box never holds up.
#include <QImage>
#include <QPushButton>
#include <QTimer>
#include <set>

#include "app/hooks/hooks.h"
#include "app/run_bridge/run_messages.h"
#include "app_fixture.h"

namespace {

WorkerMessage message_about(const char *file) {
    return {"Cannot write desantion file!", file, "Not a directory"};
}

TEST(RunMessages, RepeatsAreCountedAndAStoppedLogKeepsTheRest) {
    RunMessages log;
    struct Step {
        const char *file;
        bool stopBefore;
        MessageFate fate;
    };
    const Step steps[] = {
        {"pic/a.jpg", false, MessageFate::Show},    {"pic/a.jpg", false, MessageFate::Counted},
        {"pic/a.jpg", false, MessageFate::Counted}, {"pic/b.jpg", false, MessageFate::Show},
        {"pic/a.jpg", false, MessageFate::Show},    {"pic/c.jpg", true, MessageFate::Kept},
        {"pic/c.jpg", false, MessageFate::Counted}, {"pic/d.jpg", false, MessageFate::Kept},
    };
    for (const Step &step : steps) {
        if (step.stopBefore) {
            log.stopShowing();
        }
        EXPECT_EQ(log.take(message_about(step.file)), step.fate) << step.file;
    }
    EXPECT_EQ(log.total(), 8);
    EXPECT_TRUE(log.anyUnshown());
    ASSERT_EQ(log.entries().size(), 5u);
    EXPECT_EQ(log.entries()[0].times, 3);
    EXPECT_EQ(log.entries()[3].file, "pic/c.jpg");
    EXPECT_EQ(log.entries()[3].times, 2);
    EXPECT_FALSE(log.entries()[3].shown);
    EXPECT_STREQ(log.entries()[1].message().text, "Cannot write desantion file!");

    // A message that differs only in its reason is another message.
    log.clear();
    EXPECT_EQ(log.take(message_about("x")), MessageFate::Show);
    EXPECT_EQ(log.take({"Cannot write desantion file!", "x", "Permission denied"}),
              MessageFate::Show);
    EXPECT_FALSE(log.anyUnshown()) << "every message had its box";
}

// A worker that sends the messages of `files` in order, then ends.
GenerationBridge::WorkerBody sending(std::vector<std::string> files) {
    return [files](const GallerySettings &, FileList &, GenerationState &state) {
        state.tIsWorking = 1;
        for (const std::string &file : files) {
            state.showMessage(message_about(file.c_str()));
        }
        state.tIsWorking = 0;
        state.onProgress();
    };
}

// Every box answered OK: a repeat of the message before gets no box, and
// the end lists the run's messages with the repeats counted.
TEST_F(WindowTest, ARepeatedMessageIsCountedNotShownAgain) {
    start(sending({"pic/a.jpg", "pic/a.jpg", "pic/a.jpg", "pic/b.jpg", "pic/a.jpg"}));
    w->OB_DSTDIR->setText(scratch.path());
    generateAndWait();
    EXPECT_EQ(runMessageBoxes, 3u);
    EXPECT_EQ(messages[0], "Cannot write desantion file!\npic/a.jpg: Not a directory");
    ASSERT_EQ(endLists.size(), 1u);
    EXPECT_EQ(endLists[0].first, "Messages of this run: 5");
    const QStringList expected = {
        "Cannot write desantion file! pic/a.jpg: Not a directory (3 times)",
        "Cannot write desantion file! pic/b.jpg: Not a directory",
        "Cannot write desantion file! pic/a.jpg: Not a directory",
    };
    EXPECT_EQ(endLists[0].second, expected);
    EXPECT_EQ(runEnds.size(), 1u) << "the run's end is still told";

    // Every message with a box of its own: no list at the end.
    app->shutDown();
    start(sending({"pic/a.jpg", "pic/b.jpg"}));
    endLists.clear();
    runMessageBoxes = 0;
    w->OB_DSTDIR->setText(scratch.path());
    generateAndWait();
    EXPECT_EQ(runMessageBoxes, 2u);
    EXPECT_TRUE(endLists.empty());
}

// The storm: a picture folder that is a plain file refuses every picture
// and every picture page of 500 pictures.
class MessageStormTest : public WindowTest {
  protected:
    static constexpr int kPictures = 500;

    void startStorm() {
        start();
        QImage picture(8, 6, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        for (int i = 1; i <= kPictures; ++i) {
            ASSERT_TRUE(picture.save(
                QDir(source.path()).filePath(QString::fromStdString(numbered_picture(i)))));
        }
        listDirectory(source.path());
        ASSERT_EQ(w->OB_FILELIST->selectedCount(), kPictures);
        out = scratch.path() + "/gallery";
        QDir().mkpath(out);
        make_files(out, {"pic"});
        w->OB_DSTDIR->setText(out);
    }

    QTemporaryDir source;
    QString out;
};

TEST_F(MessageStormTest, DontShowAgainGivesOneBoxAndAnEndListNamingEveryFile) {
    startStorm();
    runAnswers = {MessageAnswer::DontShowAgain};
    generateAndWait();
    EXPECT_EQ(runMessageBoxes, 1u);
    EXPECT_EQ(messages[0], "Cannot write desantion file!\npic/p1.jpg: Not a directory");
    ASSERT_EQ(endLists.size(), 1u);
    const QStringList &lines = endLists[0].second;
    // Each picture's copy and its page.
    EXPECT_EQ(endLists[0].first, "Messages of this run: 1000");
    ASSERT_EQ(lines.size(), 2 * kPictures);
    std::set<QString> named;
    for (const QString &line : lines) {
        ASSERT_TRUE(line.startsWith("Cannot write desantion file! pic/p")) << line.toStdString();
        named.insert(line.section(' ', 4, 4).section('.', 0, 0));
    }
    EXPECT_EQ(named.size(), static_cast<size_t>(kPictures));
    EXPECT_EQ(named.count("pic/p500"), 1u);
    ASSERT_EQ(runEnds.size(), 1u);
    // None of them has its files: none counts as written.
    EXPECT_EQ(runEnds[0].first, "Gallery written: 0 pictures");
    EXPECT_TRUE(QFile::exists(out + "/index.html"));
}

TEST_F(MessageStormTest, AbortFromTheBoxEndsTheRunAsTheAbortButtonDoes) {
    startStorm();
    runAnswers = {MessageAnswer::Abort};
    generateAndWait();
    EXPECT_EQ(runMessageBoxes, 1u) << "a stopping run shows no further box";
    EXPECT_EQ(app->bridge().state().tQuit.load(), 1);
    EXPECT_LT(app->bridge().state().fileNr.load(), kPictures);
    ASSERT_EQ(runEnds.size(), 1u);
    EXPECT_EQ(runEnds[0].first.rfind("Stopped: ", 0), 0u) << runEnds[0].first;
    // The index page was closed as after any abort.
    QFile index(out + "/index.html");
    ASSERT_TRUE(index.open(QIODevice::ReadOnly));
    EXPECT_TRUE(index.readAll().contains("</html>"));
}

// The real box: "OK", "Abort" and "Don't show again" under the specified
// title and text, and no modal window while it waits, so the other
// windows stay usable. Each button gives its answer.
TEST_F(WindowTest, TheRunMessageBoxOffersAbortAndDontShowAgainWithoutBlocking) {
    start();
    const struct {
        const char *button;
        MessageAnswer answer;
    } cases[] = {{"OK", MessageAnswer::Ok},
                 {"Abort", MessageAnswer::Abort},
                 {"Don't show again", MessageAnswer::DontShowAgain}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button);
        QStringList buttons;
        QString title, text;
        bool modal = true;
        QTimer::singleShot(0, [&] {
            ASSERT_TRUE(wait_for([] { return waiting_run_message() != nullptr; }));
            QMessageBox *box = waiting_run_message();
            title = box->windowTitle();
            text = box->text();
            modal = QApplication::activeModalWidget() != nullptr;
            for (QAbstractButton *button : box->buttons()) {
                buttons.push_back(button->text());
                if (button->text() == QLatin1String(c.button)) {
                    QTimer::singleShot(0, button, &QAbstractButton::click);
                }
            }
        });
        app->setRunMessagePresenter({});
        EXPECT_EQ(app->AskDuringRun("Cannot find source file!\nsrc/x.jpg: gone"), c.answer);
        EXPECT_EQ(title, "Tessarine Info");
        EXPECT_EQ(text, "Cannot find source file!\nsrc/x.jpg: gone");
        EXPECT_EQ(buttons.size(), 3);
        EXPECT_TRUE(buttons.contains("OK") && buttons.contains("Abort") &&
                    buttons.contains("Don't show again"))
            << buttons.join(", ").toStdString();
        EXPECT_FALSE(modal) << "a modal box keeps the close gadget and Abort from the user";
        EXPECT_EQ(waiting_run_message(), nullptr);
    }
}

// A worker that sends one message and then works on for `pictures` steps
// of 20 ms, obeying tQuit.
GenerationBridge::WorkerBody message_then_work(int pictures, std::atomic<int> &done) {
    return [pictures, &done](const GallerySettings &, FileList &, GenerationState &state) {
        state.tIsWorking = 1;
        state.showMessage(message_about("pic/first.jpg"));
        while (done < pictures && state.tQuit != 1) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ++done;
            state.onProgress();
        }
        state.tIsWorking = 0;
        state.onProgress();
    };
}

// Closing the main window, and "Abort" in the progress window, while the
// real box waits: the box goes, the run stops, and closing quits.
TEST_F(WindowTest, CloseOrAbortWhileTheBoxWaitsStopsTheRun) {
    for (const bool closeMain : {true, false}) {
        SCOPED_TRACE(closeMain ? "close gadget" : "Abort");
        std::atomic<int> done{0};
        start(message_then_work(1000, done));
        app->setRunMessagePresenter({});
        bool quitAsked = false;
        QObject::connect(app.get(), &TessarineApp::quitRequested, [&] { quitAsked = true; });
        w->OB_DSTDIR->setText(scratch.path());
        // The box waits in an event loop of its own: act from a timer there.
        bool boxSeen = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (boxSeen || waiting_run_message() == nullptr) {
                return;
            }
            boxSeen = true;
            if (closeMain) {
                w->close();
            } else {
                QTest::mouseClick(app->WI_Conv->OB_ABORT, Qt::LeftButton);
            }
        });
        poll.start(5);
        app->hooks().GENERATES_hook();
        ASSERT_TRUE(wait_for([&] { return boxSeen && waiting_run_message() == nullptr; }));
        poll.stop();
        EXPECT_EQ(quitAsked, closeMain);
        app->shutDown();  // what follows the quit request; after Abort, the quit
        EXPECT_FALSE(app->bridge().isWorking());
        EXPECT_LT(done.load(), 1000);
        app.reset();
    }
}

}  // namespace
