// One picture of the table: a hand card, the stock, the pile, the ordered suit or a turn marker.
// It shows a named picture or nothing; nothing is transparent to the eye and to the mouse, so a
// click lands on the card the player sees behind it. The picture fills the widget: one drawn for
// another size (while the right one is being drawn) is scaled to fit meanwhile.
#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

class QPainter;
class QRegion;

namespace lumo {

class CardPicture : public QWidget {
    Q_OBJECT
  public:
    CardPicture(int number, QSize size, QWidget* parent);

    int Number() const { return number_; }
    const QString& PictureName() const { return name_; }
    bool Empty() const { return name_.isEmpty(); }
    int PaintCount() const { return paints_; }
    const QPixmap& Pixmap() const { return pixmap_; }

    // Both are on the screen before they return.
    void Show(const QString& name, const QPixmap& pixmap);
    void Clear();
    // What a screen reader says of the picture: the card as a person names it. A marked card
    // adds that it may be laid.
    void SetSpokenName(const QString& name);
    // The same picture drawn for another size: shown at the next paint.
    void Redraw(const QPixmap& pixmap);

    // Drawn over the picture, scaled by its size: the hint that it may be played, and the
    // keyboard's focus. A veiled picture shows nothing while a card glides onto it.
    void SetMarked(bool on);
    void SetFocused(bool on);
    void SetVeiled(bool on);
    // The card, the stock or the pass the advice asked for wears a mark of its own: an azure rim
    // with a star at its top.
    void SetAdvised(bool on);
    bool Advised() const { return advised_; }
    bool Marked() const { return marked_; }
    bool Focused() const { return focused_; }
    bool Veiled() const { return veiled_; }
    // The card under the keyboard's focus stands a little higher: `pixels` above its place.
    void SetLift(int pixels);
    bool Lifted() const { return lift_ != 0; }
    int Lift() const { return lift_; }

  signals:
    void Clicked(int number);  // left button pressed and released over the picture
    void MouseDown(int number, Qt::MouseButton button);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // The card's shadow reaches past it on the felt: wherever the card goes, the felt under
    // its old shadow and its new one is drawn again.
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void PaintMarks(QPainter& painter) const;
    void PaintAdviceMark(QPainter& painter, const QRectF& ring, qreal band, qreal radius) const;
    QRegion ShownRegion() const;
    // The felt draws the card's shadow around it.
    void UpdateShadow();
    void UpdateShadowAt(const QRect& place);
    void UpdateAccessibleName();

    int number_;
    QString name_;
    QString spoken_;
    QPixmap pixmap_;
    int paints_ = 0;
    bool leftPressed_ = false;
    bool marked_ = false;
    bool focused_ = false;
    bool veiled_ = false;
    bool advised_ = false;
    int lift_ = 0;
};

}  // namespace lumo
