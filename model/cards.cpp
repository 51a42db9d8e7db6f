/*
 * Builds card texts from ids; CardLabel tests for a non-card first, or its two parts would join as
 * "--?".
 */
#include "model/cards.h"

namespace lumo {

std::string CardLabel(int id) {
    if (CardSuit(id) == 0) return "--";
    return RankLabel(id) + SuitSign(CardSuit(id));
}

std::string RankLabel(int id) {
    static const char* const kRanks[] = {"6", "7", "8", "9", "10", "В", "Д", "К", "Т"};
    // Id 14 gives index 13 % 9 = 4, a "10".
    return CardSuit(id) == 0 ? "--" : kRanks[(id - 1) % 9];
}

std::string SuitSign(int suit) {
    static const char* const kSigns[] = {"♠", "♣", "♦", "♥"};
    return suit >= 1 && suit <= 4 ? kSigns[suit - 1] : "?";
}

}  // namespace lumo
