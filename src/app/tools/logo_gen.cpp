// Draws the Tessarine logo (a small mosaic of tiles beside the name) into a PNG file.
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

// Paints a transparent banner, with a tile mosaic at the left and the name over a subtitle at its
// right, and saves it as PNG to the path given as the only argument. main() hands each drawing
// function its rectangle. The exit code is 2 for a wrong argument count and 1 when saving fails.
constexpr int kWidth = 560;
constexpr int kHeight = 112;

// A 4 x 3 mosaic in the gallery's default colours and a few warm accents.
void drawMosaic(QPainter &painter, QRectF area) {
    static const QColor tiles[] = {
        QColor(0x00, 0x83, 0xC1), QColor(0xC0, 0xDC, 0xC0), QColor(0xA6, 0xCA, 0xF0),
        QColor(0xF2, 0xA5, 0x41), QColor(0xE0, 0x5A, 0x47), QColor(0x00, 0x83, 0xC1),
        QColor(0x6C, 0xB2, 0x4E), QColor(0xF2, 0xD3, 0x5B), QColor(0xA6, 0xCA, 0xF0),
        QColor(0x3A, 0x5F, 0x9E), QColor(0xC0, 0xDC, 0xC0), QColor(0xF2, 0xA5, 0x41),
    };
    const int columns = 4;
    const int rows = 3;
    const qreal gap = 4;
    // Height sets the tile size: (88 - 2 * 4) / 3 is about 26.7, so four columns take about 118.7
    // of the 120 wide area.
    const qreal side = (area.height() - gap * (rows - 1)) / rows;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const QRectF tile(area.left() + column * (side + gap), area.top() + row * (side + gap),
                              side, side);
            QPainterPath path;
            path.addRoundedRect(tile, 4, 4);
            // Colours are read row by row; the last tile is 2 * 4 + 3 = 11, so the table needs
            // rows * columns entries.
            painter.fillPath(path, tiles[row * columns + column]);
        }
    }
}

void drawName(QPainter &painter, QRectF area) {
    QFont title("DejaVu Sans", 40, QFont::Bold);
    painter.setFont(title);
    // The gradient spans the whole area, but the name fills only its upper 68 percent and so stops
    // short of the end colour.
    QLinearGradient shade(area.topLeft(), area.bottomLeft());
    shade.setColorAt(0, QColor(0x1D, 0x4E, 0x7E));
    shade.setColorAt(1, QColor(0x00, 0x83, 0xC1));
    painter.setPen(QPen(QBrush(shade), 1));
    const QRectF nameArea(area.left(), area.top(), area.width(), area.height() * 0.68);
    painter.drawText(nameArea, Qt::AlignLeft | Qt::AlignBottom, "Tessarine");
    QFont subtitle("DejaVu Sans", 13);
    painter.setFont(subtitle);
    painter.setPen(QColor(0x55, 0x5F, 0x6B));
    const QRectF subArea(area.left() + 3, nameArea.bottom() + 2, area.width(),
                         area.height() - nameArea.height());
    painter.drawText(subArea, Qt::AlignLeft | Qt::AlignTop, "HTML Gallery creator");
}

}  // namespace

int main(int argc, char **argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tessarine_logo_gen output.png\n");
        return 2;
    }
    QImage logo(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels, so it must be cleared before painting.
    logo.fill(Qt::transparent);
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const qreal margin = 12;
    const QRectF mosaic(margin, margin, 120, kHeight - 2 * margin);
    drawMosaic(painter, mosaic);
    // The text starts at 12 + 132 = 144 and ends at 144 + 390 = 534, inside the 560 width.
    drawName(painter, QRectF(mosaic.left() + 132, margin, kWidth - 170, kHeight - 2 * margin));
    painter.end();
    return logo.save(argv[1], "PNG") ? 0 : 1;
}
