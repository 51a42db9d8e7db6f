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

class FeltSurface : public QWidget {
    Q_OBJECT
  public:
    FeltSurface(const TableLayout& layout, QWidget* parent);

    // The cloth and its light over the exposed part of a felt of `size`.
    static void PaintGround(QPainter& painter, const QRect& exposed, QSize size, qreal ratio);
    // The shadow a card of `pixels` casts, with the room it spreads over on each side.
    static QImage PaintShadow(QSize pixels, int spread);

    // How far a card's shadow reaches past its picture, in logical pixels.
    int ShadowReach() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void PaintInlays(QPainter& painter) const;
    void PaintPlaces(QPainter& painter) const;
    void PaintShadows(QPainter& painter, const QRect& exposed);

    const TableLayout& layout_;
    QImage shadow_;  // for the card size and ratio of the last paint
    qreal shadowRatio_ = 0;
};

}  // namespace lumo
