#include "ui/table_layout.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "ui/table_pictures.h"

namespace lumo {

namespace {

constexpr int kFeltWidth = 597;
constexpr QPoint kStockAt{225, 218};
constexpr QPoint kPileAt{303, 218};
constexpr QPoint kSuitAt{381, 251};
constexpr QPoint kLabelAt[] = {{}, {6, 269}, {6, 245}, {518, 245}, {518, 269}};
constexpr QPoint kPointsAt[] = {{}, {33, 289}, {33, 218}, {541, 218}, {541, 289}};
constexpr QPoint kMarkerAt[] = {{}, {95, 269}, {95, 213}, {454, 213}, {454, 269}};
constexpr int kLabelFont = 13;
constexpr int kSmallestLabelFont = 7;
constexpr int kPointsFont = 19;
constexpr QPoint kSuitDialogAt{182, 216};
constexpr QPoint kGameOverAt{177, 182};

QPoint HandPicturePosition(int seat, int slot) {
    const int column = slot % 4;
    const int row = slot / 4;
    const int left = (seat <= 2 ? 3 : 303) + 74 * column;
    const int top = TableLayout::IsBottomSeat(seat) ? 433 - 37 * row : 4 + 37 * row;
    return {left, top};
}

double FittingScale(QSize client) {
    const double across = static_cast<double>(client.width()) / TableLayout::kDesignClient.width();
    const double down = static_cast<double>(client.height()) / TableLayout::kDesignClient.height();
    return std::min(across, down);
}

// The margin comes in only above the design scale, so the design size keeps its places.
double MarginedScale(QSize client) {
    const QSize inside = client - QSize(2 * TableLayout::kEdgeMargin, 2 * TableLayout::kEdgeMargin);
    return std::min(FittingScale(client), std::max(1.0, FittingScale(inside)));
}

}  // namespace

// A window larger than every screen (a stored place gone wrong, or a window spread over
// several) draws the table no larger than the largest screen would: the pictures drawn for it
// stay the size some screen can show.
double TableLayout::ScaleFor(QSize client) {
    double scale = MarginedScale(client);
    double largest = 0;
    for (const QScreen* screen : QGuiApplication::screens())
        largest = std::max(largest, MarginedScale(screen->size()));
    if (largest > 0) scale = std::min(scale, largest);
    return std::max(kSmallestScale, scale);
}

QRect TableLayout::DesignRect(int picture) {
    if (IsHandImage(picture))
        return {HandPicturePosition(SeatOfImage(picture), SlotOfImage(picture)), kCardSize};
    if (picture == kStockImage) return {kStockAt, kCardSize};
    if (picture == kPileImage) return {kPileAt, kCardSize};
    if (picture == kSuitImage) return {kSuitAt, kSuitSize};
    if (picture > kSuitImage && picture <= kLastImage)
        return {kMarkerAt[picture - kSuitImage], kMarkerSize};
    return {};
}

std::vector<QRect> TableLayout::Dividers() {
    return {QRect(298, 2, 2, 211), QRect(298, 319, 2, 214), QRect(1, 264, 150, 2),
            QRect(448, 264, 149, 2)};
}

QRect TableLayout::StockFrame() {
    return {149, 213, 300, 106};
}

QFont TableLayout::TableFont(int pixelSize) {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    return font;
}

bool TableLayout::Fit(QSize client) {
    const double scale = ScaleFor(client);
    const int scoreWidth =
        scoreWidth_ ? scoreWidth_(scale) : static_cast<int>(std::lround(kScorePanelWidth * scale));
    const int feltWidth = std::max(client.width() - scoreWidth, 1);
    felt_ = QRect(0, 0, feltWidth, client.height());
    scorePanel_ = QRect(feltWidth, 0, scoreWidth, client.height());
    const QPoint origin(
        std::max(0, (feltWidth - static_cast<int>(std::lround(kFeltWidth * scale))) / 2),
        std::max(
            0,
            (client.height() - static_cast<int>(std::lround(kDesignClient.height() * scale))) / 2));
    if (scale == scale_ && origin == origin_) return false;
    scale_ = scale;
    origin_ = origin;
    for (const auto& [widget, design] : placed_)
        widget->setGeometry(Scaled(design));
    return true;
}

int TableLayout::Scaled(int design) const {
    return static_cast<int>(std::lround(design * scale_));
}

QRect TableLayout::Scaled(QRect design) const {
    return {At(design.topLeft()), QSize(Scaled(design.width()), Scaled(design.height()))};
}

QPoint TableLayout::At(QPoint design) const {
    return origin_ + QPoint(Scaled(design.x()), Scaled(design.y()));
}

void TableLayout::Place(QWidget* widget, QRect design) {
    widget->setGeometry(Scaled(design));
    placed_.emplace_back(widget, design);
}

QPoint TableLayout::NameAt(int seat) const {
    return At(kLabelAt[seat]);
}

QPoint TableLayout::PointsAt(int seat) const {
    return At(kPointsAt[seat]);
}

int TableLayout::NameFontSize() const {
    return std::max(1, Scaled(kLabelFont));
}

int TableLayout::SmallestNameFontSize() const {
    return std::max(1, Scaled(kSmallestLabelFont));
}

int TableLayout::PointsFontSize() const {
    return std::max(1, Scaled(kPointsFont));
}

int TableLayout::ButtonFontSize() const {
    return std::max(1, Scaled(kButtonFont));
}

TableLayout::NameRoom TableLayout::NameRoomOf(int seat) const {
    const bool right = seat == 3 || seat == 4;
    return {At(kLabelAt[seat]).x(), origin_.x() + Scaled(right ? 505 : 6),
            origin_.x() + Scaled(right ? kFeltWidth - 2 : 94)};
}

QPoint TableLayout::SuitDialogAt() const {
    return At(kSuitDialogAt);
}

QPoint TableLayout::GameOverAt() const {
    return At(kGameOverAt);
}

}  // namespace lumo
