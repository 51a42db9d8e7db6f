// The card-sized pictures drawn from their vector sources at any pixel size: the deck's faces,
// the blank card and our backs. The build's generator and the running game share these, so a
// card looks the same whichever of them drew it.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QRgb>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <optional>
#include <vector>

class QSvgRenderer;

namespace lumo {

// The parts of a deck element's name: "spade", "club", "diamond", "heart" for suits 1..4, and
// "6".."10", "jack", "queen", "king", "1" (the ace) for the values.
QString DeckSuit(int suit);
QString DeckRank(int value);
// The deck's element of a card, e.g. "spade_jack" for card 5.
QString DeckElementOfCard(int id);

// The design size of every card-sized picture; the card itself stands 2 : 3 in its middle.
inline constexpr QSize kCardPictureSize{71, 96};
// Where the card stands in a card-sized picture of `pixels`: its full height, two thirds of
// that in width, in the middle.
QRectF CardBody(QSize pixels);

// One card of the deck, brought down at build time to the shapes its drawing fills, in the
// deck's units with the card's corner at the origin. A stroke is kept as the outline it covers,
// which is how the painter draws a stroke under the card's scale anyway; working it out once at
// build time spares the costly part of drawing a court card.
struct DeckShape {
    QRgb color = 0;  // with the shape's opacity in its alpha
    QPainterPath outline;
};

struct DeckCard {
    QSizeF size;  // in the deck's units
    std::vector<DeckShape> shapes;
};

QByteArray EncodeDeckCard(const DeckCard& card);
// A card's face drawn from the bytes EncodeDeckCard wrote; nothing when they are not a whole card.
std::optional<QImage> PaintFace(QByteArrayView card, QSize pixels);
QImage PaintBlankCard(QSize pixels);
QImage PaintBack(QSvgRenderer& art, QSize pixels);
// A disarmed stock must be obvious at a glance: most of the colour goes and the rest darkens.
QImage Dimmed(const QImage& source);

}  // namespace lumo
