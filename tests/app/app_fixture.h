// SPDX-License-Identifier: GPL-3.0-or-later
// A started window with a worker of the test's choice, and helpers to wait on it.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/settings_files/preferences.h"
#include "app/settings_files/state_store.h"
#include "app/shell/tessarine_app.h"
#include "app/windows/main_window.h"
#include "app/windows/side_windows.h"

// Processes events until `done` holds or `milliseconds` pass. The limit is
// generous: it only matters when something hangs, and a sanitizer build on
// a small, busy machine may take seconds for what takes milliseconds here.
inline bool wait_for(const std::function<bool()> &done, int milliseconds = 60000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > milliseconds) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qWait(1);
    }
    return true;
}

// The box of a worker's message that waits for its answer, or nullptr.
inline QMessageBox *waiting_run_message() {
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String("runMessage") && window->isVisible()) {
            return qobject_cast<QMessageBox *>(window);
        }
    }
    return nullptr;
}

// "p<number>.jpg". Built by appending: GCC 12 at -O3 gives a false
// -Wrestrict alarm for a literal inserted before a string ("p" + text).
inline std::string numbered_picture(int number) {
    std::string name(1, 'p');
    name += std::to_string(number) + ".jpg";
    return name;
}

// Creates `count` small files named by `names` (or file1.jpg ...) in `folder`.
inline void make_files(const QString &folder, const std::vector<std::string> &names) {
    for (const std::string &name : names) {
        QFile file(QDir(folder).filePath(QString::fromStdString(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }
}

class WindowTest : public testing::Test {
  protected:
    void SetUp() override {
        // Every test starts from an empty state store and no preferences file.
        open_state_store()->clear();
        QFile::remove(preferences_file_path());
    }
    void TearDown() override {
        if (app) {
            app->shutDown();
        }
    }

    // Starts the window with `worker` (Generate when empty); messages are
    // recorded, together with whether the progress window was open then.
    void start(GenerationBridge::WorkerBody worker = {}) {
        app = std::make_unique<TessarineApp>(std::move(worker));
        app->setErrorPresenter([this](const QString &text) {
            messages.push_back(text.toStdString());
            progressOpenAtMessage.push_back(app->WI_Conv->isVisible());
        });
        app->setQuestionPresenter([this](const QString &text) {
            questions.push_back(text.toStdString());
            return answerYes;
        });
        app->setEndPresenter([this](const QString &text, const QString &offer) {
            runEnds.push_back({text.toStdString(), offer.toStdString()});
            return takeOffer;
        });
        // The worker's boxes during a run are messages too; each is
        // answered with the next of runAnswers (OK when they run out).
        app->setRunMessagePresenter([this](const QString &text) {
            messages.push_back(text.toStdString());
            progressOpenAtMessage.push_back(app->WI_Conv->isVisible());
            const size_t asked = runMessageBoxes++;
            return asked < runAnswers.size() ? runAnswers[asked] : MessageAnswer::Ok;
        });
        app->setRunMessagesPresenter([this](const QString &heading, const QStringList &lines) {
            endLists.push_back({heading, lines});
        });
        app->startUp();
        w = app->WI_MainWindow;
    }

    // Sets the source directory and waits until its listing is in.
    void listDirectory(const QString &folder) {
        w->OB_SRCDIR->setText(folder);
        ASSERT_TRUE(wait_for([&] { return !w->OB_FILELIST->isScanning(); }));
    }

    // Presses "Generate" and waits until the run has been handled.
    void generateAndWait() {
        QTest::mouseClick(w->OB_GENERATE, Qt::LeftButton);
        ASSERT_TRUE(wait_for([&] {
            return w->OB_GENERATE->isEnabled() && !app->WI_Conv->isVisible() &&
                   !app->bridge().isWorking();
        }));
    }

    template <typename T>
    T *gadget(const char *name) {
        return w->findChild<T *>(QLatin1String(name));
    }

    std::unique_ptr<TessarineApp> app;
    MainWindow *w = nullptr;
    std::vector<std::string> messages;
    std::vector<bool> progressOpenAtMessage;
    // Questions asked, answered with answerYes; the end of each run, with
    // the button offered beside "OK", chosen when takeOffer is set.
    std::vector<std::string> questions;
    bool answerYes = false;
    std::vector<std::pair<std::string, std::string>> runEnds;
    bool takeOffer = false;
    // The worker's boxes during runs and how they are answered; the lists
    // shown at the ends of runs (heading and lines).
    size_t runMessageBoxes = 0;
    std::vector<MessageAnswer> runAnswers;
    std::vector<std::pair<QString, QStringList>> endLists;
    QTemporaryDir scratch;
};
