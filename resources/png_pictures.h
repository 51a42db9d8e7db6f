// The card-sized pictures as PNG files, for a page that shows the game's cards: the faces, the
// empty place and the back, drawn from the deck the game embeds.
#pragma once

#include <QByteArray>
#include <functional>

namespace lumo {

// Draws a card-sized picture (its number as in picture_names.h) `width` pixels wide and half as
// high again, the card alone without the margins of the game's own pictures; empty for a number
// or a width it has none for. It draws on the thread that calls it, and keeps the deck's
// drawings it has read.
std::function<QByteArray(int pictureId, int width)> CardPicturesAsPng();

}  // namespace lumo
