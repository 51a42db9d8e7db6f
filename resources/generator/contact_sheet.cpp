// One sheet with every picture on the table's felt, each at its nominal size and beside it at
// twice the size, its name underneath: the quickest way to see the whole set at once.

#include <QFont>
#include <algorithm>

#include "resources/generator/generator.h"

namespace lumo::gen {
namespace {

constexpr int kSheetWidth = 1500;
constexpr int kGap = 14;
constexpr int kRowGap = 30;  // clearly more than a label's distance from its pictures
constexpr int kLabelHeight = 16;
const QColor kFelt(0x2f, 0x6f, 0x3e);

struct Cell {
    QString label;
    std::vector<QImage> images;  // drawn side by side, pixel for pixel

    QSize Size() const {
        int width = 0;
        int height = 0;
        for (const QImage& image : images) {
            width += image.width() + (width ? 6 : 0);
            height = std::max(height, image.height());
        }
        return {std::max(width, 60), height + kLabelHeight};
    }
};

}  // namespace

QImage ContactSheet(const std::vector<Picture>& pictures, const std::vector<IconImage>& icons,
                    const Fonts& fonts) {
    std::vector<Cell> cells;
    for (const Picture& picture : pictures)
        cells.push_back({picture.name, {picture.normal, picture.doubled}});
    Cell iconCell{QStringLiteral("icon 16 … 256"), {}};
    for (const IconImage& icon : icons)
        iconCell.images.push_back(icon.image);
    cells.push_back(iconCell);

    // Lay the cells out in rows first, to know how tall the sheet is.
    struct Placed {
        const Cell* cell;
        QPoint at;
    };
    std::vector<Placed> placed;
    int x = kGap;
    int y = kGap + 24;
    int rowHeight = 0;
    for (const Cell& cell : cells) {
        const QSize size = cell.Size();
        if (x + size.width() > kSheetWidth - kGap && x > kGap) {
            x = kGap;
            y += rowHeight + kRowGap;
            rowHeight = 0;
        }
        placed.push_back({&cell, QPoint(x, y)});
        x += size.width() + kGap;
        rowHeight = std::max(rowHeight, size.height());
    }

    QImage sheet(kSheetWidth, y + rowHeight + kGap, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(kFelt);
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font(fonts.sans);
    font.setPixelSize(12);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(kGap, kGap + 12,
                     QStringLiteral("ЛУМО: every picture, at its size and at twice its size"));
    for (const Placed& p : placed) {
        int left = p.at.x();
        int bottom = 0;
        for (const QImage& image : p.cell->images) {
            painter.drawImage(left, p.at.y(), image);
            left += image.width() + 6;
            bottom = std::max(bottom, image.height());
        }
        painter.drawText(QPoint(p.at.x(), p.at.y() + bottom + 14), p.cell->label);
    }
    return sheet;
}

}  // namespace lumo::gen
