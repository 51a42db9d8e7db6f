#include "resources/picture_names.h"

#include "model/cards.h"

namespace lumo {

std::string CardPictureName(int id) {
    if (CardSuit(id) == 0) return {};
    return "CARD" + std::to_string(CardSuit(id)) + std::to_string(CardValue(id));
}

std::string PictureResourceName(int pictureId, int backDesign) {
    if (pictureId <= kCardCount) return CardPictureName(pictureId);
    if (pictureId == kPictureEmpty) return "EMPTY";
    static const char* const kBacks[] = {"BROBOT", "BFISH", "BCASTLE", "BBUNT"};
    const int design = backDesign >= 1 && backDesign <= 4 ? backDesign : 1;
    std::string name = kBacks[design - 1];
    if (pictureId == kPictureBackDimmed) name += '2';
    return name;
}

}  // namespace lumo
