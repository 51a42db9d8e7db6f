// Where everything lies on the card table. Every place is given at the table's design size and
// multiplied by one scale: the largest that fits the window beside the score table (1 at the
// design size, never below kSmallestScale, never above what the largest screen would take).
// The design's top-left corner stands at Origin() on the felt, centred in what the score table
// leaves.
#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>
#include <utility>
#include <vector>

class QWidget;

namespace lumo {

class TableLayout {
  public:
    static constexpr double kSmallestScale = 0.75;
    // Larger than the design, the table keeps this much cloth between its cards and the window's
    // edges.
    static constexpr int kEdgeMargin = 12;
    static constexpr int kScorePanelWidth = 195;
    static constexpr QSize kDesignClient{792, 531};  // the felt and the score table
    static constexpr QSize kCardSize{71, 96};
    static constexpr QSize kMarkerSize{49, 49};
    static constexpr QSize kSuitSize{33, 33};
    static constexpr QSize kLetterSize{45, 20};
    static constexpr int kButtonFont = 11;
    static inline const QColor kTableGreen{0, 128, 0};
    static inline const QColor kSilver{192, 192, 192};

    static double ScaleFor(QSize client);
    // Where a numbered picture of the table lies at the design size.
    static QRect DesignRect(int picture);
    static QFont TableFont(int pixelSize);
    // The lines that divide the seats' quarters, and the frame around the stock and the pile,
    // at the design size; the felt lets them into its cloth.
    static std::vector<QRect> Dividers();
    static QRect StockFrame();
    // In a column of a hand, the card lower on the screen lies in front: for the bottom seats
    // that is the lower slot, for the top seats the higher one.
    static bool IsBottomSeat(int seat) { return seat == 1 || seat == 4; }

    // The window's client area is now `client`: the felt and the score table share it, and the
    // table takes the scale and the origin that fit. True when either of them changed; then
    // every widget placed here has been moved and sized anew.
    bool Fit(QSize client);
    // The score table's width at a scale; by default its design width times the scale.
    void SetScoreWidth(std::function<int(double scale)> width) { scoreWidth_ = std::move(width); }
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

    // Seat names and points, and where the dialogs over the table open.
    QPoint NameAt(int seat) const;
    QPoint PointsAt(int seat) const;
    int NameFontSize() const;
    int PointsFontSize() const;
    int ButtonFontSize() const;
    // The room a seat's name may take across the felt: its own place, and the leftmost and
    // rightmost pixels it may cover (up to the turn marker beside seats 3 and 4).
    struct NameRoom {
        int place, leftmost, rightmost;
    };
    NameRoom NameRoomOf(int seat) const;
    int SmallestNameFontSize() const;
    QPoint SuitDialogAt() const;
    QPoint GameOverAt() const;

  private:
    double scale_ = 1.0;
    QPoint origin_;
    QRect felt_, scorePanel_;
    std::vector<std::pair<QWidget*, QRect>> placed_;
    std::function<int(double)> scoreWidth_;
};

}  // namespace lumo
