// SPDX-License-Identifier: GPL-3.0-or-later
// The picture window's view: a picture file decoded in the background and shown centred.
#pragma once

#include <QImage>
#include <QString>
#include <string>

class PictureWindow;

// Asks for the picture at `path` (the file's bytes) in the window: it is
// decoded on the window's loader thread and shown by show_picture_image when it is in,
// titled `name`, unless another picture is asked for first.
void show_picture_file(PictureWindow &window, const std::string &path, const QString &name);

// Replaces the window's picture view by a new one showing `image` (an empty
// view for a null image: a file that cannot be decoded), sizes the window
// to the picture within the screen (scroll bars show the rest), places it
// and titles it `name`.
void show_picture_image(PictureWindow &window, const QImage &image, const QString &name);
