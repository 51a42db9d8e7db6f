#include "ui/card_motion.h"

#include <QCoreApplication>
#include <QEasingCurve>
#include <QEvent>
#include <QPainter>
#include <algorithm>

#include "model/timings.h"
#include "ui/card_picture.h"

namespace lumo {

// What the place a card glides to showed before it, in view until the card lands there.
class PlaceCover : public QWidget {
  public:
    explicit PlaceCover(QWidget* table) : QWidget(table) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        hide();
    }
    void Cover(const QRect& place, const QPixmap& picture) {
        picture_ = picture;
        setGeometry(place);
        raise();
        show();
    }
    void Uncover() {
        hide();
        picture_ = QPixmap();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        if (picture_.isNull()) return;
        QPainter painter(this);
        if (picture_.deviceIndependentSize().toSize() == size()) {
            painter.drawPixmap(0, 0, picture_);
            return;
        }
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(QRectF(rect()), picture_, QRectF(picture_.rect()));
    }

  private:
    QPixmap picture_;
};

CardMotion::CardMotion(QWidget* table) : QWidget(table), cover_(new PlaceCover(table)) {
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

namespace {

// Quick off the mark, gentle on landing.
double Eased(double progress) {
    return QEasingCurve(QEasingCurve::OutCubic).valueForProgress(progress);
}

// Room around what a frame paints for the antialiased edges and a card drawn at a fraction of
// a pixel.
constexpr int kEdgeRoom = 2;

constexpr QColor kShadowColour(0, 0, 0, 70);

qreal CornerRadius(qreal cardWidth) {
    return cardWidth / 12.0;
}

// The shadow of a card of `size`, drawn once for a glide's every frame.
QPixmap CardShadow(QSize size, qreal ratio) {
    QPixmap shadow(QSize(qRound(size.width() * ratio), qRound(size.height() * ratio)));
    shadow.setDevicePixelRatio(ratio);
    shadow.fill(Qt::transparent);
    QPainter painter(&shadow);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kShadowColour);
    const qreal radius = CornerRadius(size.width());
    painter.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), radius, radius);
    return shadow;
}

}  // namespace

qreal CardMotion::Lift(const QRectF& card, double eased) {
    return std::max<qreal>(1.0, card.width() / 24.0) * (1.0 - eased);
}

QRectF CardMotion::CardAt(double progress) const {
    const double t = Eased(progress);
    const QRectF from(current_.from);
    const QRectF to(current_.to);
    return QRectF(from.topLeft() + (to.topLeft() - from.topLeft()) * t,
                  from.size() + (to.size() - from.size()) * t);
}

QRect CardMotion::PaintedAt(double progress) const {
    const QRectF card = CardAt(progress);
    const qreal lift = Lift(card, Eased(progress));
    const QRectF shadow = card.translated(lift * 1.5, lift * 2.0);
    return (card | shadow).toAlignedRect().adjusted(-kEdgeRoom, -kEdgeRoom, kEdgeRoom, kEdgeRoom);
}

bool CardMotion::Start(int glideMs) {
    if (!Planned() || from_ == nullptr || glideMs <= 0 || to_->Pixmap().isNull()) {
        Drop();
        return false;
    }
    card_ = to_->Pixmap();
    current_ = {PlaceOf(from_), PlaceOf(to_), glideMs};
    steady_ = current_.from.size() == current_.to.size() &&
              card_.deviceIndependentSize().toSize() == current_.to.size();
    const qreal ratio = devicePixelRatioF();
    if (steady_ && (shadow_.deviceIndependentSize().toSize() != current_.to.size() ||
                    shadow_.devicePixelRatio() != ratio))
        shadow_ = CardShadow(current_.to.size(), ratio);
    last_ = current_;
    ++glideCount_;
    running_ = true;
    progress_ = 0;
    if (!under_.isNull()) cover_->Cover(current_.to, under_);
    setGeometry(PaintedAt(0));
    raise();
    show();
    // The card's first frame and the veiled place reach the screen together: the place never
    // flashes empty, nor does the card go missing for a moment.
    QCoreApplication::sendPostedEvents(cover_, QEvent::UpdateLater);
    QCoreApplication::sendPostedEvents(this, QEvent::UpdateLater);
    to_->SetVeiled(true);
    clock_.start();
    return true;
}

void CardMotion::Step() {
    if (!running_) return;
    StepTo(static_cast<double>(clock_.elapsed()) / current_.ms);
}

void CardMotion::StepTo(double progress) {
    if (!running_) return;
    progress_ = std::clamp(progress, 0.0, 1.0);
    if (progress_ >= 1.0) {
        Finish();
        return;
    }
    // Where the card was shows the table again, where it is now shows the card: one repaint.
    // Near its place the card moves by less than a pixel, and the overlay's place stays.
    const QRect place = PaintedAt(progress_);
    if (place == geometry())
        update();
    else
        setGeometry(place);
}

void CardMotion::Finish() {
    if (!running_) return;
    running_ = false;
    progress_ = 1.0;
    hide();
    cover_->Uncover();
    if (to_ != nullptr) to_->SetVeiled(false);
    from_ = nullptr;
    to_ = nullptr;
    card_ = under_ = QPixmap();
}

void CardMotion::paintEvent(QPaintEvent*) {
    if (!running_) return;
    QPainter painter(this);
    painter.translate(-pos());  // the places are the table's
    const QRectF place = CardAt(progress_);
    // A soft shadow lifts the card off the felt while it travels.
    const qreal lift = Lift(place, Eased(progress_));
    const QRectF shadow = place.translated(lift * 1.5, lift * 2.0);
    if (steady_) {
        // At whole pixels the painter copies the pictures rather than resampling them, which
        // is most of what a frame costs.
        painter.drawPixmap(shadow.topLeft().toPoint(), shadow_);
        painter.drawPixmap(place.topLeft().toPoint(), card_);
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kShadowColour);
    const qreal radius = CornerRadius(place.width());
    painter.drawRoundedRect(shadow, radius, radius);
    painter.drawPixmap(place, card_, QRectF(card_.rect()));
}

void GlideDuringPause::Start(int glideMs) {
    if (!motion_.Start(glideMs)) return;
    // The frames stop with the glide: the rest of the pause has nothing to show.
    QObject::connect(&frames_, &QTimer::timeout, &motion_, [this] {
        motion_.Step();
        if (!motion_.Running()) frames_.stop();
    });
    frames_.start(kGlideFrameMs);
}

GlideDuringPause::~GlideDuringPause() {
    frames_.stop();
    motion_.Finish();
    motion_.Drop();
}

}  // namespace lumo
