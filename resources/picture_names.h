// The names of the card-sized pictures: the faces, the blank card and the backs.
#pragma once

#include <string>

namespace lumo {

// Picture ids of the card-sized pictures: 1..36 the faces of the cards of those ids, then these.
inline constexpr int kPictureEmpty = 37;
inline constexpr int kPictureBack = 38;
inline constexpr int kPictureBackDimmed = 39;

// The sizes the program's icon is rendered at, for the window and for the desktop's icon theme
// (22 for panels and menus that ask for it).
inline constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// "CARD" followed by the suit and the value code: "CARD12" is the jack of spades.
std::string CardPictureName(int id);

// The resource name a card-sized picture shows: a face for 1..36, "EMPTY" for 37, otherwise the
// back of the design (the dimmed one for 39). A design outside 1..4 falls back to design 1.
std::string PictureResourceName(int pictureId, int backDesign);

}  // namespace lumo
