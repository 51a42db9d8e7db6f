#include "ui/table_layout.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "model/game_state.h"
#include "ui/table_pictures.h"

namespace lumo {

namespace {

constexpr QSize kDesignFelt{597, 531};
constexpr QPoint kStockAt{225, 218};
constexpr QPoint kPileAt{303, 218};
constexpr QPoint kSuitAt{381, 251};
constexpr QRect kStockFrame{149, 213, 300, 106};
constexpr int kDividerAt = 298;  // the line between the left and the right quarters
constexpr int kLineHeight = 22;  // the line of a seat's name along the felt's edge
constexpr int kLabelFont = 13;
constexpr int kSmallestLabelFont = 7;
constexpr int kPointsFont = 17;
constexpr int kBadgeFont = 11;
constexpr int kPointsWidth = 36;  // the points of a round, "-99" at most
constexpr QPoint kSuitDialogAt{182, 216};
constexpr QPoint kGameOverAt{177, 182};
// A hand spaces its cards as one of a deal's four cards would be, or closer: a deal lays each
// card where it stays.
constexpr int kSteadyHand = 4;
// Beyond this the table would only draw cards larger than any screen shows.
constexpr double kLargestScale = 8.0;

int ScaledBy(double scale, int design) {
    return static_cast<int>(std::lround(design * scale));
}

// Everything on the felt follows from its size and the scale.
struct FeltGeometry {
    QSize felt;
    double scale;
    QPoint origin;

    FeltGeometry(QSize feltSize, double s)
        : felt(feltSize),
          scale(s),
          origin((feltSize.width() - ScaledBy(s, kDesignFelt.width())) / 2,
                 (feltSize.height() - ScaledBy(s, kDesignFelt.height())) / 2) {}

    int Scaled(int design) const { return ScaledBy(scale, design); }
    int Edge() const { return std::max(2, Scaled(4)); }
    int Gap() const { return std::max(2, Scaled(4)); }
    int Line() const { return Scaled(kLineHeight); }
    QSize Card() const {
        return {Scaled(TableLayout::kCardSize.width()), Scaled(TableLayout::kCardSize.height())};
    }
    int DividerX() const { return origin.x() + Scaled(kDividerAt); }
    int FrameTop() const { return origin.y() + Scaled(kStockFrame.top()); }
    int FrameBottom() const { return FrameTop() + Scaled(kStockFrame.height()); }

    QRect HandRoom(int seat) const {
        const bool left = seat == 1 || seat == 2;
        const int x0 = left ? Edge() : DividerX() + Scaled(2) + Gap();
        const int x1 = left ? DividerX() - Gap() : felt.width() - Edge();
        const bool bottom = TableLayout::IsBottomSeat(seat);
        const int y0 = bottom ? FrameBottom() + Gap() : Edge() + Line();
        const int y1 = bottom ? felt.height() - Edge() - Line() : FrameTop() - Gap();
        return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }

    QRect NameLine(int seat) const {
        const QRect room = HandRoom(seat);
        const int top = TableLayout::IsBottomSeat(seat) ? felt.height() - Edge() - Line() : Edge();
        return {room.left(), top, room.width(), Line()};
    }

    // The longest hand a seat may hold lies readable in every quarter, and the centre fits.
    bool HoldsLongestHands() const {
        if (Scaled(kStockFrame.width()) + 2 * Edge() > felt.width()) return false;
        for (int seat = 1; seat <= kSeats; ++seat)
            if (!TableLayout::ShapeFor(kHandSlots, HandRoom(seat).size(), Card(), Gap()))
                return false;
        return true;
    }
};

int DesignScoreWidth(double scale) {
    return ScaledBy(scale, TableLayout::kScorePanelWidth);
}

bool FitsAt(QSize client, double scale, const TableLayout::ScoreWidth& scoreWidth) {
    const int score = scoreWidth ? scoreWidth(scale) : DesignScoreWidth(scale);
    const QSize felt(client.width() - score, client.height());
    return felt.width() > 0 && FeltGeometry(felt, scale).HoldsLongestHands();
}

// Scales go by 256ths, so that a scale found is one tried.
constexpr int kScaleSteps = 256;

// The largest scale that fits: the cards grow with the room as long as the longest hand still
// fits. Roundings may let a slightly larger scale fit where a smaller did not; the scale found
// is one that fits.
double BestScale(QSize client, const TableLayout::ScoreWidth& scoreWidth) {
    const auto scaleOf = [](int steps) { return static_cast<double>(steps) / kScaleSteps; };
    int fits = static_cast<int>(std::lround(TableLayout::kSmallestScale * kScaleSteps));
    int fails = static_cast<int>(std::lround(kLargestScale * kScaleSteps));
    if (!FitsAt(client, scaleOf(fits), scoreWidth)) return scaleOf(fits);
    while (fails - fits > 1) {
        const int middle = (fits + fails) / 2;
        (FitsAt(client, scaleOf(middle), scoreWidth) ? fits : fails) = middle;
    }
    return scaleOf(fits);
}

// A hand that no shape holds readable (a window smaller than the table needs) lies in four rows
// at most, as close as its room makes it.
TableLayout::HandShape CrowdedShape(int cards, QSize room, QSize card) {
    TableLayout::HandShape shape;
    shape.rows = std::clamp(cards, 1, 4);
    shape.perRow = (cards + shape.rows - 1) / shape.rows;
    shape.across =
        shape.perRow > 1 ? std::max(1, (room.width() - card.width()) / (shape.perRow - 1)) : 0;
    shape.down =
        shape.rows > 1 ? std::max(1, (room.height() - card.height()) / (shape.rows - 1)) : 0;
    return shape;
}

}  // namespace

// A window larger than every screen (a stored place gone wrong, or a window spread over
// several) draws the table no larger than the largest screen would: the pictures drawn for it
// stay the size some screen can show.
double TableLayout::ScaleFor(QSize client, const ScoreWidth& scoreWidth) {
    double scale = BestScale(client, scoreWidth);
    double largest = 0;
    for (const QScreen* screen : QGuiApplication::screens())
        largest = std::max(largest, BestScale(screen->size(), scoreWidth));
    if (largest > 0 && largest < scale) {
        scale = largest;
        while (scale > kSmallestScale && !FitsAt(client, scale, scoreWidth))
            scale -= 1.0 / kScaleSteps;
    }
    return std::max(kSmallestScale, scale);
}

std::optional<TableLayout::HandShape> TableLayout::ShapeFor(int cards, QSize room, QSize card,
                                                            int gap) {
    if (room.width() < card.width() || room.height() < card.height()) return std::nullopt;
    cards = std::max(cards, 1);
    const int leastAcross = static_cast<int>(std::ceil(kReadableAcross * card.width()));
    const int leastDown = static_cast<int>(std::ceil(kReadableDown * card.height()));
    for (int rows = 1; rows <= cards; ++rows) {
        HandShape shape;
        shape.perRow = (cards + rows - 1) / rows;
        shape.rows = (cards + shape.perRow - 1) / shape.perRow;
        shape.across = card.width() + gap;
        if (shape.perRow > 1)
            shape.across =
                std::min(shape.across, (room.width() - card.width()) / (shape.perRow - 1));
        if (shape.across < leastAcross) continue;
        shape.down = card.height() + gap;
        if (shape.rows > 1)
            shape.down = std::min(shape.down, (room.height() - card.height()) / (shape.rows - 1));
        // More rows only bring them closer.
        if (shape.down < leastDown) return std::nullopt;
        return shape;
    }
    return std::nullopt;
}

QRect TableLayout::DesignRect(int picture) {
    if (picture == kStockImage) return {kStockAt, kCardSize};
    if (picture == kPileImage) return {kPileAt, kCardSize};
    if (picture == kSuitImage) return {kSuitAt, kSuitSize};
    return {};
}

QFont TableLayout::TableFont(int pixelSize) {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    return font;
}

bool TableLayout::Fit(QSize client) {
    const double scale = ScaleFor(client, scoreWidth_);
    const int scoreWidth = scoreWidth_ ? scoreWidth_(scale) : DesignScoreWidth(scale);
    const int feltWidth = std::max(client.width() - scoreWidth, 1);
    const QRect felt(0, 0, feltWidth, client.height());
    const FeltGeometry geometry(felt.size(), scale);
    const bool moved = scale != scale_ || geometry.origin != origin_ || felt != felt_;
    felt_ = felt;
    scorePanel_ = QRect(feltWidth, 0, scoreWidth, client.height());
    if (!moved) return false;
    scale_ = scale;
    origin_ = geometry.origin;
    for (const auto& [widget, design] : placed_)
        widget->setGeometry(Scaled(design));
    return true;
}

int TableLayout::Scaled(int design) const {
    return ScaledBy(scale_, design);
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

int TableLayout::Edge() const {
    return FeltGeometry(felt_.size(), scale_).Edge();
}

int TableLayout::Gap() const {
    return FeltGeometry(felt_.size(), scale_).Gap();
}

QRect TableLayout::HandRoom(int seat) const {
    return FeltGeometry(felt_.size(), scale_).HandRoom(seat);
}

QRect TableLayout::CardPlace(int seat, int index, int count) const {
    const QRect room = HandRoom(seat);
    const QSize card = SizeOf(kCardSize);
    const int spaced = std::max(count, kSteadyHand);
    const HandShape shape = ShapeFor(spaced, room.size(), card, Gap())
                                .value_or(CrowdedShape(spaced, room.size(), card));
    const int row = index / shape.perRow;
    const int column = index % shape.perRow;
    const int left = room.left() + column * shape.across;
    const int top = IsBottomSeat(seat) ? room.bottom() + 1 - card.height() - row * shape.down
                                       : room.top() + row * shape.down;
    return {QPoint(left, top), card};
}

QRect TableLayout::NameLine(int seat) const {
    return FeltGeometry(felt_.size(), scale_).NameLine(seat);
}

int TableLayout::LineGap() const {
    return std::max(3, Scaled(8));
}

QPoint TableLayout::NameAt(int seat) const {
    return NameLine(seat).topLeft();
}

QPoint TableLayout::PointsAt(int seat) const {
    const QRect line = NameLine(seat);
    return {line.right() + 1 - Scaled(kPointsWidth), line.top()};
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

int TableLayout::BadgeFontSize() const {
    return std::max(1, Scaled(kBadgeFont));
}

int TableLayout::ButtonFontSize() const {
    return std::max(1, Scaled(kButtonFont));
}

// A name may take up to half of its line; the badge and the points take the rest.
TableLayout::NameRoom TableLayout::NameRoomOf(int seat) const {
    const QRect line = NameLine(seat);
    return {line.left(), line.left(), line.left() + line.width() / 2 - 1};
}

QPoint TableLayout::SuitDialogAt() const {
    return At(kSuitDialogAt);
}

QPoint TableLayout::GameOverAt() const {
    return At(kGameOverAt);
}

std::vector<QRect> TableLayout::Dividers() const {
    const FeltGeometry g(felt_.size(), scale_);
    const int line = std::max(1, Scaled(2));
    const int x = g.DividerX();
    const int y = (g.FrameTop() + g.FrameBottom()) / 2;
    const QRect frame = StockFrame();
    return {QRect(x, 0, line, g.FrameTop()),
            QRect(x, g.FrameBottom(), line, felt_.height() - g.FrameBottom()),
            QRect(0, y, frame.left(), line),
            QRect(frame.right() + 1, y, felt_.width() - frame.right() - 1, line)};
}

QRect TableLayout::StockFrame() const {
    return Scaled(kStockFrame);
}

}  // namespace lumo
