/*
 * Maps picture ids to resource names, composing a face's from its suit and value and looking a
 * back's up by design.
 */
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
    // Keeps the table index in range: design 7 becomes 1, so id 39 gives "BROBOT2".
    const int design = backDesign >= 1 && backDesign <= kBackDesignCount ? backDesign : 1;
    std::string name = kBackDrawings[static_cast<size_t>(design - 1)].name;
    if (pictureId == kPictureBackDimmed) name += '2';
    return name;
}

}  // namespace lumo
