// SPDX-License-Identifier: GPL-3.0-or-later
// Renders each page of the main window, the progress window and the about window to PNG files.
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "app_texts.h"
#include "file/file_comment.h"
#include "main_window.h"
#include "runtime_dir.h"
#include "side_windows.h"
#include "tessarine_app.h"

namespace {

// Starts the application on a throwaway configuration and a sample folder, then photographs its
// windows one after another. Between showing something and grabbing it, settle runs the event loop
// for a moment so that pending layout, painting and timers get their turn. The exit code is 0 when
// every picture was saved, 1 when one failed and 2 for a wrong argument count.
void settle(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// A few files so that the directory list shows rows.
void make_sample_folder(const QString &folder) {
    // The two arrays run in parallel: a name and its comment share an index.
    const char *names[] = {"IMG_2.jpg", "IMG_10.jpg", "IMG_1.jpg", "beach.png", "Sunset.webp"};
    const char *comments[] = {"Harbour at dawn", "", "First light", "", "From the pier"};
    for (size_t i = 0; i < std::size(names); ++i) {
        QFile file(QDir(folder).filePath(QLatin1String(names[i])));
        if (file.open(QIODevice::WriteOnly)) {
            // Each file gets its own size, from 3072 bytes for the first to 7168 for the fifth, so
            // the rows differ.
            file.write(QByteArray(int(1024 * (i + 3)), 'x'));
        }
        file.close();
        write_file_comment(file.fileName().toStdString(), comments[i]);
    }
}

bool save(QWidget *widget, const QString &path) {
    const bool ok = widget->grab().save(path, "PNG");
    std::printf("%s %s\n", ok ? "wrote" : "could not write", qPrintable(path));
    return ok;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tessarine_screenshots output-folder\n");
        return 2;
    }
    // Defaults only: a configuration folder of our own.
    QTemporaryDir config;
    // Has to be set before anything looks up the configuration folder, or the user's own
    // preferences would colour the pictures.
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    ensure_runtime_dir();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessarine"));
    QApplication::setOrganizationName(QStringLiteral("Tessarine"));
    load_interface_texts(QStringList{QStringLiteral("en")});
    const QString output = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(output);
    QTemporaryDir sample;
    make_sample_folder(sample.path());

    // The worker body is empty, so no gallery can be generated from here.
    TessarineApp tessarine([](const GallerySettings &, FileList &, GenerationState &) {});
    tessarine.startUp();
    MainWindow &w = *tessarine.WI_MainWindow;
    // The offscreen screen is small: show every page at its full size.
    w.resize(w.sizeHint());
    w.OB_SRCDIR->setText(sample.path());
    w.OB_DSTDIR->setText(QDir::homePath() + QStringLiteral("/gallery"));
    settle(300);
    bool ok = true;
    // One name per page, in page order; a page added to the window needs an entry here too, since
    // the loop indexes this array by page.
    const char *names[] = {"main_page", "files_page", "html_page", "output_page"};
    for (int page = 0; page < w.pages->count(); ++page) {
        w.pages->setCurrentIndex(page);
        settle(50);
        // save stands before && ok, so a failed picture does not stop the later ones from being
        // tried.
        ok = save(&w, QStringLiteral("%1/%2.png").arg(output, QLatin1String(names[page]))) && ok;
    }
    ProgressWindow &progress = *tessarine.WI_Conv;
    progress.OB_Progress->setFormat(QStringLiteral("4 / 10"));
    // Matches the text: the fourth of ten pictures has fileNr 3, and gauge_value gives 3 / 9 *
    // 100, cut to 33.
    progress.OB_Progress->setValue(33);
    progress.show();
    settle(50);
    ok = save(&progress, output + QStringLiteral("/progress_window.png")) && ok;
    progress.hide();
    tessarine.WI_About->show();
    settle(50);
    ok = save(tessarine.WI_About, output + QStringLiteral("/about_window.png")) && ok;
    tessarine.shutDown();
    return ok ? 0 : 1;
}
