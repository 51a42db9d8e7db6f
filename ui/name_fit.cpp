#include "ui/name_fit.h"

#include <QFontMetrics>
#include <QLabel>
#include <algorithm>

namespace lumo {

namespace {

// A name in lines no wider than `room`: broken at its spaces, and a word wider than a line
// broken where the line is full.
QStringList NameLines(const QString& name, const QFontMetrics& metrics, int room) {
    QStringList lines;
    QString line;
    const auto fits = [&](const QString& text) { return metrics.horizontalAdvance(text) <= room; };
    for (const QString& word : name.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString joined = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (fits(joined)) {
            line = joined;
            continue;
        }
        if (!line.isEmpty()) lines << line;
        line.clear();
        for (const QChar c : word) {
            if (!line.isEmpty() && !fits(line + c)) {
                lines << line;
                line.clear();
            }
            line += c;
        }
    }
    if (!line.isEmpty()) lines << line;
    return lines;
}

}  // namespace

// A name stays whole and readable on its seat's line, within its room there: what is too wide
// takes a smaller face, down to the menu's, and is then broken onto a second line, which grows
// away from the felt's edge (downwards for seats 2 and 3, upwards for 1 and 4). Only a name that
// two lines at the menu's face cannot hold goes smaller still.
void FitNameToSeat(QLabel& label, int seat, const TableLayout& layout, int menuFontPixels) {
    const bool upper = !TableLayout::IsBottomSeat(seat);
    const auto [place, leftmost, rightmost] = layout.NameRoomOf(seat);
    const int room = rightmost - leftmost + 1;
    const QString name = label.accessibleName();
    const int smallest = layout.SmallestNameFontSize();
    const int floor =
        std::clamp(menuFontPixels, smallest, std::max(smallest, layout.NameFontSize()));
    int size = layout.NameFontSize();
    while (size > floor &&
           QFontMetrics(TableLayout::TableFont(size)).horizontalAdvance(name) > room)
        --size;
    const bool whole = QFontMetrics(TableLayout::TableFont(size)).horizontalAdvance(name) <= room;
    QStringList lines = whole ? QStringList{name}
                              : NameLines(name, QFontMetrics(TableLayout::TableFont(size)), room);
    while (lines.size() > 2 && size > smallest)
        lines = NameLines(name, QFontMetrics(TableLayout::TableFont(--size)), room);

    label.setFont(TableLayout::TableFont(size));
    label.setText(lines.join(QLatin1Char('\n')));
    label.adjustSize();
    const QRect line = layout.NameLine(seat);
    const int top = label.height() <= line.height() ? line.center().y() - label.height() / 2
                    : upper                         ? line.top()
                                                    : line.bottom() + 1 - label.height();
    // Laying out the whole table paints it once, in its new layout, when it is done: a name
    // painted on its own here would show on the old table.
    label.move(std::max(place, leftmost), top);
}

}  // namespace lumo
