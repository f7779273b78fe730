// The picture window's view: a picture file decoded by the gallery's own loader and shown centred.
#pragma once

#include <QImage>
#include <QString>
#include <string>

class PictureWindow;

// The picture at `path` decoded with LoadDTPicture, so every format the
// gallery takes is shown; a null image when it cannot be decoded.
QImage decode_picture(const std::string &path);

// Replaces the window's picture view by a new one showing the picture at
// `path`, the file's bytes (an empty view when it cannot be decoded), sizes the window to the
// picture within the screen (scroll bars show the rest) and titles it `name`.
void show_picture_file(PictureWindow &window, const std::string &path, const QString &name);
