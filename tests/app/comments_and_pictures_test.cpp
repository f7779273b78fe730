// SPDX-License-Identifier: GPL-3.0-or-later
// The comment field and the picture window of the Files page.
#include <unistd.h>

#include <QImage>
#include <QProcess>
#include <QScrollBar>
#include <cerrno>

#include "app/directory_list/directory_model.h"
#include "app/hooks/comment_hooks.h"
#include "app/hooks/hooks.h"
#include "app/picture_viewer/picture_loader.h"
#include "app_fixture.h"
#include "file/file_comment.h"

namespace {

class CommentsTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        start([](const GallerySettings &, FileList &, GenerationState &) {});
        app->openWithDefaultViewer = [this](const std::string &path) {
            viewed.push_back(QString::fromStdString(path));
        };
        folder = scratch.path() + "/pictures";
        QDir().mkpath(folder);
    }

    std::string pathOf(int row) {
        const std::string &name = w->OB_FILELIST->directoryModel()->entry(row).name;
        return (folder + "/").toStdString() + name;
    }

    // Makes `row` the active entry as a click would.
    void activate(int row) {
        const QModelIndex index = w->OB_FILELIST->directoryModel()->index(row, 0);
        w->OB_FILELIST->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    }

    int activeRow() const { return w->OB_FILELIST->currentIndex().row(); }

    // Waits until the picture window has shown what was asked of it: its
    // pictures are decoded in the background.
    void waitForPicture() {
        ASSERT_TRUE(wait_for([&] { return !app->WI_Picture->loader->isBusy(); }));
    }

    void typeAndReturn(const QString &comment) {
        w->OB_FILE_COMMENT->setText(comment);
        QTest::keyClick(w->OB_FILE_COMMENT, Qt::Key_Return);
    }

    QString folder;
    std::vector<QString> viewed;
};

TEST_F(CommentsTest, ReturnStoresTheCommentAndMovesToTheNextFile) {
    make_files(folder, {"1.jpg", "2.jpg", "3.jpg", "4.jpg", "5.jpg"});
    if (!write_file_comment((folder + "/4.jpg").toStdString(), "fourth")) {
        GTEST_SKIP() << "the test folder's file system keeps no user.xdg.comment attributes";
    }
    w->OB_InternalPicshow->setChecked(false);
    listDirectory(folder);
    ASSERT_EQ(w->OB_FILELIST->entryCount(), 5);

    activate(2);
    typeAndReturn(QString::fromUtf8("drei \xc3\xa9t\xc3\xa9"));
    EXPECT_EQ(read_file_comment(pathOf(2)), "drei \xc3\xa9t\xc3\xa9");
    EXPECT_EQ(activeRow(), 3);
    EXPECT_EQ(w->OB_FILE_COMMENT->text(), "fourth") << "the next file's comment, read fresh";

    typeAndReturn("");
    EXPECT_EQ(read_file_comment(pathOf(3)), "fourth") << "an empty field keeps the comment";
    EXPECT_EQ(activeRow(), 4);

    typeAndReturn("last");
    EXPECT_EQ(read_file_comment(pathOf(4)), "last");
    EXPECT_EQ(activeRow(), 0) << "after the last entry comes the first";

    // Each Return showed the commented picture in the default viewer.
    ASSERT_EQ(viewed.size(), 3u);
    EXPECT_EQ(viewed[0], folder + "/3.jpg");
    EXPECT_EQ(viewed[2], folder + "/5.jpg");
    EXPECT_EQ(w->OB_FILELIST->selectedCount(), 5) << "moving on leaves the selection alone";
    EXPECT_FALSE(app->WI_Picture->isVisible());
}

TEST_F(CommentsTest, LongCommentsAreCutWholeCharactersAtATime) {
    make_files(folder, {"a.jpg"});
    if (!write_file_comment((folder + "/a.jpg").toStdString(), "x")) {
        GTEST_SKIP() << "the test folder's file system keeps no user.xdg.comment attributes";
    }
    w->OB_InternalPicshow->setChecked(false);
    listDirectory(folder);
    activate(0);
    typeAndReturn(QString(50, QChar(0x00e9)));  // 100 bytes of UTF-8
    const std::string stored = read_file_comment(pathOf(0));
    EXPECT_EQ(stored.size(), 78u);
    EXPECT_EQ(QString::fromStdString(stored), QString(39, QChar(0x00e9)));
}

TEST_F(CommentsTest, ReturnWithoutAnActiveEntryActivatesTheFirst) {
    make_files(folder, {"a.jpg", "b.jpg"});
    listDirectory(folder);
    ASSERT_EQ(activeRow(), -1);
    typeAndReturn("not stored anywhere");
    EXPECT_EQ(activeRow(), 0);
    EXPECT_TRUE(viewed.empty());
}

// Return moves the active entry while the comment field keeps the focus;
// the list must still show which entry that is, selected or not.
TEST_F(CommentsTest, TheNewActiveEntryIsMarkedWhileTheFieldHasTheFocus) {
    make_files(folder, {"1.jpg", "2.jpg", "3.jpg", "4.jpg"});
    w->OB_InternalPicshow->setChecked(false);
    listDirectory(folder);
    DirectoryList &list = *w->OB_FILELIST;
    ASSERT_EQ(list.entryCount(), 4);
    w->show();
    for (const bool selected : {true, false}) {
        SCOPED_TRACE(selected);
        if (selected) {
            list.selectAllEntries();
        } else {
            list.clearSelection();
        }
        activate(0);
        typeAndReturn("");
        ASSERT_EQ(activeRow(), 1);
        ASSERT_FALSE(list.hasFocus());
        QCoreApplication::processEvents();
        const QImage shown = list.viewport()->grab().toImage();
        // The top line of each row: the marked one against a plain one.
        const auto top_line = [&](int row) {
            const QRect cell = list.visualRect(list.directoryModel()->index(row, 0));
            return shown.copy(QRect(0, cell.top(), shown.width(), 1));
        };
        EXPECT_NE(top_line(1), top_line(3)) << "the active entry looks like any other";
        EXPECT_EQ(top_line(0), top_line(2)) << "the entry left behind is still marked";
    }
}

TEST_F(CommentsTest, ThePictureWindowShowsTheActiveFile) {
    QImage big(900, 700, QImage::Format_RGB888);
    big.fill(QColor(200, 30, 60));
    ASSERT_TRUE(big.save(folder + "/big.png"));
    make_files(folder, {"broken.jpg"});
    listDirectory(folder);
    ASSERT_EQ(w->OB_FILELIST->entryCount(), 2);  // big.png, broken.jpg

    activate(0);
    app->hooks().SHOW_PICTURE_hook();  // as a double click does
    PictureWindow *picture = app->WI_Picture;
    ASSERT_TRUE(picture->isVisible());
    waitForPicture();
    EXPECT_EQ(picture->windowTitle(), "big.png");
    const QLabel *view = picture->findChild<QLabel *>("OB_PICTURE_SHOW");
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->pixmap().size(), QSize(900, 700));
    EXPECT_EQ(view->pixmap().toImage().pixelColor(10, 10), QColor(200, 30, 60));
    picture->resize(300, 200);
    QCoreApplication::processEvents();
    EXPECT_GT(picture->scroll->horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(picture->scroll->verticalScrollBar()->maximum(), 0);

    // With the window open, a change of the active file shows that file;
    // one that cannot be decoded gives an empty view and no message.
    activate(1);
    waitForPicture();
    view = picture->findChild<QLabel *>("OB_PICTURE_SHOW");
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->pixmap().isNull());
    EXPECT_EQ(picture->windowTitle(), "broken.jpg");
    EXPECT_EQ(picture->findChildren<QLabel *>("OB_PICTURE_SHOW").size(), 1);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(viewed.empty());
}

// A picture that fits shows whole, without scroll bars, in the middle of
// the window, however small it is.
TEST_F(CommentsTest, APictureThatFitsShowsWithoutScrollBarsAndCentred) {
    for (const QSize size : {QSize(1, 1), QSize(40, 30), QSize(320, 240)}) {
        SCOPED_TRACE(size.width());
        QImage small(size, QImage::Format_RGB888);
        small.fill(QColor(20, 160, 60));
        // A folder of its own for each, so that each listing is fresh.
        const QString own = folder + "/" + QString::number(size.width());
        QDir().mkpath(own);
        ASSERT_TRUE(small.save(own + "/small.png"));
        listDirectory(own);
        activate(0);
        app->hooks().SHOW_PICTURE_hook();
        PictureWindow *picture = app->WI_Picture;
        ASSERT_TRUE(picture->isVisible());
        waitForPicture();
        QCoreApplication::processEvents();
        EXPECT_EQ(picture->scroll->horizontalScrollBar()->maximum(), 0);
        EXPECT_EQ(picture->scroll->verticalScrollBar()->maximum(), 0);
        const QLabel *view = picture->findChild<QLabel *>("OB_PICTURE_SHOW");
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view->pixmap().size(), size);
        const QWidget *viewport = picture->scroll->viewport();
        const QRect shown(view->mapTo(viewport, QPoint(0, 0)), view->size());
        EXPECT_LE(std::abs(shown.center().x() - viewport->rect().center().x()), 1);
        EXPECT_LE(std::abs(shown.center().y() - viewport->rect().center().y()), 1);
        picture->hide();
    }
}

// A comment the file refuses is never dropped: the message names the file
// and why, the field keeps the text and the entry stays active, the row
// keeps the old comment. Real refusals where this machine can make them
// (an immutable file needs root and a file system that has the flag; a
// read-only file refuses only a user without CAP_FOWNER), and a file
// system without extended attributes through the window's comment writer.
TEST_F(CommentsTest, ACommentTheFileRefusesIsReportedAndKept) {
    make_files(folder, {"1.jpg", "2.jpg", "3.jpg"});
    if (!write_file_comment((folder + "/2.jpg").toStdString(), "old")) {
        GTEST_SKIP() << "the test folder's file system keeps no user.xdg.comment attributes";
    }
    w->OB_InternalPicshow->setChecked(false);
    listDirectory(folder);
    const QString path = folder + "/2.jpg";
    enum class Refusal { Immutable, ReadOnly, NoAttributes };
    const struct {
        Refusal how;
        const char *reason;
    } cases[] = {{Refusal::Immutable, "Operation not permitted"},
                 {Refusal::ReadOnly, "Permission denied"},
                 {Refusal::NoAttributes, "Operation not supported"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reason);
        const CommentWriter real = app->writeComment;
        bool made = true;
        switch (c.how) {
            case Refusal::Immutable:
                made = QProcess::execute("chattr", {"+i", path}) == 0;
                break;
            case Refusal::ReadOnly:
                made = geteuid() != 0 && QFile::setPermissions(path, QFile::ReadOwner);
                break;
            case Refusal::NoAttributes:
                app->writeComment = [](const std::string &, const std::string &,
                                       std::error_code &failure) {
                    failure = std::error_code(ENOTSUP, std::generic_category());
                    return false;
                };
                break;
        }
        if (!made) {
            std::cout << "[   NOTE   ] no " << c.reason << " refusal on this machine\n";
            continue;
        }
        messages.clear();
        activate(1);
        typeAndReturn("new words");
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0],
                  ("Cannot store the comment!\n" + path + ": " + c.reason).toStdString());
        EXPECT_EQ(activeRow(), 1) << "the entry was left";
        EXPECT_EQ(w->OB_FILE_COMMENT->text(), "new words");
        const QModelIndex row = w->OB_FILELIST->directoryModel()->index(1, DirectoryModel::Comment);
        EXPECT_EQ(row.data().toString(), "old");
        EXPECT_TRUE(viewed.empty());
        QProcess::execute("chattr", {"-i", path});
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        app->writeComment = real;
    }
    // Stored once the file takes it again.
    messages.clear();
    activate(1);
    typeAndReturn("new words");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(read_file_comment(path.toStdString()), "new words");
    EXPECT_EQ(activeRow(), 2);
}

// A stored comment shows in its row at once, and a gallery generated
// right after, without listing the folder again, carries it.
TEST_F(WindowTest, AStoredCommentReachesItsRowAndTheNextGallery) {
    start();
    app->openWithDefaultViewer = [](const std::string &) {};
    QTemporaryDir source;
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    for (const char *name : {"a.png", "b.png"}) {
        ASSERT_TRUE(picture.save(QDir(source.path()).filePath(name)));
    }
    if (!write_file_comment((source.path() + "/b.png").toStdString(), "before")) {
        GTEST_SKIP() << "the test folder's file system keeps no user.xdg.comment attributes";
    }
    listDirectory(source.path());
    w->OB_InternalPicshow->setChecked(false);
    DirectoryModel &rows = *w->OB_FILELIST->directoryModel();
    int changes = 0;
    QObject::connect(&rows, &QAbstractItemModel::dataChanged, [&] { ++changes; });
    w->OB_FILELIST->selectionModel()->setCurrentIndex(rows.index(1, 0),
                                                      QItemSelectionModel::NoUpdate);
    w->OB_FILE_COMMENT->setText("Harbour at dusk");
    QTest::keyClick(w->OB_FILE_COMMENT, Qt::Key_Return);
    EXPECT_EQ(rows.index(1, DirectoryModel::Comment).data().toString(), "Harbour at dusk");
    EXPECT_EQ(changes, 1) << "the row's views are told";

    const QString out = scratch.path() + "/gallery";
    QDir().mkpath(out);
    w->OB_DSTDIR->setText(out);
    w->OB_COMMENTS_SUBPAGE->setCurrentIndex(choice_number(PictureText::kComment));
    generateAndWait();
    EXPECT_TRUE(messages.empty()) << messages.front();
    QFile page(out + "/pic/b.png.html");
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QByteArray html = page.readAll();
    EXPECT_TRUE(html.contains("Harbour at dusk")) << html.toStdString();
    EXPECT_FALSE(html.contains("before"));
}

TEST(CommentText, BytesThatAreNotUtf8ShowAsLatin1) {
    EXPECT_EQ(comment_text("caf\xc3\xa9"), QString::fromUtf8("caf\xc3\xa9"));
    EXPECT_EQ(comment_text("caf\xe9"), QString::fromLatin1("caf\xe9"));
    EXPECT_EQ(comment_bytes(QString(80, 'a')), std::string(79, 'a'));
    EXPECT_EQ(comment_bytes(QString("a") + QString(40, QChar(0x20ac))).size(), 79u);  // 1 + 26*3
}

}  // namespace
