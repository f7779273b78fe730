// SPDX-License-Identifier: GPL-3.0-or-later
// The comment field and the picture window of the Files page: read, store, show, move on.
#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <system_error>

class MainWindow;
class PictureWindow;

// Opens a file, named by its bytes, in the desktop's default viewer.
using DefaultViewer = std::function<void(const std::string &path)>;

// The active entry of the directory list: its name, and its path (the
// source directory field joined with the name).
struct ActiveFile {
    std::string path;
    std::string name;
};

// The active entry, or nullopt when no entry is active.
std::optional<ActiveFile> active_file(const MainWindow &window);

// A comment's bytes as the comment field shows them (shown_text): each
// byte that is not part of a UTF-8 character as its Latin-1 character, so
// no byte is shown as a replacement mark.
QString comment_text(const std::string &bytes);

// The comment field's text as stored: UTF-8, cut to the longest comment
// kept without splitting a character.
std::string comment_bytes(const QString &text);

// READ_COMMENT_hook: the comment field shows the active file's comment,
// read fresh; an open picture window shows the file.
void read_active_comment(MainWindow &window, PictureWindow &picture);

// SHOW_PICTURE_hook: the active file in the picture window (opened when
// closed) with "Internal Picshow" on, else in the desktop's default viewer.
void show_active_picture(MainWindow &window, PictureWindow &picture, const DefaultViewer &viewer);

// Stores a comment as the comment of the file at `path`; false with the
// system's reason in `failure` when the file refuses it.
using CommentWriter = std::function<bool(const std::string &path, const std::string &comment,
                                         std::error_code &failure)>;

// NEXT_FILE_hook: stores the typed comment as the active file's comment
// (an empty field leaves the comment alone) and shows it in the file's row,
// shows the picture, then makes the next entry active (after the last, the
// first) and reads its comment. A comment the file refuses is not dropped:
// nothing moves, the field keeps the text, and the message naming the file
// and the reason is returned for the caller to show.
std::optional<QString> store_comment_and_move_on(MainWindow &window, PictureWindow &picture,
                                                 const DefaultViewer &viewer,
                                                 const CommentWriter &writer);
