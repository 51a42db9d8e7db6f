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
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    viewport()->repaint();
}

void ScoreGrid::Narrow() {
    narrow_ = true;
    SizeColumns();
    viewport()->repaint();
    emit ColumnsChanged();
}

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
    columnWidth_ = std::max(1, (width() - (columns_ - 1) * kLineWidth - spare) / columns_);
}

int ScoreGrid::VisibleBodyRows() const {
    return std::max(0, (viewport()->height() - Pitch()) / Pitch());
}

void ScoreGrid::UpdateScrollBar() {
    const int bodyRows = rows_ - 1;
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

QRect ScoreGrid::CellRect(int column, int visualRow) const {
    return {column * (columnWidth_ + kLineWidth), visualRow * Pitch(), columnWidth_, rowHeight_};
}

QColor ScoreGrid::RowColour(int row) const {
    const QColor tint(226, 238, 220);
    const double deeper = row % 2 == 0 ? 0.94 : 1.0;
    auto mix = [&](int body, int green) {
        return static_cast<int>(std::lround((body * 0.45 + green * 0.55) * deeper));
    };
    return {mix(bodyColour_.red(), tint.red()), mix(bodyColour_.green(), tint.green()),
            mix(bodyColour_.blue(), tint.blue())};
}

int ScoreGrid::ContentWidth(double scale) const {
    QFont face = font();
    face.setPixelSize(std::max(1, static_cast<int>(std::lround(kFontSize * scale))));
    face.setBold(true);
    const QFontMetrics metrics(face);
    const int padding = static_cast<int>(std::lround(8 * scale));
    int column = std::max(static_cast<int>(std::lround(45 * scale)),
                          metrics.horizontalAdvance(QStringLiteral("-99")) + padding);
    for (int c = 0; c < columns_ && sources_.name; ++c)
        column = std::max(column, metrics.horizontalAdvance(sources_.name(c)) + padding);
    return columns_ * (column + kLineWidth) + 2 + (narrow_ ? kNarrowing : 0);
}

void ScoreGrid::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), PanelColour());
    const QColor line(0, 0, 0, 40);
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics metrics(font());
    const QFontMetrics boldMetrics(bold);
    const int textTop = std::max(1, (rowHeight_ - metrics.height()) / 2);
    const int gridWidth = columns_ * (columnWidth_ + kLineWidth);

    auto drawRow = [&](int row, int visualRow) {
        const QRect band(0, visualRow * Pitch(), gridWidth, Pitch());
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
                const QPixmap pixmap = sources_.picture(picture);
                const QSize size = pixmap.deviceIndependentSize().toSize();
                painter.drawPixmap((cell.left() + cell.right() + 1 - size.width()) / 2,
                                   (cell.top() + cell.bottom() + 1 - size.height()) / 2, pixmap);
                continue;
            }
            const QString text = ShownText(c, row);
            if (text.isEmpty()) continue;
            painter.setFont(row == 0 ? bold : font());
            painter.setPen(row == 0 ? HeaderTextColour() : QColor(24, 40, 28));
            const QFontMetrics& shown = row == 0 ? boldMetrics : metrics;
            const int left = cell.left() + cell.width() / 2 - shown.horizontalAdvance(text) / 2;
            painter.save();
            painter.setClipRect(cell);
            painter.drawText(std::max(cell.left() + 2, left),
                             cell.top() + textTop + metrics.ascent(), text);
            painter.restore();
        }
    };

    drawRow(0, 0);
    const int top = TopRow();
    int last = 0;
    for (int row = top, visual = 1; row < rows_; ++row, ++visual) {
        if (visual * Pitch() > viewport()->height()) break;
        drawRow(row, visual);
        last = visual;
    }
    // The header's lower edge and the table's own, which the panel's green takes on from.
    painter.setPen(QColor(0, 0, 0, 90));
    painter.drawLine(0, Pitch() - 1, gridWidth - 1, Pitch() - 1);
    painter.drawLine(0, (last + 1) * Pitch() - 1, gridWidth - 1, (last + 1) * Pitch() - 1);
}

QString ScoreGrid::ShownText(int column, int row) const {
    const QString text = CellText(column, row);
    QFont face = font();
    face.setBold(row == 0);
    const QFontMetrics metrics(face);
    const int room = columnWidth_ - 3;
    if (row != 0 || metrics.horizontalAdvance(text) <= room) return text;
    // The seat number that tells computers of one name apart is kept whole.
    static const QRegularExpression seatNumber(QStringLiteral(" (\\(\\d\\))$"));
    const QRegularExpressionMatch match = seatNumber.match(text);
    if (!match.hasMatch()) return metrics.elidedText(text, Qt::ElideRight, room);
    const QString number = match.captured(1);
    return metrics.elidedText(text.left(match.capturedStart()), Qt::ElideRight,
                              room - metrics.horizontalAdvance(number)) +
           number;
}

bool ScoreGrid::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QAbstractScrollArea::viewportEvent(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const int column = help->pos().x() / (columnWidth_ + kLineWidth);
    const QString name = help->pos().y() < rowHeight_ ? CellText(column, 0) : QString();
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
    UpdateScrollBar();
}

}  // namespace lumo
