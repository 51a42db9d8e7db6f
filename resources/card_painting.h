// The card-sized pictures drawn from their vector sources at any pixel size: the deck's faces,
// the blank card and our backs. The build's generator and the running game share these, so a
// card looks the same whichever of them drew it.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

class QSvgRenderer;

namespace lumo {

// The deck's element of a card, e.g. "spade_jack" for card 5.
QString DeckElementOfCard(int id);

// The design size of every card-sized picture; the card itself stands 2 : 3 in its middle.
inline constexpr QSize kCardPictureSize{71, 96};

QImage PaintFace(QSvgRenderer& deck, const QString& element, QSize pixels);
QImage PaintBlankCard(QSize pixels);
QImage PaintBack(QSvgRenderer& art, QSize pixels);
// A disarmed stock must be obvious at a glance: most of the colour goes and the rest darkens.
QImage Dimmed(const QImage& source);

}  // namespace lumo
