#include "ui/card_picture.h"

#include <QAccessibleWidget>
#include <QHideEvent>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPainter>
#include <QRegion>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

#include "ui/table_pictures.h"

namespace lumo {

namespace {

// A hand card and the stock are pressed like buttons; the pile and the ordered suit are only
// looked at. The keys walk a focus of their own over the hand, and the reader follows it.
class CardAccessible : public QAccessibleWidget {
  public:
    explicit CardAccessible(CardPicture* picture)
        : QAccessibleWidget(picture,
                            IsHandImage(picture->Number()) || picture->Number() == kStockImage
                                ? QAccessible::Button
                                : QAccessible::Graphic) {}

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        const auto* picture = static_cast<const CardPicture*>(widget());
        if (IsHandImage(picture->Number())) s.focusable = true;
        if (picture->Focused()) s.focused = true;
        return s;
    }
};

QAccessibleInterface* MakeCardAccessible(const QString& className, QObject* object) {
    if (className != QLatin1String("lumo::CardPicture")) return nullptr;
    return new CardAccessible(static_cast<CardPicture*>(object));
}

}  // namespace

CardPicture::CardPicture(int number, QSize size, QWidget* parent)
    : QWidget(parent), number_(number) {
    setObjectName(QStringLiteral("Picture%1").arg(number));
    resize(size);
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    static const bool factory = (QAccessible::installFactory(MakeCardAccessible), true);
    Q_UNUSED(factory);
}

void CardPicture::SetSpokenName(const QString& name) {
    if (spoken_ == name) return;
    spoken_ = name;
    UpdateAccessibleName();
}

void CardPicture::UpdateAccessibleName() {
    const QString said =
        marked_ && !spoken_.isEmpty() ? spoken_ + QStringLiteral(", можно положить") : spoken_;
    if (accessibleName() != said) setAccessibleName(said);
}

void CardPicture::Show(const QString& name, const QPixmap& pixmap) {
    name_ = name;
    pixmap_ = pixmap;
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    repaint();
    UpdateShadow();
}

void CardPicture::Clear() {
    // A new table clears every place; one that holds nothing has nothing to paint over.
    if (name_.isEmpty() && pixmap_.isNull()) {
        leftPressed_ = false;
        return;
    }
    name_.clear();
    SetSpokenName({});
    pixmap_ = QPixmap();
    leftPressed_ = false;
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    repaint();
    UpdateShadow();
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
    UpdateAccessibleName();
    update();
}

void CardPicture::SetFocused(bool on) {
    if (focused_ == on) return;
    focused_ = on;
    if (on && QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
    update();
}

void CardPicture::SetAdvised(bool on) {
    if (advised_ == on) return;
    advised_ = on;
    update();
}

void CardPicture::SetVeiled(bool on) {
    if (veiled_ == on) return;
    veiled_ = on;
    repaint();
    UpdateShadow();
}

void CardPicture::SetLift(int pixels) {
    if (lift_ == pixels) return;
    UpdateShadow();
    move(pos() + QPoint(0, lift_ - pixels));
    lift_ = pixels;
    UpdateShadow();
}

void CardPicture::UpdateShadow() {
    UpdateShadowAt(geometry());
}

void CardPicture::UpdateShadowAt(const QRect& place) {
    if (QWidget* felt = parentWidget()) {
        const int reach = std::max(4, place.width() / 6);
        felt->update(place.adjusted(-reach, -reach, reach, 2 * reach));
    }
}

void CardPicture::moveEvent(QMoveEvent* event) {
    UpdateShadowAt(QRect(event->oldPos(), size()));
    UpdateShadow();
}

void CardPicture::resizeEvent(QResizeEvent* event) {
    if (event->oldSize().isValid()) UpdateShadowAt(QRect(pos(), event->oldSize()));
    UpdateShadow();
}

void CardPicture::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    UpdateShadow();
}

// A card that may be played wears a golden rim; the focused card dashes along the same band,
// dark on the gold, or white on a dark edge where there is no gold, so that it shows on light
// faces and dark backs alike. The band follows the card's rounded corners, grows with the
// picture and stays on the card's margin, clear of its corner index.
void CardPicture::PaintMarks(QPainter& painter) const {
    if (!marked_ && !focused_ && !advised_) return;
    painter.setClipRegion(ShownRegion());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    const qreal band = 1.5 * std::max<qreal>(1.0, width() / 24.0);
    const qreal radius = width() / 12.0;
    const QRectF ring = QRectF(rect()).adjusted(band / 2, band / 2, -band / 2, -band / 2);
    const QColor dark(20, 20, 60);
    if (advised_) {
        PaintAdviceMark(painter, ring, band, radius);
        if (!focused_) return;
    }
    painter.setPen(QPen(marked_ ? QColor(255, 200, 0) : dark, band));
    if (!advised_) painter.drawRoundedRect(ring, radius, radius);
    if (focused_) {
        painter.setPen(QPen(marked_ ? dark : QColor(Qt::white), band * 0.6, Qt::DashLine));
        painter.drawRoundedRect(ring, radius, radius);
    }
}

// The advice's mark: an azure rim, lined in white so that it shows on dark backs, and a
// white star on an azure disc at the middle of the top edge, where no corner index lies.
void CardPicture::PaintAdviceMark(QPainter& painter, const QRectF& ring, qreal band,
                                  qreal radius) const {
    const QColor azure(30, 144, 255);
    painter.setPen(QPen(azure, band));
    painter.drawRoundedRect(ring, radius, radius);
    painter.setPen(QPen(QColor(Qt::white), std::max<qreal>(1.0, band * 0.35)));
    painter.drawRoundedRect(ring.adjusted(band * 0.7, band * 0.7, -band * 0.7, -band * 0.7),
                            radius * 0.8, radius * 0.8);

    const qreal disc = width() / 4.5;
    const QPointF centre(width() / 2.0, disc * 0.75);
    painter.setPen(QPen(QColor(Qt::white), std::max<qreal>(1.0, band * 0.5)));
    painter.setBrush(azure);
    painter.drawEllipse(centre, disc / 2, disc / 2);
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        const qreal r = (i % 2 == 0 ? 0.36 : 0.15) * disc;
        const qreal angle = -M_PI / 2 + i * M_PI / 5;
        star << centre + QPointF(r * std::cos(angle), r * std::sin(angle));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(Qt::white));
    painter.drawPolygon(star);
    painter.setBrush(Qt::NoBrush);
}

// What shows of the picture: the cards that lie over it hide the rest, their rounded corners and
// margins included, so that no mark runs down their sides.
QRegion CardPicture::ShownRegion() const {
    QRegion shown(rect());
    const QWidget* parent = parentWidget();
    if (parent == nullptr) return shown;
    const QObjectList& siblings = parent->children();
    for (qsizetype i = siblings.indexOf(const_cast<CardPicture*>(this)) + 1; i < siblings.size();
         ++i) {
        const auto* above = qobject_cast<const CardPicture*>(siblings[i]);
        if (above == nullptr || above->isHidden() || above->Empty() || above->Veiled()) continue;
        shown -= QRegion(above->geometry().translated(-pos()));
    }
    return shown;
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
