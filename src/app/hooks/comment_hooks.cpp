// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and writing file comments from the comment field, and showing the active picture.
#include "app/hooks/comment_hooks.h"

#include <QSignalBlocker>
#include <filesystem>

#include "app/directory_list/directory_model.h"
#include "app/picture_viewer/picture_view.h"
#include "app/run_bridge/generation_bridge.h"
#include "app/widgets/field_bytes.h"
#include "app/windows/main_window.h"
#include "app/windows/side_windows.h"
#include "file/file_comment.h"
#include "file/path_join.h"
#include "gallery/worker_message.h"

namespace {

// The file can be reached: what taking a lock on it asks.
bool file_exists(const std::string &path) {
    std::error_code error;
    return std::filesystem::exists(path, error) && !error;
}

// Shows `file` in the picture window and gives the keyboard back to the
// main window and its comment field.
void show_in_picture_window(MainWindow &w, PictureWindow &picture, const ActiveFile &file) {
    show_picture_file(picture, file.path, shown_text(file.name));
    w.activateWindow();
}

bool is_continuation_byte(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

}  // namespace

std::optional<ActiveFile> active_file(const MainWindow &w) {
    const DirectoryList &list = *w.OB_FILELIST;
    const QModelIndex current = list.currentIndex();
    if (!current.isValid() || current.row() >= list.entryCount()) {
        return std::nullopt;
    }
    const std::string &name = list.directoryModel()->entry(current.row()).name;
    return ActiveFile{AddPart(w.OB_SRCDIR->bytes(), name), name};
}

QString comment_text(const std::string &bytes) {
    return shown_text(bytes);
}

std::string comment_bytes(const QString &text) {
    std::string bytes = text.toStdString();
    if (bytes.size() > kMaxFileComment) {
        size_t end = kMaxFileComment;
        while (end > 0 && is_continuation_byte(bytes[end])) {
            --end;
        }
        bytes.resize(end);
    }
    return bytes;
}

void read_active_comment(MainWindow &w, PictureWindow &picture) {
    const std::optional<ActiveFile> file = active_file(w);
    if (!file || !file_exists(file->path)) {
        return;
    }
    w.OB_FILE_COMMENT->setText(comment_text(read_file_comment(file->path)));
    if (picture.isVisible()) {
        show_in_picture_window(w, picture, *file);
    }
}

void show_active_picture(MainWindow &w, PictureWindow &picture, const DefaultViewer &viewer) {
    const bool internal = w.OB_InternalPicshow->isChecked();
    const std::optional<ActiveFile> file = active_file(w);
    if (!file) {
        return;
    }
    if (!internal) {
        viewer(file->path);
        return;
    }
    if (!picture.isVisible()) {
        picture.show();
    }
    show_in_picture_window(w, picture, *file);
}

std::optional<QString> store_comment_and_move_on(MainWindow &w, PictureWindow &picture,
                                                 const DefaultViewer &viewer,
                                                 const CommentWriter &writer) {
    DirectoryList &list = *w.OB_FILELIST;
    if (const std::optional<ActiveFile> file = active_file(w)) {
        const QString typed = w.OB_FILE_COMMENT->text();
        // Rewriting an unchanged comment could only alter bytes the field
        // cannot show as they are.
        if (!typed.isEmpty() && typed != comment_text(read_file_comment(file->path))) {
            std::error_code failure;
            if (!writer(file->path, comment_bytes(typed), failure)) {
                return GenerationBridge::boxText(
                    worker_message(Text::kCannotStoreComment, file->path, failure.message()));
            }
        }
        if (!typed.isEmpty()) {
            // The row shows what the file now holds, and a generation
            // started next takes it from there.
            list.directoryModel()->setComment(list.currentIndex().row(),
                                              read_file_comment(file->path));
        }
        show_active_picture(w, picture, viewer);
    }
    const QModelIndex current = list.currentIndex();
    int next = (current.isValid() ? current.row() : -1) + 1;
    if (next == list.entryCount()) {
        next = 0;
    }
    const QModelIndex target = list.directoryModel()->index(next, 0);
    if (target.isValid()) {
        // Silently: the list's own notification would read the comment twice.
        const QSignalBlocker blocker(list.selectionModel());
        list.selectionModel()->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
    }
    if (target.isValid()) {
        list.scrollTo(target);
        list.viewport()->update();
    }
    w.OB_FILE_COMMENT->setFocus();
    read_active_comment(w, picture);
    return std::nullopt;
}
