// Where everything lies on the card table. The stock, the pile and the buttons between them keep
// their places of the table's design size, multiplied by one scale, around the felt's middle.
// The hands lie in the felt's four quarters, closed up: a hand takes as many rows as it needs and
// its cards overlap as little as its quarter allows, never so much that a face cannot be read.
// The scale is the largest at which the longest hand a seat may hold still fits its quarter.
// Each seat's name, its turn badge and its points stand on a line along the felt's edge, by the
// first card of its hand.
#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QWidget;

namespace lumo {

class TableLayout {
  public:
    static constexpr double kSmallestScale = 0.75;
    static constexpr int kScorePanelWidth = 195;
    static constexpr QSize kDesignClient{792, 531};  // the felt and the score table
    static constexpr QSize kCardSize{71, 96};
    static constexpr QSize kSuitSize{33, 33};
    static constexpr QSize kLetterSize{45, 20};
    static constexpr int kButtonFont = 11;
    // What of a card must show for its face to read: the corner with its index, this share of
    // its width and of its height.
    static constexpr double kReadableAcross = 0.30;
    static constexpr double kReadableDown = 37.0 / 96.0;
    static inline const QColor kTableGreen{0, 128, 0};
    static inline const QColor kSilver{192, 192, 192};

    // The score panel's width at a scale.
    using ScoreWidth = std::function<int(double scale)>;
    // The largest scale at which the table fits `client` beside the score panel (a panel of the
    // design's share when no width is given), never below kSmallestScale, never above what the
    // largest screen would take.
    static double ScaleFor(QSize client, const ScoreWidth& scoreWidth = {});
    // Where a numbered picture of the centre lies at the design size (not the hands).
    static QRect DesignRect(int picture);
    static QFont TableFont(int pixelSize);
    // In a hand, the card lower on the screen lies in front: for the bottom seats the first row
    // lies lowest, for the top seats the last.
    static bool IsBottomSeat(int seat) { return seat == 1 || seat == 4; }

    // How a hand of some cards lies in its room: `rows` rows of up to `perRow` cards, each card
    // `across` pixels right of the one before it and each row `down` pixels further from the
    // seat's edge.
    struct HandShape {
        int rows = 1;
        int perRow = 1;
        int across = 0;
        int down = 0;
    };
    // The fewest rows that lay `cards` cards of `card` in `room` with every face readable; none
    // when the room cannot.
    static std::optional<HandShape> ShapeFor(int cards, QSize room, QSize card, int gap);

    // The window's client area is now `client`: the felt and the score table share it, and the
    // table takes the scale and the origin that fit. True when anything moved; then every widget
    // placed here has been moved and sized anew.
    bool Fit(QSize client);
    // The score table's width at a scale; by default its design width times the scale.
    void SetScoreWidth(ScoreWidth width) { scoreWidth_ = std::move(width); }
    QRect Felt() const { return felt_; }
    QRect ScorePanel() const { return scorePanel_; }
    double Scale() const { return scale_; }
    QPoint Origin() const { return origin_; }

    int Scaled(int design) const;
    // A design rectangle on the felt. Sizes are scaled on their own rather than taken between
    // scaled edges, so that every card of the table has one size and is drawn once for it.
    QRect Scaled(QRect design) const;
    // A design point on the felt.
    QPoint At(QPoint design) const;
    // The pixel size of a design size at the current scale.
    QSize SizeOf(QSize design) const { return Scaled(QRect(QPoint(), design)).size(); }

    // Keeps the widget at its design rectangle whatever the scale.
    void Place(QWidget* widget, QRect design);

    // The quarter of the felt a seat's hand lies in, and where the card `index` of a hand of
    // `count` cards lies in it (the cards in the order of their slots).
    QRect HandRoom(int seat) const;
    QRect CardPlace(int seat, int index, int count) const;
    // The line along the felt's edge that holds a seat's name, its turn badge and its points.
    QRect NameLine(int seat) const;
    // The cloth between the name and the badge, and between the badge and the points.
    int LineGap() const;

    // Seat names and points, and where the dialogs over the table open.
    QPoint NameAt(int seat) const;
    QPoint PointsAt(int seat) const;
    int NameFontSize() const;
    int PointsFontSize() const;
    int BadgeFontSize() const;
    int ButtonFontSize() const;
    // The room a seat's name may take across the felt: its own place, and the leftmost and
    // rightmost pixels it may cover (leaving the rest of its line to the badge and the points).
    struct NameRoom {
        int place, leftmost, rightmost;
    };
    NameRoom NameRoomOf(int seat) const;
    int SmallestNameFontSize() const;
    QPoint SuitDialogAt() const;
    QPoint GameOverAt() const;

    // The lines between the seats' quarters, and the frame around the stock and the pile, on the
    // felt; the felt lets them into its cloth.
    std::vector<QRect> Dividers() const;
    QRect StockFrame() const;

  private:
    int Edge() const;
    int Gap() const;

    // Until the window first takes a size, the table stands as at the design size.
    double scale_ = 1.0;
    QPoint origin_;
    QRect felt_{0, 0, 597, 531};
    QRect scorePanel_;
    std::vector<std::pair<QWidget*, QRect>> placed_;
    ScoreWidth scoreWidth_;
};

}  // namespace lumo
