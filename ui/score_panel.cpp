#include "ui/score_panel.h"

#include <QListWidget>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "model/scoring.h"
#include "ui/score_grid.h"
#include "ui/table_layout.h"

namespace lumo {

namespace {

// As much of a name as the strip holds; the number that tells seats of one name apart
// («Лумик (2)», «Игрок 3») stays whole.
QString StripName(const QString& name, const QFont& font, int room) {
    const QFontMetrics metrics(font);
    if (metrics.horizontalAdvance(name) <= room) return name;
    static const QRegularExpression seatNumber(QStringLiteral(" (\\(\\d\\)|\\d+)$"));
    const QRegularExpressionMatch match = seatNumber.match(name);
    if (!match.hasMatch()) return metrics.elidedText(name, Qt::ElideRight, room);
    const QString number = match.captured(1);
    return metrics.elidedText(name.left(match.capturedStart()), Qt::ElideRight,
                              room - metrics.horizontalAdvance(number)) +
           number;
}

}  // namespace

ScorePanel::ScorePanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ScorePanel"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    grid_ = new ScoreGrid(this);
    log_ = new QListWidget(this);
    log_->setObjectName(QStringLiteral("MoveLog"));
    log_->setWordWrap(true);
    log_->setFocusPolicy(Qt::NoFocus);  // the keys stay with the hand
    log_->setSelectionMode(QAbstractItemView::NoSelection);
    log_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    log_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    log_->setFrameShape(QFrame::NoFrame);
    QPalette paper = log_->palette();
    paper.setColor(QPalette::Base, ScoreGrid::PanelColour().darker(115));
    paper.setColor(QPalette::Text, QColor(236, 240, 226));
    log_->setPalette(paper);
    foldButton_ = new QToolButton(this);
    foldButton_->setObjectName(QStringLiteral("ScoreFoldButton"));
    foldButton_->setAutoRaise(true);
    foldButton_->setFocusPolicy(Qt::NoFocus);
    foldButton_->setCursor(Qt::ArrowCursor);
    QPalette light = foldButton_->palette();
    light.setColor(QPalette::ButtonText, ScoreGrid::HeaderTextColour());
    light.setColor(QPalette::Button, ScoreGrid::HeaderColour());
    foldButton_->setPalette(light);
    connect(foldButton_, &QToolButton::clicked, this, &ScorePanel::FoldClicked);
    // The strip shows the seats of the new game at once.
    connect(grid_, &ScoreGrid::ColumnsChanged, this, qOverload<>(&QWidget::update));
    SetFolded(false);
}

void ScorePanel::SetFolded(bool folded) {
    folded_ = folded;
    foldButton_->setText(folded ? QStringLiteral("«") : QStringLiteral("»"));
    foldButton_->setToolTip(folded ? QStringLiteral("Развернуть таблицу очков (F8)")
                                   : QStringLiteral("Свернуть таблицу очков (F8)"));
    grid_->setVisible(!folded);
    log_->setVisible(!folded);
    Arrange();
    update();
}

// Past the design size the panel's text grows a third as fast as the cards.
double ScorePanel::PanelScale(double tableScale) {
    return tableScale <= 1.0 ? tableScale : 1.0 + (tableScale - 1.0) / 3.0;
}

void ScorePanel::SetScale(double tableScale) {
    const double scale = PanelScale(tableScale);
    scale_ = scale;
    grid_->SetScale(scale);
    QFont face = foldButton_->font();
    face.setBold(true);
    face.setPixelSize(std::max(1, static_cast<int>(std::lround(14 * scale))));
    foldButton_->setFont(face);
    QFont told = log_->font();
    told.setPixelSize(std::max(1, static_cast<int>(std::lround(12 * scale))));
    log_->setFont(told);
    Arrange();
}

// The panel is as wide as its names on one line need, within the design's share; where the share
// cannot hold them, the names that need it take two lines, and the panel is as wide as that
// needs, so that no name is cut.
int ScorePanel::WidthAt(double tableScale) const {
    const double scale = PanelScale(tableScale);
    const auto scaled = [scale](int design) {
        return static_cast<int>(std::lround(design * scale));
    };
    if (folded_) return scaled(kStripWidth);
    const int share = scaled(TableLayout::kScorePanelWidth);
    const int least = scaled(kLeastWidth);
    const int margins = 2 * std::max(1, scaled(4));
    const int oneLine = grid_->ContentWidth(scale) + margins;
    const int twoLines = grid_->ContentWidth(scale, true) + margins;
    return std::max({least, twoLines, std::min(share, oneLine)});
}

void ScorePanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Arrange();
}

void ScorePanel::Arrange() {
    const int bar = std::max(1, static_cast<int>(std::lround(kBarHeight * scale_)));
    const int margin = std::max(1, static_cast<int>(std::lround(4 * scale_)));
    foldButton_->setGeometry(folded_ ? (width() - bar) / 2 : margin / 2, 0, bar, bar);
    // The scores above (they scroll in a long game), the log below them.
    const int room = std::max(1, height() - 2 * bar - 2 * margin);
    const int scores = std::max(1, room * 11 / 20);
    grid_->setGeometry(margin, bar, std::max(1, width() - 2 * margin), scores);
    logTop_ = bar + scores + margin;
    log_->setGeometry(margin, logTop_ + bar, std::max(1, width() - 2 * margin),
                      std::max(1, height() - logTop_ - bar - margin));
}

// The lines told so far stay as they were shown; only the last may have taken in more of its
// move, and a new game's log may be shorter than the last one's.
void ScorePanel::ShowLog(const std::vector<std::string>& lines) {
    const int told = static_cast<int>(lines.size());
    if (told < log_->count()) log_->clear();
    const bool atBottom =
        log_->verticalScrollBar()->value() >= log_->verticalScrollBar()->maximum();
    if (log_->count() > 0)
        log_->item(log_->count() - 1)
            ->setText(QString::fromStdString(lines[static_cast<size_t>(log_->count() - 1)]));
    for (int i = log_->count(); i < told; ++i)
        log_->addItem(QString::fromStdString(lines[static_cast<size_t>(i)]));
    // A player who scrolled up to read is left there.
    if (atBottom) log_->scrollToBottom();
}

void ScorePanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), ScoreGrid::PanelColour());
    const int bar = std::max(1, static_cast<int>(std::lround(kBarHeight * scale_)));
    // Its edge towards the felt: a groove as the felt's own lines.
    painter.fillRect(QRect(0, 0, 1, height()), QColor(0, 0, 0, 110));
    painter.fillRect(QRect(1, 0, 1, height()), QColor(255, 255, 255, 28));
    if (!folded_) {
        QFont face = font();
        face.setPixelSize(std::max(1, static_cast<int>(std::lround(12 * scale_))));
        face.setBold(true);
        painter.setFont(face);
        painter.setPen(ScoreGrid::HeaderTextColour());
        painter.drawText(QRect(bar, 0, width() - 2 * bar, bar), Qt::AlignCenter,
                         QStringLiteral("Очки"));
        painter.drawText(QRect(bar, logTop_, width() - 2 * bar, bar), Qt::AlignCenter,
                         QStringLiteral("Ход игры"));
        return;
    }
    PaintStrip(painter);
}

// Each seat in play: the first letters of its name on the band, its score under it, and the
// letters of «ЛУМО» it has taken.
void ScorePanel::PaintStrip(QPainter& painter) const {
    if (!standing_) return;
    const auto scaled = [this](double design) {
        return std::max(1, static_cast<int>(std::lround(design * scale_)));
    };
    const int bar = scaled(kBarHeight);
    const int block = scaled(58);
    QFont small = font();
    small.setPixelSize(scaled(10));
    small.setBold(true);
    QFont large = font();
    large.setPixelSize(scaled(16));
    large.setBold(true);
    for (int column = 0; column < grid_->ColumnCount(); ++column) {
        const Standing standing = standing_(column);
        const int top = bar + scaled(4) + column * block;
        const QRect band(scaled(3), top, width() - scaled(6), scaled(15));
        painter.fillRect(band, ScoreGrid::HeaderColour());
        painter.setFont(small);
        painter.setPen(ScoreGrid::HeaderTextColour());
        painter.drawText(band, Qt::AlignCenter, StripName(standing.name, small, band.width() - 2));
        painter.setFont(large);
        painter.setPen(QColor(250, 246, 220));
        painter.drawText(QRect(0, band.bottom() + 1, width(), scaled(22)), Qt::AlignCenter,
                         QString::number(standing.score));
        if (standing.letters > 0) {
            painter.setFont(small);
            painter.setPen(QColor(255, 138, 122));
            painter.drawText(QRect(0, band.bottom() + scaled(23), width(), scaled(14)),
                             Qt::AlignCenter,
                             QString::fromStdString(LettersTaken(standing.letters)).toLower());
        }
    }
}

}  // namespace lumo
