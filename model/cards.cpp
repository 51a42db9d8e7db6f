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

std::string CardLabel(int id) {
    if (CardSuit(id) == 0) return "--";
    static const char* const kRanks[] = {"6", "7", "8", "9", "10", "В", "Д", "К", "Т"};
    static const char* const kSuits[] = {"♠", "♣", "♦", "♥"};
    return std::string(kRanks[(id - 1) % 9]) + kSuits[CardSuit(id) - 1];
}

}  // namespace lumo
