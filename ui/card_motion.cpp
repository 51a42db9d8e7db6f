#include "ui/card_motion.h"

#include <QEasingCurve>
#include <QPainter>
#include <algorithm>

#include "model/timings.h"
#include "ui/card_picture.h"

namespace lumo {

CardMotion::CardMotion(QWidget* table) : QWidget(table) {
    setObjectName(QStringLiteral("CardMotion"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
}

void CardMotion::Plan(CardPicture* from, CardPicture* to, const QPixmap& under) {
    if (running_) Finish();
    if (to_ != nullptr || crowded_) {
        Drop();
        crowded_ = true;
        return;
    }
    from_ = from;
    to_ = to;
    under_ = under;
}

void CardMotion::Drop() {
    if (running_) Finish();
    from_ = nullptr;
    to_ = nullptr;
    card_ = under_ = QPixmap();
    crowded_ = false;
}

QRect CardMotion::PlaceOf(const QWidget* picture) const {
    return QRect(picture->mapTo(parentWidget(), QPoint(0, 0)), picture->size());
}

bool CardMotion::Start(int glideMs) {
    if (!Planned() || from_ == nullptr || glideMs <= 0 || to_->Pixmap().isNull()) {
        Drop();
        return false;
    }
    card_ = to_->Pixmap();
    current_ = {PlaceOf(from_), PlaceOf(to_), glideMs};
    last_ = current_;
    ++glideCount_;
    running_ = true;
    progress_ = 0;
    to_->SetVeiled(true);
    setGeometry(parentWidget()->rect());
    raise();
    show();
    clock_.start();
    repaint();
    return true;
}

void CardMotion::Step() {
    if (!running_) return;
    progress_ = std::min(1.0, static_cast<double>(clock_.elapsed()) / current_.ms);
    if (progress_ >= 1.0) {
        Finish();
        return;
    }
    repaint();
}

void CardMotion::Finish() {
    if (!running_) return;
    running_ = false;
    progress_ = 1.0;
    hide();
    if (to_ != nullptr) to_->SetVeiled(false);
    from_ = nullptr;
    to_ = nullptr;
    card_ = under_ = QPixmap();
}

void CardMotion::paintEvent(QPaintEvent*) {
    if (!running_) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!under_.isNull()) painter.drawPixmap(QRectF(current_.to), under_, QRectF(under_.rect()));
    // Quick off the mark, gentle on landing.
    const double t = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(progress_);
    const QRectF from(current_.from);
    const QRectF to(current_.to);
    const QRectF place(from.topLeft() + (to.topLeft() - from.topLeft()) * t,
                       from.size() + (to.size() - from.size()) * t);
    // A soft shadow lifts the card off the felt while it travels.
    const qreal lift = std::max<qreal>(1.0, place.width() / 24.0) * (1.0 - t);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 70));
    const qreal radius = place.width() / 12.0;
    painter.drawRoundedRect(place.translated(lift * 1.5, lift * 2.0), radius, radius);
    painter.drawPixmap(place, card_, QRectF(card_.rect()));
}

void GlideDuringPause::Start(int glideMs) {
    if (!motion_.Start(glideMs)) return;
    QObject::connect(&frames_, &QTimer::timeout, &motion_, &CardMotion::Step);
    frames_.start(kGlideFrameMs);
}

GlideDuringPause::~GlideDuringPause() {
    frames_.stop();
    motion_.Finish();
    motion_.Drop();
}

}  // namespace lumo
