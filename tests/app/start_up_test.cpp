// SPDX-License-Identifier: GPL-3.0-or-later
// The window program as started from a terminal: its options, its manual
// and a start without a session's runtime directory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdlib>
#include <string>

#include "app/shell/runtime_dir.h"

namespace {

// Starts the built window program as a child process and checks its exit status and output: the
// options, their entries in the manual, and a quiet start and end without a runtime directory.
// Those runs begin with bare_environment(), to which a test adds what it needs, and the simple
// ones go through run_window(), which waits for the program to end. The RuntimeDir tests instead
// call ensure_runtime_dir() in this process, so their fixture has to save and restore the
// environment variables around each test.
struct ProgramRun {
    // Stays -1 when the program times out or crashes, so a check for 0 or 1 fails in those cases
    // too.
    int status = -1;
    QString out;
    QString err;
};

// The environment of a terminal without a desktop session: no display, no
// runtime directory, settings in `config`.
QProcessEnvironment bare_environment(const QString &config) {
    // Starts from the real environment, so that variables such as PATH and HOME survive. LANGUAGE,
    // LC_ALL and LC_MESSAGES go because they would override LANG and make the messages depend on
    // the machine.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR",
                             "LANGUAGE", "LC_ALL", "LC_MESSAGES"}) {
        environment.remove(QLatin1String(name));
    }
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    return environment;
}

ProgramRun run_window(const QStringList &arguments, const QProcessEnvironment &environment) {
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TESSARINE_APP_PROGRAM), arguments);
    ProgramRun run;
    // After a timeout the program is killed and waited for again, so that no running child is left
    // when the QProcess is destroyed. The result then has its initial status and empty output.
    if (!program.waitForFinished(60000)) {
        program.kill();
        program.waitForFinished();
        return run;
    }
    run.status = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    run.out = QString::fromUtf8(program.readAllStandardOutput());
    run.err = QString::fromUtf8(program.readAllStandardError());
    return run;
}

TEST(WindowProgram, VersionAndHelpNeedNoDisplay) {
    QTemporaryDir config;
    const ProgramRun version =
        run_window({QStringLiteral("--version")}, bare_environment(config.path()));
    EXPECT_EQ(version.status, 0) << version.err.toStdString();
    EXPECT_TRUE(version.out.startsWith(QStringLiteral("Tessarine " TESSARINE_VERSION "\n")))
        << version.out.toStdString();
    EXPECT_TRUE(version.out.contains(QStringLiteral("GPL version 3 or later")));
    const ProgramRun help = run_window({QStringLiteral("--help")}, bare_environment(config.path()));
    EXPECT_EQ(help.status, 0) << help.err.toStdString();
    EXPECT_TRUE(help.out.contains(QStringLiteral("--version")));
    EXPECT_TRUE(help.err.isEmpty()) << help.err.toStdString();
}

TEST(WindowProgram, GermanHelpComesFromQtsCatalog) {
    QTemporaryDir config;
    QProcessEnvironment environment = bare_environment(config.path());
    // The bare environment drops LANGUAGE, so this line alone asks for German; LANG stays at
    // C.UTF-8.
    environment.insert(QStringLiteral("LANGUAGE"), QStringLiteral("de"));
    const ProgramRun help = run_window({QStringLiteral("--help")}, environment);
    EXPECT_EQ(help.status, 0);
    // English help is accepted just when Qt's German catalogue is not at this path, so a machine
    // without Qt's translations does not fail the test.
    if (!help.out.contains(QStringLiteral("Optionen"))) {
        EXPECT_FALSE(QFile::exists(QStringLiteral("/usr/share/qt6/translations/qtbase_de.qm")))
            << help.out.toStdString();
    }
}

TEST(WindowProgram, EveryHelpOptionIsInTheManual) {
    QTemporaryDir config;
    QFile page(QStringLiteral(TESSARINE_SOURCE_DIR "/data/man/tessarine.1"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString manual = QString::fromUtf8(page.readAll());
    // Our own options (Qt's, listed by --help-all only, are named as a group).
    const ProgramRun ours = run_window({QStringLiteral("--help")}, bare_environment(config.path()));
    int options = 0;
    for (const QString &line : ours.out.split(QLatin1Char('\n'))) {
        // Option lines are indented by exactly two spaces before the dash; headings and the deeper
        // continuation lines of descriptions do not match.
        if (!line.startsWith(QLatin1String("  -"))) {
            continue;
        }
        // The text up to the first double space holds the spellings. A line such as "  -v,
        // --version  Displays..." gives "-v" and "--version". `option` is a copy because replace()
        // below changes it in place.
        for (QString option :
             line.trimmed().section(QLatin1String("  "), 0, 0).split(QLatin1String(", "))) {
            ++options;
            // The manual sets options in bold with escaped hyphens, so "--version" is looked up as
            // "\fB\-\-version\fR". Plain or italic type would not be found.
            const QString written = QStringLiteral("\\fB") +
                                    option.replace(QLatin1Char('-'), QLatin1String("\\-")) +
                                    QStringLiteral("\\fR");
            EXPECT_TRUE(manual.contains(written)) << written.toStdString();
        }
    }
    // Guards against a loop that matches nothing: if the layout of the help changed, the checks
    // above would be skipped without a failure.
    EXPECT_GE(options, 4) << ours.out.toStdString();
}

TEST(WindowProgram, AnUnknownOptionIsRefused) {
    QTemporaryDir config;
    QProcessEnvironment environment = bare_environment(config.path());
    // With a platform that needs no display, the status 1 comes from the unknown option and not
    // from a missing screen.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const ProgramRun run = run_window({QStringLiteral("--no-such-option")}, environment);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("no-such-option"))) << run.err.toStdString();
}

// Without XDG_RUNTIME_DIR the window starts quietly and quits on SIGTERM.
TEST(WindowProgram, StartsWithoutARuntimeDirectoryQuietly) {
    QTemporaryDir config;
    QTemporaryDir temp;
    QProcessEnvironment environment = bare_environment(config.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Keeps a folder made in place of the runtime directory inside a temporary one that is removed
    // after the test.
    environment.insert(QStringLiteral("TMPDIR"), temp.path());
    environment.insert(QStringLiteral("TESSARINE_DEBUG"), QStringLiteral("1"));
    QProcess program;
    program.setProcessEnvironment(environment);
    // waitForReadyRead() watches the current read channel, which is standard output by default;
    // the loop below waits for text on standard error.
    program.setReadChannel(QProcess::StandardError);
    program.start(QStringLiteral(TESSARINE_APP_PROGRAM), QStringList{});
    QString err;
    // The text is collected because the message may arrive in pieces. The loop also ends when the
    // program exits or is silent for a minute, and the assertion then prints what was received.
    while (!err.contains(QStringLiteral("main window shown")) && program.waitForReadyRead(60000)) {
        err += QString::fromUtf8(program.readAllStandardError());
    }
    ASSERT_TRUE(err.contains(QStringLiteral("main window shown"))) << err.toStdString();
    // Sends SIGTERM. An unhandled one would be reported as a crash, so the normal exit with code 0
    // below shows that the program quit by itself.
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(60000));
    err += QString::fromUtf8(program.readAllStandardError());
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_FALSE(err.contains(QStringLiteral("XDG_RUNTIME_DIR"))) << err.toStdString();
    EXPECT_FALSE(err.contains(QStringLiteral("QStandardPaths"))) << err.toStdString();
}

// ensure_runtime_dir in this process, with TMPDIR and XDG_RUNTIME_DIR
// set for each case and put back afterwards.
class RuntimeDir : public testing::Test {
  protected:
    // The old values are read before they are changed. With TMPDIR pointing at a new folder, the
    // real runtime directory is never touched.
    void SetUp() override {
        saved_ = qgetenv("XDG_RUNTIME_DIR");
        savedTmp_ = qgetenv("TMPDIR");
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", temp_.path().toUtf8());
    }
    void TearDown() override {
        qputenv("XDG_RUNTIME_DIR", saved_);
        // qgetenv() gives an empty array both for an unset variable and for an empty one, so an
        // empty value is put back as unset.
        if (saved_.isEmpty()) {
            qunsetenv("XDG_RUNTIME_DIR");
        }
        qputenv("TMPDIR", savedTmp_);
        if (savedTmp_.isEmpty()) {
            qunsetenv("TMPDIR");
        }
    }
    // The folder ensure_runtime_dir takes: <TMPDIR>/runtime-<user>.
    QString expected() const {
        QDir folder(temp_.path());
        // Searching by pattern avoids working out the user part of the name here. The first match
        // is enough because the folder belongs to this test alone; with no match the result is
        // empty. QDir::System also lists links whose target is gone.
        for (const QString &name :
             folder.entryList({QStringLiteral("runtime-*")}, QDir::AllEntries | QDir::System)) {
            return folder.filePath(name);
        }
        return {};
    }
    QTemporaryDir temp_;

  private:
    QByteArray saved_;
    QByteArray savedTmp_;
};

TEST_F(RuntimeDir, MadePrivateWhenMissing) {
    ensure_runtime_dir();
    const QString made = expected();
    ASSERT_FALSE(made.isEmpty());
    EXPECT_EQ(qEnvironmentVariable("XDG_RUNTIME_DIR"), made);
    struct stat status;
    // lstat() looks at the entry itself, so a link to a private folder would not pass for one.
    ASSERT_EQ(::lstat(made.toUtf8().constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700U);
}

TEST_F(RuntimeDir, AFolderOthersReachOrALinkIsNotTaken) {
    const struct {
        const char *what;
        bool link;
        mode_t mode;
    } cases[] = {{"readable by others", false, 0755}, {"a link to a folder", true, 0700}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir target;
        // The name ensure_runtime_dir will take, found by a first call.
        ensure_runtime_dir();
        const QString path = expected();
        ASSERT_FALSE(path.isEmpty());
        ASSERT_TRUE(QDir(path).removeRecursively());
        qunsetenv("XDG_RUNTIME_DIR");
        if (c.link) {
            // The target is private, mode 0700, so the link itself is the sole reason left for a
            // refusal.
            ASSERT_EQ(::chmod(target.path().toUtf8().constData(), c.mode), 0);
            ASSERT_EQ(::symlink(target.path().toUtf8().constData(), path.toUtf8().constData()), 0);
        } else {
            ASSERT_EQ(::mkdir(path.toUtf8().constData(), c.mode), 0);
            // mkdir() takes the umask away from the mode: with a umask of 077, 0755 would become
            // 0700 and the folder would be acceptable. chmod() sets the exact bits.
            ASSERT_EQ(::chmod(path.toUtf8().constData(), c.mode), 0);
        }
        ensure_runtime_dir();
        EXPECT_TRUE(qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"));
        // Removes a link without following it; on a folder it fails and the next line does the
        // work. In this order the recursive removal never goes through the link into `target`.
        QFile::remove(path);
        QDir(path).removeRecursively();
    }
}

TEST_F(RuntimeDir, ASessionsOwnIsKept) {
    // The path need not exist: a value that is already set is kept as it stands, and no folder is
    // made under TMPDIR.
    qputenv("XDG_RUNTIME_DIR", "/run/user/4242");
    ensure_runtime_dir();
    EXPECT_EQ(qgetenv("XDG_RUNTIME_DIR"), QByteArray("/run/user/4242"));
    EXPECT_TRUE(expected().isEmpty()) << "nothing is made";
}

}  // namespace
