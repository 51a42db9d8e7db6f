#include "resources/card_painting.h"

#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "model/cards.h"

namespace lumo {
namespace {

// The deck draws a card 359 x 539 units with a 3-unit border (362 x 542 over the border) and
// corners of 29.944 units. Our own cards copy that outline, so that every card on the table has
// one shape.
constexpr double kDeckWidth = 362.0;
constexpr double kDeckHeight = 542.0;
constexpr double kDeckBorder = 3.0;
constexpr double kDeckCorner = 29.944;
const QColor kDeckInk(0x2b, 0x2b, 0x2b);

// The card fills the picture's height and two thirds of it in width, in the middle. Spare
// columns that cannot be split evenly leave the odd one on the right, so that at the design
// size the card's edges stay on whole pixels (3 left, 4 right).
QRectF CardBody(QSize pixels) {
    const double width = pixels.height() * 2.0 / 3.0;
    const double spare = pixels.width() - width;
    const double left = std::fmod(spare, 2.0) == 1.0 ? std::floor(spare / 2) : spare / 2;
    return QRectF(left, 0.0, width, pixels.height());
}

QImage NewImage(QSize pixels) {
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void Prepare(QPainter& painter) {
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
}

// The painter maps deck units onto the card body. The deck's 362 x 542 is within 0.2 % of 2 : 3;
// filling the body exactly keeps the card's edges on whole pixels.
void MapDeckUnits(QPainter& painter, const QRectF& body) {
    painter.translate(body.topLeft());
    painter.scale(body.width() / kDeckWidth, body.height() / kDeckHeight);
}

QRectF DeckOutline() {
    const double half = kDeckBorder / 2;
    return QRectF(half, half, kDeckWidth - kDeckBorder, kDeckHeight - kDeckBorder);
}

QString DeckSuit(int suit) {
    static const std::array<const char*, 4> kSuits = {"spade", "club", "diamond", "heart"};
    return QString::fromLatin1(kSuits[static_cast<size_t>(suit - 1)]);
}

QString DeckRank(int value) {
    switch (value) {
        case kJack:
            return QStringLiteral("jack");
        case kQueen:
            return QStringLiteral("queen");
        case kKing:
            return QStringLiteral("king");
        case kAce:
            return QStringLiteral("1");
        default:
            return QString::number(value);
    }
}

}  // namespace

QString DeckElementOfCard(int id) {
    return DeckSuit(CardSuit(id)) + '_' + DeckRank(CardValue(id));
}

QImage PaintFace(QSvgRenderer& deck, const QString& element, QSize pixels) {
    QImage image = NewImage(pixels);
    QPainter painter(&image);
    Prepare(painter);
    deck.render(&painter, element, CardBody(pixels));
    return image;
}

QImage PaintBlankCard(QSize pixels) {
    QImage image = NewImage(pixels);
    QPainter painter(&image);
    Prepare(painter);
    MapDeckUnits(painter, CardBody(pixels));
    painter.setPen(QPen(kDeckInk, kDeckBorder));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(DeckOutline(), kDeckCorner, kDeckCorner);
    return image;
}

// The back's design fills the card inside a narrow white margin. It is drawn on a layer of its
// own and cut to a rounded shape there, because a painter's clip would leave the corners jagged.
QImage PaintBack(QSvgRenderer& art, QSize pixels) {
    constexpr double kMargin = 17.0;  // deck units, about 3 pixels at the design size
    constexpr double kInnerCorner = 16.0;
    const QRectF inner(kMargin, kMargin, kDeckWidth - 2 * kMargin, kDeckHeight - 2 * kMargin);

    auto paintOnLayer = [&](const std::function<void(QPainter&)>& paint) {
        QImage layer = NewImage(pixels);
        QPainter painter(&layer);
        Prepare(painter);
        MapDeckUnits(painter, CardBody(pixels));
        paint(painter);
        return layer;
    };
    const QImage shape = paintOnLayer([&](QPainter& painter) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawRoundedRect(inner, kInnerCorner, kInnerCorner);
    });
    QImage layer = paintOnLayer([&](QPainter& painter) { art.render(&painter, inner); });
    {
        // The whole layer goes through the shape, so nothing the art spills outside survives.
        QPainter painter(&layer);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.drawImage(0, 0, shape);
    }
    QImage image = PaintBlankCard(pixels);
    QPainter painter(&image);
    painter.drawImage(0, 0, layer);
    return image;
}

QImage Dimmed(const QImage& source) {
    constexpr double kGreyShare = 0.75;
    constexpr double kBrightness = 0.6;
    QImage image = source.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = line[x];
            const double grey = 0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c);
            auto channel = [&](int v) {
                const double mixed = v + (grey - v) * kGreyShare;
                return std::clamp(static_cast<int>(std::lround(mixed * kBrightness)), 0, 255);
            };
            line[x] = qRgba(channel(qRed(c)), channel(qGreen(c)), channel(qBlue(c)), qAlpha(c));
        }
    }
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace lumo
