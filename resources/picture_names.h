// The names of the card-sized pictures: the faces, the blank card and the backs.
#pragma once

#include <array>
#include <string>

namespace lumo {

// Picture ids of the card-sized pictures: 1..36 the faces of the cards of those ids, then these.
inline constexpr int kPictureEmpty = 37;
inline constexpr int kPictureBack = 38;
inline constexpr int kPictureBackDimmed = 39;

// Our back designs, by design number 1..4: the picture's name (with a "2", the dimmed back) and
// the drawing of art/ it is painted from.
struct BackDrawing {
    const char* name;
    const char* file;
};
inline constexpr std::array<BackDrawing, 4> kBackDrawings = {{
    {"BROBOT", "back_robot.svg"},
    {"BFISH", "back_fish.svg"},
    {"BCASTLE", "back_castle.svg"},
    {"BBUNT", "back_bunting.svg"},
}};
inline constexpr int kBackDesignCount = static_cast<int>(kBackDrawings.size());

// The sizes the program's icon is rendered at, for the window and for the desktop's icon theme
// (22 for panels and menus that ask for it).
inline constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// "CARD" followed by the suit and the value code: "CARD12" is the jack of spades.
std::string CardPictureName(int id);

// The resource name a card-sized picture shows: a face for 1..36, "EMPTY" for 37, otherwise the
// back of the design (the dimmed one for 39). A design outside 1..kBackDesignCount falls back to
// design 1.
std::string PictureResourceName(int pictureId, int backDesign);

}  // namespace lumo
