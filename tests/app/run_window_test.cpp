// SPDX-License-Identifier: GPL-3.0-or-later
// The window as `make run` opens it (scripts/run-window.sh): the sample
// album as its source and the sample gallery as its destination, through
// a settings folder of its own, the user's settings left alone.
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "app_fixture.h"

namespace {

const QString kScript = QStringLiteral(TESSARINE_SOURCE_DIR "/scripts/run-window.sh");

// Runs the script with `program` in `folder`; false when it fails.
bool run_script(const QString &program, const QString &folder, const QString &config,
                const QString &source, const QString &destination) {
    QProcess script;
    script.setWorkingDirectory(folder);
    script.start(kScript, {program, config, source, destination});
    return script.waitForFinished(60000) && script.exitStatus() == QProcess::NormalExit &&
           script.exitCode() == 0;
}

using RunWindowTest = WindowTest;

TEST_F(RunWindowTest, TheStoreItWritesGivesTheWindowItsFolders) {
    // Names a store would misread unquoted: a comma (a list), a semicolon
    // (a comment), a quote and a backslash; and a relative source.
    const QString folder =
        scratch.filePath(QStringLiteral("Our \"trip\", 2026; day\\1 \u00e9t\u00e9"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString config = scratch.filePath(QStringLiteral("run-config"));
    const QString truth = QStandardPaths::findExecutable(QStringLiteral("true"));
    ASSERT_FALSE(truth.isEmpty());
    ASSERT_TRUE(run_script(truth, folder, config, QStringLiteral("album"),
                           scratch.filePath(QStringLiteral("gallery"))));
    // The window of this test reads its own store: the one written goes there.
    const QString store = open_state_store()->fileName();
    QFile::remove(store);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(store).path()));
    ASSERT_TRUE(QFile::copy(config + QStringLiteral("/Tessarine/Tessarine.ini"), store));
    start();
    EXPECT_EQ(w->OB_SRCDIR->bytes(), (folder + QStringLiteral("/album")).toStdString());
    EXPECT_EQ(w->OB_DSTDIR->bytes(), scratch.filePath(QStringLiteral("gallery")).toStdString());
}

#ifdef TESSARINE_APP_PROGRAM
TEST(RunWindow, TheWindowKeepsItsSettingsInTheRunFolderOnly) {
    QTemporaryDir scratch;
    const QString home = scratch.filePath(QStringLiteral("home"));
    const QString config = scratch.filePath(QStringLiteral("run-config"));
    ASSERT_TRUE(QDir().mkpath(home + QStringLiteral("/.config")));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("TESSARINE_DEBUG"), QStringLiteral("1"));
    QProcess window;
    window.setProcessEnvironment(environment);
    window.setWorkingDirectory(scratch.path());
    window.setProcessChannelMode(QProcess::MergedChannels);
    window.start(kScript, {QStringLiteral(TESSARINE_APP_PROGRAM), config, QStringLiteral("album"),
                           QStringLiteral("gallery")});
    ASSERT_TRUE(window.waitForStarted());
    // Until the main window is shown, then a quit as from the desktop.
    QByteArray said;
    while (!said.contains("main window shown") && window.waitForReadyRead(60000)) {
        said += window.readAll();
    }
    ASSERT_TRUE(said.contains("main window shown")) << said.toStdString();
    window.terminate();
    ASSERT_TRUE(window.waitForFinished(60000));
    EXPECT_EQ(window.exitCode(), 0);
    // It saved its place at quit, into the run folder's store.
    QSettings store(config + QStringLiteral("/Tessarine/Tessarine.ini"), QSettings::IniFormat);
    EXPECT_TRUE(store.contains(QStringLiteral("windows/MAIN")));
    EXPECT_EQ(store.value(QStringLiteral("1")).toString(),
              scratch.filePath(QStringLiteral("album")));
    // And wrote nothing of its own into the user's settings.
    QDirIterator written(home + QStringLiteral("/.config"), QDir::AllEntries | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (written.hasNext()) {
        ADD_FAILURE() << "written into the user's settings: " << written.next().toStdString();
    }
}
#endif

}  // namespace
