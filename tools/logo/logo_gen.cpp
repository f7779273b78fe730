// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the Tessarine logo (a small mosaic of tiles beside the name) and the program's icons.
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <vector>

#include "app/shell/runtime_dir.h"

namespace {

// Paints two things from one table of tile colours: the logo, written as a single PNG, and the
// program's icons, written as one SVG and three PNG sizes. main() picks by its arguments: one path
// gives the logo, "--icons" with a folder gives the icon tree. Both icon formats take their tiles
// from icon_tiles(), so they share one geometry. The exit code is 0 on success, 1 when writing
// fails and 2 for a wrong number of arguments.
constexpr int kWidth = 560;
constexpr int kHeight = 112;

// The mosaic's tiles in the gallery's default colours and a few warm accents.
const QColor tiles[] = {
    QColor(0x00, 0x83, 0xC1), QColor(0xC0, 0xDC, 0xC0), QColor(0xA6, 0xCA, 0xF0),
    QColor(0xF2, 0xA5, 0x41), QColor(0xE0, 0x5A, 0x47), QColor(0x00, 0x83, 0xC1),
    QColor(0x6C, 0xB2, 0x4E), QColor(0xF2, 0xD3, 0x5B), QColor(0xA6, 0xCA, 0xF0),
    QColor(0x3A, 0x5F, 0x9E), QColor(0xC0, 0xDC, 0xC0), QColor(0xF2, 0xA5, 0x41),
};

// A 4 x 3 mosaic of the tiles.
void draw_mosaic(QPainter &painter, QRectF area) {
    // Rows times columns must not exceed the 12 colours in the table; the last tile uses index 2 *
    // 4 + 3 = 11.
    const int columns = 4;
    const int rows = 3;
    const qreal gap = 4;
    // Only the height sets the tile size; the width is not checked. For the logo's 88 units a side
    // is (88 - 8) / 3, about 26.7, and four columns with their gaps take about 118.7 of the 120
    // units given.
    const qreal side = (area.height() - gap * (rows - 1)) / rows;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const QRectF tile(area.left() + column * (side + gap), area.top() + row * (side + gap),
                              side, side);
            QPainterPath path;
            path.addRoundedRect(tile, 4, 4);
            painter.fillPath(path, tiles[row * columns + column]);
        }
    }
}

void draw_name(QPainter &painter, QRectF area) {
    QFont title("DejaVu Sans", 40, QFont::Bold);
    painter.setFont(title);
    // The gradient runs over the whole area, subtitle included, so the name shows only its upper,
    // darker part.
    QLinearGradient shade(area.topLeft(), area.bottomLeft());
    shade.setColorAt(0, QColor(0x1D, 0x4E, 0x7E));
    shade.setColorAt(1, QColor(0x00, 0x83, 0xC1));
    painter.setPen(QPen(QBrush(shade), 1));
    // The name stands at the bottom of the upper 68 percent and the subtitle at the top of the
    // rest, which keeps the two lines close together whatever the height.
    const QRectF nameArea(area.left(), area.top(), area.width(), area.height() * 0.68);
    painter.drawText(nameArea, Qt::AlignLeft | Qt::AlignBottom, "Tessarine");
    QFont subtitle("DejaVu Sans", 13);
    painter.setFont(subtitle);
    // This pen replaces the gradient one, which would otherwise colour the subtitle too.
    painter.setPen(QColor(0x55, 0x5F, 0x6B));
    const QRectF subArea(area.left() + 3, nameArea.bottom() + 2, area.width(),
                         area.height() - nameArea.height());
    painter.drawText(subArea, Qt::AlignLeft | Qt::AlignTop, "HTML Gallery creator");
}

// The icon: a 3 x 3 mosaic of the first nine tiles on a square of
// kIconSide units, the same geometry for the SVG and every PNG size.
constexpr qreal kIconSide = 256;
// Margin, gap and corner radius are in the same units as the side of 256, not in pixels.
constexpr qreal kIconMargin = 16;
constexpr qreal kIconGap = 10;
constexpr qreal kIconRadius = 14;

struct IconTile {
    QRectF place;
    QColor color;
};

std::vector<IconTile> icon_tiles() {
    // (256 - 32 - 20) / 3 gives 68, so the tiles start at 16, 94 and 172, and the last ends at
    // 240, one margin from the edge.
    const qreal side = (kIconSide - 2 * kIconMargin - 2 * kIconGap) / 3;
    std::vector<IconTile> placed;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            placed.push_back({QRectF(kIconMargin + column * (side + kIconGap),
                                     kIconMargin + row * (side + kIconGap), side, side),
                              tiles[row * 3 + column]});
        }
    }
    return placed;
}

bool write_icon_png(const QString &path, int size) {
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be cleared before anything is painted on it.
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    // Maps the 256 units to the wanted size: at 48 pixels the factor is 0.1875 and a tile of 68
    // units is 12.75 pixels wide. kIconSide is a floating-point number, so the division keeps its
    // fraction.
    painter.scale(size / kIconSide, size / kIconSide);
    for (const IconTile &tile : icon_tiles()) {
        QPainterPath path;
        path.addRoundedRect(tile.place, kIconRadius, kIconRadius);
        painter.fillPath(path, tile.color);
    }
    // The painter must let go of the image before it is saved.
    painter.end();
    return icon.save(path, "PNG");
}

bool write_icon_svg(const QString &path) {
    // One arg() call fills every %1, so width, height and view box all get 256.
    QString svg = QStringLiteral(
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" "
                      "viewBox=\"0 0 %1 %1\">\n")
                      .arg(kIconSide);
    for (const IconTile &tile : icon_tiles()) {
        // The tiles are square, so %3 serves as both width and height. Coordinates get two
        // decimals, always with a point, because plain arg() ignores the user's locale.
        svg += QStringLiteral(
                   "  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%3\" rx=\"%4\" "
                   "fill=\"%5\"/>\n")
                   .arg(tile.place.x(), 0, 'f', 2)
                   .arg(tile.place.y(), 0, 'f', 2)
                   .arg(tile.place.width(), 0, 'f', 2)
                   .arg(kIconRadius)
                   .arg(tile.color.name());
    }
    svg += QStringLiteral("</svg>\n");
    QFile file(path);
    // A short write counts as a failure, since the number of bytes written must equal the whole
    // text.
    return file.open(QIODevice::WriteOnly) && file.write(svg.toUtf8()) == svg.toUtf8().size();
}

// The hicolor tree under `root`: scalable/apps/tessarine.svg and
// <n>x<n>/apps/tessarine.png for the sizes desktops ask for most.
bool write_icons(const QString &root) {
    // mkpath() creates missing parent folders and also succeeds when the folder exists already, so
    // the tool can run again over an old tree.
    bool written = QDir(root).mkpath(QStringLiteral("scalable/apps")) &&
                   write_icon_svg(root + QStringLiteral("/scalable/apps/tessarine.svg"));
    for (int size : {48, 128, 256}) {
        const QString folder = QStringLiteral("%1x%1/apps").arg(size);
        // After a failure the later sizes are skipped, but files already written stay.
        written = written && QDir(root).mkpath(folder) &&
                  write_icon_png(
                      root + QLatin1Char('/') + folder + QStringLiteral("/tessarine.png"), size);
    }
    return written;
}

}  // namespace

int main(int argc, char **argv) {
    ensure_runtime_dir();  // a build on a console has no session
    // Qt needs the application object before fonts can be used for the logo's text.
    QGuiApplication app(argc, argv);
    if (argc == 3 && QLatin1String(argv[1]) == QLatin1String("--icons")) {
        return write_icons(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: tessarine_logo_gen output.png | --icons folder\n");
        return 2;
    }
    QImage logo(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    logo.fill(Qt::transparent);
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const qreal margin = 12;
    const QRectF mosaic(margin, margin, 120, kHeight - 2 * margin);
    draw_mosaic(painter, mosaic);
    // The text starts at 12 + 132 = 144, clear of the mosaic's end near 131, and its area is 560 -
    // 170 = 390 wide.
    draw_name(painter, QRectF(mosaic.left() + 132, margin, kWidth - 170, kHeight - 2 * margin));
    painter.end();
    // The format is given explicitly, so the file is a PNG whatever its extension.
    return logo.save(argv[1], "PNG") ? 0 : 1;
}
