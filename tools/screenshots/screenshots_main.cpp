// SPDX-License-Identifier: GPL-3.0-or-later
// Renders each page of the main window, the progress window and the about
// window to PNG files, or the screen with the main window as it opens there.
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <string_view>

#include "app/shell/runtime_dir.h"
#include "app/shell/tessarine_app.h"
#include "app/texts/app_texts.h"
#include "app/windows/main_window.h"
#include "app/windows/side_windows.h"
#include "file/file_comment.h"

namespace {

void settle(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// A few files so that the directory list shows rows.
void make_sample_folder(const QString &folder) {
    const char *names[] = {"IMG_2.jpg", "IMG_10.jpg", "IMG_1.jpg", "beach.png", "Sunset.webp"};
    const char *comments[] = {"Harbour at dawn", "", "First light", "", "From the pier"};
    for (size_t i = 0; i < std::size(names); ++i) {
        QFile file(QDir(folder).filePath(QLatin1String(names[i])));
        if (file.open(QIODevice::WriteOnly)) {
            file.write(QByteArray(int(1024 * (i + 3)), 'x'));
        }
        file.close();
        write_file_comment(file.fileName().toStdString(), comments[i]);
    }
}

bool saved(bool ok, const QString &path) {
    std::printf("%s %s\n", ok ? "wrote" : "could not write", qPrintable(path));
    return ok;
}

bool save(QWidget *widget, const QString &path) {
    return saved(widget->grab().save(path, "PNG"), path);
}

// The whole screen with the window on it, its frame drawn where the
// platform put it: what a user of that screen sees at the first start.
bool save_screen(QWidget &window, const QString &path) {
    const QScreen *screen = window.screen();
    const qreal ratio = screen->devicePixelRatio();
    QImage desktop(screen->geometry().size() * ratio, QImage::Format_RGB32);
    desktop.setDevicePixelRatio(ratio);
    desktop.fill(QColor(0x3b, 0x4a, 0x5a));
    QPainter painter(&desktop);
    const QPoint origin = screen->geometry().topLeft();
    painter.fillRect(window.frameGeometry().translated(-origin), QColor(0x20, 0x20, 0x20));
    painter.drawPixmap(window.geometry().topLeft() - origin, window.grab());
    painter.end();
    return saved(desktop.save(path, "PNG"), path);
}

// The main window as it opens on the screen the platform gives (see the
// screen files in tests/app/screens/), on its tallest page.
int render_opening(TessarineApp &tessarine, const QString &path) {
    tessarine.startUp();
    MainWindow &w = *tessarine.WI_MainWindow;
    w.pages->setCurrentIndex(w.pages->count() - 1);
    settle(300);
    return save_screen(w, path) ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv) {
    const bool opening = argc == 3 && std::string_view(argv[1]) == "--opening";
    if (argc != 2 && !opening) {
        std::fprintf(stderr,
                     "usage: tessarine_screenshots output-folder\n"
                     "       tessarine_screenshots --opening file.png\n");
        return 2;
    }
    // Defaults only: a configuration folder of our own.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    ensure_runtime_dir();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessarine"));
    QApplication::setOrganizationName(QStringLiteral("Tessarine"));
    load_interface_texts(QStringList{QStringLiteral("en")});
    if (opening) {
        TessarineApp tessarine([](const GallerySettings &, FileList &, GenerationState &) {});
        const int status = render_opening(tessarine, QString::fromLocal8Bit(argv[2]));
        tessarine.shutDown();
        return status;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(output);
    QTemporaryDir sample;
    make_sample_folder(sample.path());

    TessarineApp tessarine([](const GallerySettings &, FileList &, GenerationState &) {});
    tessarine.startUp();
    MainWindow &w = *tessarine.WI_MainWindow;
    // The offscreen screen is small: show every page at its full size.
    w.resize(w.sizeHint());
    // The main page as a user's would read (the pictures of this one are
    // not listed: the folder is not there); then the sample's files.
    w.OB_SRCDIR->setText(QStringLiteral("/home/alex/Pictures/Trip"));
    w.OB_DSTDIR->setText(QStringLiteral("/home/alex/gallery"));
    settle(300);
    bool ok = true;
    const char *names[] = {"main_page", "files_page", "html_page", "output_page"};
    for (int page = 0; page < w.pages->count(); ++page) {
        if (page == 1) {
            w.OB_SRCDIR->setText(sample.path());
            settle(300);
        }
        w.pages->setCurrentIndex(page);
        settle(50);
        ok = save(&w, QStringLiteral("%1/%2.png").arg(output, QLatin1String(names[page]))) && ok;
    }
    ProgressWindow &progress = *tessarine.WI_Conv;
    progress.OB_Progress->setFormat(QStringLiteral("4 / 10"));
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
