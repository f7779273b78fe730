// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding a picture file for the picture window, off the window's thread.
#pragma once

#include <QImage>
#include <QString>
#include <atomic>
#include <string>

// The picture at `path` (the file's bytes) decoded by the gallery's own loader (so every
// format the gallery takes is shown, within the decoders' limits), as an
// RGB32 image that a pixmap takes without converting it. Safe on any
// thread. Returns a null image when the file cannot be decoded, when the
// image cannot be allocated, or when `*cancel` becomes true meanwhile (a
// null `cancel` never stops it).
QImage decode_picture(const std::string &path, const std::atomic<bool> *cancel = nullptr);
