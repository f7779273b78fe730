// SPDX-License-Identifier: GPL-3.0-or-later
// The album list filled from a gallery file, and generations from its albums.
#include <QImage>
#include <QTest>

#include "app_fixture.h"

namespace {

// Each test builds its own gallery: writeGallery() saves the pictures, writes the file that names
// them and returns its path, which the test puts into the window. The folders are members so that
// they outlive the runs reading from them.
class GallerySourceWindowTest : public WindowTest {
  protected:
    QString picture(const QString &name, const QColor &color) {
        const QString path = QDir(pictures.path()).filePath(name);
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(color);
        EXPECT_TRUE(image.save(path));
        return path;
    }

    // Two groups: "Beach" (two photos) and "Town" (one), then "Hills",
    // a directory album.
    QString writeGallery() {
        QTemporaryDir *hills = &hillsFolder;
        // The gallery text names only the folder, so ridge.png can reach a page only if the
        // directory album is listed.
        QImage(20, 20, QImage::Format_RGB32).save(QDir(hills->path()).filePath("ridge.png"));
        // Building the text also saves the image, so every LOCATION written here points to a
        // picture made by the same call.
        const auto photo = [&](const char *name, const QColor &color) {
            return QStringLiteral("Photo\nNAME %1\nLOCATION %2\nEND\n")
                .arg(QLatin1String(name), picture(QLatin1String(name), color));
        };
        const QString text = "SGST\n1\nGroup\nName First\nAlbum\nName Beach\n" +
                             photo("sand.png", Qt::yellow) + photo("sea.png", Qt::blue) +
                             "End\nAlbum\nName Town\n" + photo("roofs.png", Qt::red) +
                             "End\nEnd\nGroup\nName Second\nAlbum\nName Hills\nDirectory " +
                             hills->path() + "\nEnd\nEnd\n";
        const QString path = scratch.filePath("pictures.sg");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        // QFile buffers its writes; its destructor closes the file on return, so the caller finds
        // the text complete.
        return path;
    }

    QByteArray indexPage(const QString &out) {
        QFile index(out + "/index.html");
        // An unreadable page gives empty bytes. An EXPECT_FALSE on contains() would then pass, so
        // pair it with a name that must be present.
        return index.open(QIODevice::ReadOnly) ? index.readAll() : QByteArray();
    }

    QTemporaryDir pictures;
    QTemporaryDir hillsFolder;
};

TEST_F(GallerySourceWindowTest, TheAlbumListShowsTheGallerysAlbums) {
    start();
    w->OB_CHANGE_TYPE->setCurrentIndex(1);
    w->OB_FILE_GALLERY->setText(writeGallery());
    QTest::keyClick(w->OB_FILE_GALLERY->lineEdit(), Qt::Key_Return);
    QStringList albums;
    for (int i = 0; i < w->OB_ALBUM_LIST->count(); ++i) {
        albums << w->OB_ALBUM_LIST->item(i)->text();
    }
    // "All" takes row 0, which makes an album's row its position counted from 1: Beach 1, Town 2,
    // Hills 3.
    EXPECT_EQ(albums, QStringList({"All", "Beach", "Town", "Hills"}));
    EXPECT_EQ(w->OB_ALBUM_LIST->currentRow(), 0);

    // A second acknowledgement refills rather than appends.
    QTest::keyClick(w->OB_FILE_GALLERY->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(w->OB_ALBUM_LIST->count(), 4);
}

TEST_F(GallerySourceWindowTest, GeneratesFromOneAlbumOrFromAll) {
    start();
    w->OB_CHANGE_TYPE->setCurrentIndex(1);
    w->OB_FILE_GALLERY->setText(writeGallery());
    QTest::keyClick(w->OB_FILE_GALLERY->lineEdit(), Qt::Key_Return);
    const QString out = scratch.filePath("gallery");
    QDir().mkpath(out);
    w->OB_DSTDIR->setText(out);

    w->OB_ALBUM_LIST->setCurrentRow(2);  // "Town"
    generateAndWait();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(app->settings.sgAlbumPos, 2);
    QByteArray html = indexPage(out);
    EXPECT_TRUE(html.contains("roofs.png"));
    EXPECT_FALSE(html.contains("sand.png"));

    w->OB_ALBUM_LIST->setCurrentRow(0);  // "All"
    generateAndWait();
    // The second run writes to the same folder, so the page is read again; sand.png, absent
    // before, must now be there.
    html = indexPage(out);
    for (const char *name : {"sand.png", "sea.png", "roofs.png", "ridge.png"}) {
        EXPECT_TRUE(html.contains(name)) << name;
        EXPECT_TRUE(QFile::exists(out + "/prev/" + name)) << name;
    }
}

}  // namespace
