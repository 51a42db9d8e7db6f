#include "model/cards.h"

namespace lumo {

std::string CardLabel(int id) {
    if (CardSuit(id) == 0) return "--";
    static const char* const kRanks[] = {"6", "7", "8", "9", "10", "В", "Д", "К", "Т"};
    static const char* const kSuits[] = {"♠", "♣", "♦", "♥"};
    return std::string(kRanks[(id - 1) % 9]) + kSuits[CardSuit(id) - 1];
}

}  // namespace lumo
