#include "ui/card_picture.h"

#include <QMouseEvent>
#include <QPainter>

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
    if (pixmap_.isNull()) return;
    QPainter painter(this);
    if (pixmap_.deviceIndependentSize().toSize() == size()) {
        painter.drawPixmap(0, 0, pixmap_);
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), pixmap_);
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
