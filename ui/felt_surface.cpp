#include "ui/felt_surface.h"

#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <random>
#include <utility>

#include "resources/card_painting.h"
#include "ui/card_picture.h"
#include "ui/table_layout.h"
#include "ui/table_pictures.h"

namespace lumo {

namespace {

// The weave repeats every few device pixels; the noise over it is fixed, so that the cloth
// looks the same at every start and every size.
constexpr int kWeaveTile = 128;
// The share of a card's width its corners take, as the deck draws them.
constexpr double kCornerShare = 29.944 / 362.0;

QImage WeaveTile() {
    QImage tile(kWeaveTile, kWeaveTile, QImage::Format_ARGB32_Premultiplied);
    std::minstd_rand noise(20261215);
    std::uniform_int_distribution<int> grain(-9, 9);
    for (int y = 0; y < kWeaveTile; ++y) {
        auto* line = reinterpret_cast<QRgb*>(tile.scanLine(y));
        for (int x = 0; x < kWeaveTile; ++x) {
            // Threads across and along, crossing in a plain weave, and the grain of the wool.
            const bool across = ((x / 2) + (y / 2)) % 2 == 0;
            const int shade = (across ? 5 : -5) + grain(noise);
            const int alpha = std::min(255, std::abs(shade) * 2);
            const int value = shade > 0 ? alpha : 0;  // premultiplied white or black
            line[x] = qRgba(value, value, value, alpha);
        }
    }
    return tile;
}

// Black in its alpha only, blurred by three passes of a box, which comes close to a Gaussian.
void BlurAlpha(QImage& image, int radius) {
    if (radius < 1) return;
    const int w = image.width();
    const int h = image.height();
    std::vector<int> alpha(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x)
            alpha[static_cast<size_t>(y) * w + x] = qAlpha(line[x]);
    }
    std::vector<int> scratch(alpha.size());
    auto pass = [&](int count, int stride, int lines, int lineStride) {
        for (int l = 0; l < lines; ++l) {
            const size_t base = static_cast<size_t>(l) * lineStride;
            int sum = 0;
            for (int i = -radius; i <= radius; ++i)
                sum += alpha[base + static_cast<size_t>(std::clamp(i, 0, count - 1)) * stride];
            for (int i = 0; i < count; ++i) {
                scratch[base + static_cast<size_t>(i) * stride] = sum / (2 * radius + 1);
                const int out = std::clamp(i - radius, 0, count - 1);
                const int in = std::clamp(i + radius + 1, 0, count - 1);
                sum += alpha[base + static_cast<size_t>(in) * stride] -
                       alpha[base + static_cast<size_t>(out) * stride];
            }
        }
        alpha.swap(scratch);
    };
    for (int round = 0; round < 3; ++round) {
        pass(w, 1, h, w);
        pass(h, w, w, 1);
    }
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = qRgba(0, 0, 0, alpha[static_cast<size_t>(y) * w + x]);
    }
}

}  // namespace

FeltSurface::FeltSurface(const TableLayout& layout, QWidget* parent)
    : QWidget(parent), layout_(layout) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QPixmap FeltSurface::Weave(qreal ratio) {
    // Held in Qt's own cache rather than a static, so that it goes with the application.
    const QString key = QStringLiteral("lumo-weave@%1").arg(ratio);
    QPixmap tile;
    if (QPixmapCache::find(key, &tile)) return tile;
    static const QImage weave = WeaveTile();
    tile = QPixmap::fromImage(weave);
    tile.setDevicePixelRatio(ratio);  // a thread of the weave is a pixel of the screen
    QPixmapCache::insert(key, tile);
    return tile;
}

void FeltSurface::PaintGround(QPainter& painter, const QRect& exposed, QSize size, qreal ratio) {
    const QPixmap tile = Weave(ratio);
    painter.fillRect(exposed, TableLayout::kTableGreen);
    painter.drawTiledPixmap(exposed, tile, exposed.topLeft());

    // A lamp over the middle of the table: the cloth is lighter there and darker at the edges.
    const QPointF middle(size.width() / 2.0, size.height() * 0.45);
    const double reach = std::hypot(size.width() / 2.0, size.height() / 2.0);
    QRadialGradient light(middle, reach);
    light.setColorAt(0.0, QColor(255, 255, 210, 46));
    light.setColorAt(0.45, QColor(255, 255, 210, 8));
    light.setColorAt(0.75, QColor(0, 0, 0, 40));
    light.setColorAt(1.0, QColor(0, 0, 0, 105));
    painter.fillRect(exposed, light);
}

// Kept whole while the felt is shown: about 8 MB at 1920×1080 (four bytes a device pixel), which
// buys a copy instead of the weave and a per-pixel gradient on every repaint of a glide. It is let
// go when the felt changes its size or is hidden, and drawn again at the next paint.
void FeltGround::Paint(QPainter& painter, const QRect& exposed, QSize size, qreal ratio) {
    const QSize pixels(static_cast<int>(std::lround(size.width() * ratio)),
                       static_cast<int>(std::lround(size.height() * ratio)));
    if (image_.isNull() || image_.size() != pixels || image_.devicePixelRatio() != ratio) {
        image_ = QImage(pixels, QImage::Format_RGB32);  // opaque, so the copy is a plain one
        image_.setDevicePixelRatio(ratio);
        QPainter whole(&image_);
        FeltSurface::PaintGround(whole, QRect(QPoint(0, 0), size), size, ratio);
    }
    const QRectF source(QPointF(exposed.topLeft()) * ratio, QSizeF(exposed.size()) * ratio);
    painter.drawImage(QRectF(exposed), image_, source);
}

QImage FeltSurface::PaintShadow(QSize pixels, int spread) {
    QImage shadow(pixels + QSize(2 * spread, 2 * spread), QImage::Format_ARGB32_Premultiplied);
    shadow.fill(Qt::transparent);
    {
        QPainter painter(&shadow);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF body = CardBody(pixels).translated(spread, spread);
        const double corner = body.width() * kCornerShare;
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 120));
        painter.drawRoundedRect(body, corner, corner);
    }
    BlurAlpha(shadow, std::max(1, spread / 3));
    return shadow;
}

int FeltSurface::ShadowReach() const {
    return std::max(3, layout_.Scaled(7));
}

void FeltSurface::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect exposed = event->rect();
    ground_.Paint(painter, exposed, size(), devicePixelRatioF());
    painter.setRenderHint(QPainter::Antialiasing);
    PaintInlays(painter);
    PaintPlaces(painter);
    PaintShadows(painter, exposed);
}

void FeltSurface::resizeEvent(QResizeEvent* event) {
    ground_.Drop();
    QWidget::resizeEvent(event);
}

void FeltSurface::hideEvent(QHideEvent* event) {
    ground_.Drop();
    QWidget::hideEvent(event);
}

// Each line is a groove: its shadow along the upper or left side, the light caught on the other,
// fading out at its ends.
void FeltSurface::PaintInlays(QPainter& painter) const {
    const qreal width = std::max(1.0, layout_.Scale());
    const QColor dark(0, 0, 0, 80);
    const QColor lit(255, 255, 255, 46);
    for (const QRect divider : layout_.Dividers()) {
        const QRectF line = divider;
        const bool upright = divider.height() > divider.width();
        const QPointF from = upright ? QPointF(line.center().x(), line.top())
                                     : QPointF(line.left(), line.center().y());
        const QPointF to = upright ? QPointF(line.center().x(), line.bottom())
                                   : QPointF(line.right(), line.center().y());
        const QPointF step = upright ? QPointF(width, 0) : QPointF(0, width);
        for (const auto& [colour, shift] : {std::pair{dark, -0.5}, std::pair{lit, 0.5}}) {
            QLinearGradient fade(from, to);
            QColor clear = colour;
            clear.setAlpha(0);
            fade.setColorAt(0.0, clear);
            fade.setColorAt(0.12, colour);
            fade.setColorAt(0.88, colour);
            fade.setColorAt(1.0, clear);
            painter.setPen(QPen(QBrush(fade), width, Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(from + step * shift, to + step * shift);
        }
    }
    const QRectF frame = QRectF(layout_.StockFrame()).adjusted(width, width, -width, -width);
    const double corner = layout_.Scaled(10);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(lit, width));
    painter.drawRoundedRect(frame.translated(width * 0.8, width * 0.8), corner, corner);
    painter.setPen(QPen(dark, width));
    painter.drawRoundedRect(frame, corner, corner);
}

// Where the stock and the pile lie when they hold no card: a rounded place, as on any table.
void FeltSurface::PaintPlaces(QPainter& painter) const {
    const double width = std::max(1.0, 1.5 * layout_.Scale());
    for (int image : {kStockImage, kPileImage}) {
        const QRect place = layout_.Scaled(TableLayout::DesignRect(image));
        const QRectF body = CardBody(place.size())
                                .translated(place.topLeft())
                                .adjusted(width / 2, width / 2, -width / 2, -width / 2);
        const double corner = body.width() * kCornerShare;
        painter.setBrush(QColor(0, 0, 0, 34));
        painter.setPen(QPen(QColor(255, 255, 255, 90), width));
        painter.drawRoundedRect(body, corner, corner);
    }
}

void FeltSurface::PaintShadows(QPainter& painter, const QRect& exposed) {
    const QSize card = layout_.SizeOf(TableLayout::kCardSize);
    const qreal ratio = devicePixelRatioF();
    const int reach = ShadowReach();
    const QSize pixels(static_cast<int>(std::lround(card.width() * ratio)),
                       static_cast<int>(std::lround(card.height() * ratio)));
    const int spread = static_cast<int>(std::lround(reach * ratio / 2.0));
    if (shadow_.isNull() || shadowRatio_ != ratio ||
        shadow_.size() != pixels + QSize(2 * spread, 2 * spread)) {
        shadow_ = PaintShadow(pixels, spread);
        shadow_.setDevicePixelRatio(ratio);
        shadowRatio_ = ratio;
    }
    const QPoint fall(std::max(1, layout_.Scaled(1)), std::max(1, layout_.Scaled(2)));
    for (QObject* child : children()) {
        const auto* picture = qobject_cast<const CardPicture*>(child);
        if (picture == nullptr || picture->Number() > kPileImage || picture->Empty() ||
            picture->Veiled() || picture->isHidden() || picture->size() != card)
            continue;
        // A lifted card stands higher over the cloth, and its shadow falls further.
        const QPoint offset = picture->Lifted() ? fall * 3 : fall;
        const QPoint at = picture->pos() + offset - QPoint(reach / 2, reach / 2);
        const QRect covered(at, shadow_.deviceIndependentSize().toSize());
        if (covered.intersects(exposed)) painter.drawImage(at, shadow_);
    }
}

}  // namespace lumo
