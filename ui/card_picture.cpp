#include "ui/card_picture.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace lumo {

CardPicture::CardPicture(int number, QSize size, QWidget* parent)
    : QWidget(parent), number_(number) {
    setObjectName(QStringLiteral("Picture%1").arg(number));
    resize(size);
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

void CardPicture::Show(const QString& name, const QPixmap& pixmap) {
    name_ = name;
    pixmap_ = pixmap;
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    repaint();
}

void CardPicture::Clear() {
    name_.clear();
    pixmap_ = QPixmap();
    leftPressed_ = false;
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    repaint();
}

void CardPicture::Redraw(const QPixmap& pixmap) {
    if (name_.isEmpty()) return;
    pixmap_ = pixmap;
    update();
}

void CardPicture::paintEvent(QPaintEvent*) {
    ++paints_;
    if (pixmap_.isNull() || veiled_) return;
    QPainter painter(this);
    if (pixmap_.deviceIndependentSize().toSize() == size()) {
        painter.drawPixmap(0, 0, pixmap_);
    } else {
        // A picture drawn for another size stands in until its own arrives.
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(rect(), pixmap_);
    }
    PaintMarks(painter);
}

// ---------------------------------------------------------------------------------------------
// The hint and the focus

void CardPicture::SetMarked(bool on) {
    if (marked_ == on) return;
    marked_ = on;
    update();
}

void CardPicture::SetFocused(bool on) {
    if (focused_ == on) return;
    focused_ = on;
    update();
}

void CardPicture::SetVeiled(bool on) {
    if (veiled_ == on) return;
    veiled_ = on;
    repaint();
}

// A card that may be played wears a golden rim; the focused card a white one inside it with a
// dark edge, so it shows on light faces and dark backs alike. Both follow the card's rounded
// corners and grow with the picture.
void CardPicture::PaintMarks(QPainter& painter) const {
    if (!marked_ && !focused_) return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    const qreal unit = std::max<qreal>(1.0, width() / 24.0);
    const qreal radius = width() / 12.0;
    const QRectF card = QRectF(rect());
    if (marked_) {
        const qreal pen = 1.5 * unit;
        painter.setPen(QPen(QColor(255, 200, 0), pen));
        painter.drawRoundedRect(card.adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2), radius,
                                radius);
    }
    if (focused_) {
        const qreal inset = (marked_ ? 1.5 : 0.0) * unit;
        const qreal pen = unit;
        const QRectF outer = card.adjusted(inset, inset, -inset, -inset);
        painter.setPen(QPen(QColor(20, 20, 60), pen * 2));
        painter.drawRoundedRect(outer.adjusted(pen, pen, -pen, -pen), radius, radius);
        painter.setPen(QPen(Qt::white, pen, Qt::DashLine));
        painter.drawRoundedRect(outer.adjusted(pen, pen, -pen, -pen), radius, radius);
    }
}

void CardPicture::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) leftPressed_ = true;
    emit MouseDown(number_, event->button());
}

void CardPicture::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !leftPressed_) return;
    leftPressed_ = false;
    if (rect().contains(event->position().toPoint())) emit Clicked(number_);
}

}  // namespace lumo
