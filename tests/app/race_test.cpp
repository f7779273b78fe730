// SPDX-License-Identifier: GPL-3.0-or-later
// The window and the real worker hurried: Generate, Abort and quit in quick
// succession, and quit while the worker waits on a message box. Every round
// must end without a deadlock and without a worker thread left behind;
// built with ThreadSanitizer (make tsan) it also shows data races.
#include <QDir>
#include <QImage>
#include <QMessageBox>
#include <QTimer>
#include <random>

#include "app_fixture.h"
#include "gallery/run/generate.h"

namespace {

// Worker threads still alive: threads named TESSARINE_<n>. A thread just
// joined may stay listed for a moment; one left behind stays for good.
int worker_threads() {
    int count = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().startsWith("TESSARINE_")) {
            ++count;
        }
    }
    return count;
}

bool no_worker_left() {
    return wait_for([] { return worker_threads() == 0; }, 1000);
}

void make_pictures(const QString &folder, int count) {
    QImage picture(48, 32, QImage::Format_RGB32);
    for (int i = 0; i < count; ++i) {
        picture.fill(QColor::fromHsv((i * 37) % 360, 200, 200));
        ASSERT_TRUE(picture.save(QDir(folder).filePath(QStringLiteral("p%1.jpg").arg(i))));
    }
}

class RaceTest : public WindowTest {};

TEST_F(RaceTest, GenerateAbortAndQuitInQuickSuccession) {
    QTemporaryDir source;
    make_pictures(source.path(), 30);
    std::mt19937 random(1220);
    for (int out = 0; out < 4; ++out) {
        QDir().mkpath(scratch.path() + QStringLiteral("/out%1").arg(out));
    }
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        start();
        listDirectory(source.path());
        w->OB_DSTDIR->setText(scratch.path() + QStringLiteral("/out%1").arg(round % 4));
        QTest::mouseClick(w->OB_GENERATE, Qt::LeftButton);
        QTest::qWait(static_cast<int>(random() % 15));
        if (round % 3 != 0) {
            QTest::mouseClick(app->WI_Conv->OB_ABORT, Qt::LeftButton);
        }
        if (round % 4 == 1) {
            // Generate again at once: refused while the worker still runs.
            QTest::mouseClick(w->OB_GENERATE, Qt::LeftButton);
            QTest::qWait(static_cast<int>(random() % 5));
        }
        if (round % 2 == 0) {
            ASSERT_TRUE(wait_for([&] { return !app->bridge().isWorking(); }));
        }
        app->shutDown();  // quit, running or not
        EXPECT_FALSE(app->bridge().isWorking());
        app.reset();
        EXPECT_TRUE(no_worker_left());
        for (const std::string &message : messages) {
            ADD_FAILURE() << "round " << round << ": " << message;
        }
        messages.clear();
    }
}

// The worker waits on a real message box ("Cannot write desantion file!",
// the picture folder being a file) when quit comes: the event loops end,
// the worker is released and joined.
TEST_F(RaceTest, QuitWhileAMessageBoxIsPendingEndsTheWorker) {
    QTemporaryDir source;
    make_pictures(source.path(), 3);
    start();
    app->setRunMessagePresenter({});
    listDirectory(source.path());
    const QString out = scratch.path() + QStringLiteral("/out");
    QDir().mkpath(out);
    QFile blocker(out + QStringLiteral("/pic"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    w->OB_DSTDIR->setText(out);
    QObject::connect(
        app.get(), &TessarineApp::quitRequested, qApp, [] { QCoreApplication::exit(0); },
        Qt::QueuedConnection);
    bool boxSeen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!boxSeen && waiting_run_message() != nullptr) {
            boxSeen = true;
            emit app->quitRequested();  // as Ctrl+Q or SIGTERM would
        }
    });
    poll.start(5);
    QTimer::singleShot(30000, [] { QCoreApplication::exit(1); });
    QTimer::singleShot(0, [&] { QTest::mouseClick(w->OB_GENERATE, Qt::LeftButton); });
    const int status = QApplication::exec();
    poll.stop();
    EXPECT_EQ(status, 0) << "the event loop did not end within 30 s";
    EXPECT_TRUE(boxSeen);
    app->shutDown();
    EXPECT_FALSE(app->bridge().isWorking());
    app.reset();
    EXPECT_TRUE(no_worker_left());
}

}  // namespace
