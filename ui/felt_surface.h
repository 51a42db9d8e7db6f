// The cloth the table is laid on: a quiet weave and a soft light towards the middle, drawn at
// the felt's own pixel size, with the table's dividers and the frame of the stock and pile let
// into it, the outlined places of the stock and the pile, and a soft shadow under every card.
#pragma once

#include <QImage>
#include <QPixmap>

class QPainter;
#include <QWidget>
#include <functional>
#include <vector>

namespace lumo {

class CardPicture;
class TableLayout;

// The cloth and its light over a whole felt, drawn once and then copied wherever the felt is
// exposed: a card gliding over the table repaints small parts of it fifty times a second, and
// drawing the weave and the light afresh each time costs far more than copying them.
class FeltGround {
  public:
    // The ground over the exposed part of a felt of `size`, drawn whole first if the felt has
    // another size or ratio than the one held.
    void Paint(QPainter& painter, const QRect& exposed, QSize size, qreal ratio);
    // Lets the picture go, for a felt that is hidden or about to change its size.
    void Drop() { image_ = QImage(); }
    const QImage& Held() const { return image_; }

  private:
    QImage image_;
};

class FeltSurface : public QWidget {
    Q_OBJECT
  public:
    FeltSurface(const TableLayout& layout, QWidget* parent);

    // The cloth and its light over the exposed part of a felt of `size`.
    static void PaintGround(QPainter& painter, const QRect& exposed, QSize size, qreal ratio);
    // One tile of the weave at a thread per device pixel, made once for each ratio.
    static QPixmap Weave(qreal ratio);
    // The shadow a card of `pixels` casts, with the room it spreads over on each side.
    static QImage PaintShadow(QSize pixels, int spread);

    const FeltGround& Ground() const { return ground_; }

    // How far a card's shadow reaches past its picture, in logical pixels.
    int ShadowReach() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void PaintInlays(QPainter& painter) const;
    void PaintPlaces(QPainter& painter) const;
    void PaintShadows(QPainter& painter, const QRect& exposed);

    const TableLayout& layout_;
    FeltGround ground_;
    QImage shadow_;  // for the card size and ratio of the last paint
    qreal shadowRatio_ = 0;
};

}  // namespace lumo
