/*
 * Draws a scrolling grid of numbers and letters under a header of names. It keeps no scores
 * itself: rows_, columns_ and blank_ say how much to ask for, and the callbacks in sources_ give
 * names, entries and pictures when they are needed. Row 0 is the header and stays put; body row r
 * shows entry r - 1. Reset or Restore sets the counts, FillFirstRow and AddRow let new entries
 * appear, and SizeColumns and UpdateScrollBar derive the widths and scroll range that painting
 * works from.
 */
#include "ui/score_grid.h"

#include <QHelpEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "model/scoring.h"

namespace lumo {

ScoreGrid::ScoreGrid(QWidget* parent) : QAbstractScrollArea(parent) {
    setObjectName(QStringLiteral("ScoreTable"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    verticalScrollBar()->setSingleStep(1);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(),
            qOverload<>(&QWidget::update));
}

// A fresh table already has its header and one body row, which stays empty until FillFirstRow
// lifts blank_; later entries come through AddRow. At least one column is kept because SizeColumns
// divides by the count.
void ScoreGrid::Reset(int columns) {
    columns_ = std::max(columns, 1);
    rows_ = 2;
    blank_ = true;
    narrow_ = false;
    SizeColumns();
    UpdateScrollBar();
    viewport()->repaint();
    emit ColumnsChanged();
}

void ScoreGrid::FillFirstRow() {
    blank_ = false;
    viewport()->repaint();
}

void ScoreGrid::AddRow() {
    ++rows_;
    UpdateScrollBar();
    // setValue clamps to the range, so the range must grow first; the maximum then brings the
    // newest row into view.
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    viewport()->repaint();
}

void ScoreGrid::Narrow() {
    narrow_ = true;
    SizeColumns();
    viewport()->repaint();
    emit ColumnsChanged();
}

// Sets at once what FillFirstRow, AddRow and Narrow reach step by step: 0 history rows give the
// blank two-row table, 5 give rows_ = 6 with the header counted.
void ScoreGrid::Restore(int columns, int historyRows) {
    columns_ = std::max(columns, 1);
    blank_ = historyRows == 0;
    rows_ = blank_ ? 2 : historyRows + 1;
    narrow_ = historyRows >= kScoreRowsBeforeNarrowing;
    SizeColumns();
    UpdateScrollBar();
    viewport()->repaint();
    emit ColumnsChanged();
}

void ScoreGrid::NamesChanged() {
    viewport()->update();
    emit ColumnsChanged();
}

void ScoreGrid::SetScale(double scale) {
    const int rowHeight = std::max(1, static_cast<int>(std::lround(kRowHeight * scale)));
    QFont face = font();
    face.setPixelSize(std::max(1, static_cast<int>(std::lround(kFontSize * scale))));
    setFont(face);
    // The font is already set here, so a scale too close to the last one to change the rounded row
    // height can still change the text. Column widths are not touched: they follow the widget's
    // width in resizeEvent.
    if (rowHeight == rowHeight_) return;
    rowHeight_ = rowHeight;
    UpdateScrollBar();
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    viewport()->update();
}

void ScoreGrid::SetBodyColour(const QColor& colour) {
    bodyColour_ = colour;
    viewport()->repaint();
}

// The widths follow the table's outer width; the narrow width leaves room for the scroll bar
// once the game has grown long.
void ScoreGrid::SizeColumns() {
    const int spare = narrow_ ? 2 + kNarrowing : 2;
    // The spare pixels come off before the division, and its remainder stays unused at the right.
    // With one-pixel lines, 4 columns in a width of 206 get (206 - 3 - 2) / 4 = 50 each.
    columnWidth_ = std::max(1, (width() - (columns_ - 1) * kLineWidth - spare) / columns_);
}

int ScoreGrid::VisibleBodyRows() const {
    return std::max(0, (viewport()->height() - HeaderPitch()) / Pitch());
}

QFont ScoreGrid::HeaderFont() const {
    QFont bold = font();
    bold.setBold(true);
    return bold;
}

// A name that its column cannot hold on one line stands on two: its words, and the seat number
// that tells computers of one name apart («Лумик» over «(2)»).
QStringList ScoreGrid::HeaderLines(const QString& name, const QFontMetrics& metrics, int room) {
    if (metrics.horizontalAdvance(name) <= room) return {name};
    // The last space is the cut, so «Анна Мария (2)» becomes «Анна Мария» over «(2)». A name
    // without a space stays whole. Whether the halves fit is left to ShownText.
    const qsizetype space = name.lastIndexOf(QLatin1Char(' '));
    if (space <= 0) return {name};
    return {name.left(space), name.mid(space + 1)};
}

bool ScoreGrid::TwoLineHeader() const {
    const QFontMetrics metrics(HeaderFont());
    for (int c = 0; c < columns_ && sources_.name; ++c)
        if (HeaderLines(sources_.name(c), metrics, columnWidth_ - 3).size() > 1) return true;
    return false;
}

int ScoreGrid::HeaderHeight() const {
    if (!TwoLineHeader()) return rowHeight_;
    return std::max(rowHeight_, 2 * QFontMetrics(HeaderFont()).height() + 2);
}

void ScoreGrid::UpdateScrollBar() {
    const int bodyRows = rows_ - 1;
    // The bar counts rows, not pixels. With 10 body rows and 6 visible the range is 0 to 4; at 4
    // TopRow gives 5, and rows 5 to 10 show. One visible row is counted even where none fits
    // whole, or the last position would lie past the last row.
    verticalScrollBar()->setRange(0, std::max(0, bodyRows - std::max(VisibleBodyRows(), 1)));
    verticalScrollBar()->setPageStep(std::max(VisibleBodyRows(), 1));
    // The scroll bar would show or hide only at the area's next layout; setting the policy lays
    // the area out at once, so a long game sees its scroll bar with the row that needs it.
    setVerticalScrollBarPolicy(verticalScrollBarPolicy());
}

int ScoreGrid::TopRow() const {
    return 1 + verticalScrollBar()->value();
}

QString ScoreGrid::CellText(int column, int row) const {
    if (column < 0 || column >= columns_ || row < 0 || row >= rows_) return {};
    if (row == 0) return sources_.name ? sources_.name(column) : QString();
    if (blank_ || !sources_.entry) return {};
    const int v = sources_.entry(column, row - 1);
    return LetterOfEntry(v) != 0 ? QString() : QString::number(v);
}

QString ScoreGrid::CellPicture(int column, int row) const {
    if (column < 0 || column >= columns_ || row < 1 || row >= rows_ || blank_ || !sources_.entry)
        return {};
    const int v = sources_.entry(column, row - 1);
    const int letter = LetterOfEntry(v);
    return letter != 0 ? QStringLiteral("LET%1").arg(letter) : QString();
}

// visualRow is the place on the screen, not the row of the table: 0 is the header, 1 is whatever
// row TopRow names.
QRect ScoreGrid::CellRect(int column, int visualRow) const {
    const int left = column * (columnWidth_ + kLineWidth);
    if (visualRow == 0) return {left, 0, columnWidth_, HeaderHeight()};
    return {left, HeaderPitch() + (visualRow - 1) * Pitch(), columnWidth_, rowHeight_};
}

namespace {

// A dark desktop's body colour would leave the paper tint a middle grey on which neither a dark
// nor a light ink reads; its rows are tinted towards a deep green instead.
bool IsDark(const QColor& colour) {
    return colour.lightnessF() < 0.5;
}

}  // namespace

QColor ScoreGrid::RowTextColour(int row) const {
    return IsDark(RowColour(row)) ? QColor(236, 240, 226) : QColor(24, 40, 28);
}

QColor ScoreGrid::LetterColour(int row) const {
    return IsDark(RowColour(row)) ? QColor(255, 138, 122) : QColor(168, 32, 16);
}

QColor ScoreGrid::RowColour(int row) const {
    // Even rows are 6 percent darker. A white body with the light tint gives red 255 * 0.45 + 226
    // * 0.55 = 239 in odd rows and 225 in even ones. The inks are chosen from this mixed colour,
    // not from the body colour.
    const QColor tint = IsDark(bodyColour_) ? QColor(24, 52, 34) : QColor(226, 238, 220);
    const double deeper = row % 2 == 0 ? 0.94 : 1.0;
    auto mix = [&](int body, int green) {
        return static_cast<int>(std::lround((body * 0.45 + green * 0.55) * deeper));
    };
    return {mix(bodyColour_.red(), tint.red()), mix(bodyColour_.green(), tint.green()),
            mix(bodyColour_.blue(), tint.blue())};
}

// Works out the width needed at a scale without touching the current layout. The widest name sets
// one width for all columns; adding the lines, the 2 pixels and kNarrowing mirrors SizeColumns, so
// a widget this wide gets columns at least that wide.
int ScoreGrid::ContentWidth(double scale, bool twoLines) const {
    QFont face = font();
    face.setPixelSize(std::max(1, static_cast<int>(std::lround(kFontSize * scale))));
    face.setBold(true);
    const QFontMetrics metrics(face);
    const int padding = static_cast<int>(std::lround(8 * scale));
    int column = std::max(static_cast<int>(std::lround(45 * scale)),
                          metrics.horizontalAdvance(QStringLiteral("-99")) + padding);
    for (int c = 0; c < columns_ && sources_.name; ++c) {
        const QString name = sources_.name(c);
        for (const QString& line : twoLines ? HeaderLines(name, metrics, 0) : QStringList{name})
            column = std::max(column, metrics.horizontalAdvance(line) + padding);
    }
    return columns_ * (column + kLineWidth) + 2 + (narrow_ ? kNarrowing : 0);
}

void ScoreGrid::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), PanelColour());
    const QColor line(0, 0, 0, 40);
    const QFont bold = HeaderFont();
    const QFontMetrics metrics(font());
    const QFontMetrics boldMetrics(bold);
    const int textTop = std::max(1, (rowHeight_ - metrics.height()) / 2);
    const int gridWidth = columns_ * (columnWidth_ + kLineWidth);

    auto drawRow = [&](int row, int visualRow) {
        const QRect cells = CellRect(0, visualRow);
        const QRect band(0, cells.top(), gridWidth, cells.height() + kLineWidth);
        painter.fillRect(band, row == 0 ? HeaderColour() : RowColour(row));
        for (int c = 0; c < columns_; ++c) {
            const QRect cell = CellRect(c, visualRow);
            if (c + 1 < columns_) {
                painter.setPen(row == 0 ? QColor(255, 255, 255, 30) : line);
                painter.drawLine(cell.right() + 1, cell.top() + 2, cell.right() + 1,
                                 cell.bottom() - 1);
            }
            const QString picture = CellPicture(c, row);
            if (!picture.isEmpty() && sources_.picture) {
                // The letters come at the table's scale; a panel drawn smaller takes them in.
                // Only the letters' shape is taken from the picture; their ink is the row's.
                QPixmap pixmap = sources_.picture(picture);
                {
                    // The pixmap is a copy that Qt detaches on painting, so the source's picture
                    // keeps its colours. The block ends this painter before the pixmap is drawn
                    // below.
                    QPainter ink(&pixmap);
                    ink.setCompositionMode(QPainter::CompositionMode_SourceIn);
                    ink.fillRect(pixmap.rect(), LetterColour(row));
                }
                // Shrinks to the cell but never enlarges: a 45 by 20 letter becomes 30 by 13 in a
                // cell of 30 by 20, and stays 45 by 20 in one of 90 by 40.
                const QSize size = pixmap.deviceIndependentSize().toSize().boundedTo(
                    pixmap.deviceIndependentSize().toSize().scaled(cell.size(),
                                                                   Qt::KeepAspectRatio));
                painter.drawPixmap(
                    QRect(QPoint((cell.left() + cell.right() + 1 - size.width()) / 2,
                                 (cell.top() + cell.bottom() + 1 - size.height()) / 2),
                          size),
                    pixmap);
                continue;
            }
            const QString text = ShownText(c, row);
            if (text.isEmpty()) continue;
            painter.setFont(row == 0 ? bold : font());
            painter.setPen(row == 0 ? HeaderTextColour() : RowTextColour(row));
            const QFontMetrics& shown = row == 0 ? boldMetrics : metrics;
            const QStringList lines = text.split(QLatin1Char('\n'));
            const int linesTop =
                cell.top() +
                std::max(1, (cell.height() - shown.height() * static_cast<int>(lines.size())) / 2);
            painter.save();
            painter.setClipRect(cell);
            for (qsizetype i = 0; i < lines.size(); ++i) {
                const int left =
                    cell.left() + cell.width() / 2 - shown.horizontalAdvance(lines[i]) / 2;
                const int top = lines.size() > 1 ? linesTop + static_cast<int>(i) * shown.height()
                                                 : cell.top() + textTop;
                painter.drawText(std::max(cell.left() + 2, left), top + shown.ascent(), lines[i]);
            }
            painter.restore();
        }
    };

    drawRow(0, 0);
    const int top = TopRow();
    int last = 0;
    for (int row = top, visual = 1; row < rows_; ++row, ++visual) {
        // Drawing stops at the first row that starts below the viewport, so a row cut off by the
        // lower edge is still drawn.
        if (CellRect(0, visual).top() > viewport()->height()) break;
        drawRow(row, visual);
        last = visual;
    }
    // The header's lower edge and the table's own, which the panel's green takes on from.
    painter.setPen(QColor(0, 0, 0, 90));
    painter.drawLine(0, HeaderPitch() - 1, gridWidth - 1, HeaderPitch() - 1);
    const int bottom = CellRect(0, last).bottom() + kLineWidth;
    painter.drawLine(0, bottom, gridWidth - 1, bottom);
}

// Tries a header name on one line, then on two, then shortened; body text comes back as it is. The
// header is measured in bold because it is painted in bold.
QString ScoreGrid::ShownText(int column, int row) const {
    const QString text = CellText(column, row);
    QFont face = font();
    face.setBold(row == 0);
    const QFontMetrics metrics(face);
    const int room = columnWidth_ - 3;
    if (row != 0 || metrics.horizontalAdvance(text) <= room) return text;
    const QStringList lines = HeaderLines(text, metrics, room);
    if (lines.size() > 1 && metrics.horizontalAdvance(lines[0]) <= room &&
        metrics.horizontalAdvance(lines[1]) <= room)
        return lines.join(QLatin1Char('\n'));
    // The seat number that tells computers of one name apart is kept whole.
    static const QRegularExpression seatNumber(QStringLiteral(" (\\(\\d\\))$"));
    const QRegularExpressionMatch match = seatNumber.match(text);
    if (!match.hasMatch()) return metrics.elidedText(text, Qt::ElideRight, room);
    const QString number = match.captured(1);
    // «Анастасия (2)» may become «Анаст…(2)»: the match starts at the space, so the space goes
    // too, and the number's width is taken from the room before the name is shortened.
    return metrics.elidedText(text.left(match.capturedStart()), Qt::ElideRight,
                              room - metrics.horizontalAdvance(number)) +
           number;
}

bool ScoreGrid::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QAbstractScrollArea::viewportEvent(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const int column = help->pos().x() / (columnWidth_ + kLineWidth);
    // Below the header, or past the last column, the name is empty and the tooltip hides. A name
    // shown on two lines differs from the full one by its line break, so it gets a tooltip too.
    const QString name = help->pos().y() < HeaderHeight() ? CellText(column, 0) : QString();
    if (name.isEmpty() || name == ShownText(column, 0))
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), name, viewport());
    return true;
}

void ScoreGrid::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The window may be maximised only after the table was sized (the window manager decides
    // late); columns that do not fit their panel help nobody, so they follow the new width.
    SizeColumns();
    // Follows SizeColumns because a new column width can switch the header between one line and
    // two.
    UpdateScrollBar();
}

}  // namespace lumo
