// What may be laid on what, and which cards make their player move again.
#pragma once

#include "model/cards.h"

namespace lumo {

inline constexpr int kVacantPile = -1;  // stands for the top card while the pile is vacant

// card may be laid on top (kVacantPile for a vacant pile) while orderedSuit (<= 0: none) holds.
constexpr bool CanCover(int card, int top, int orderedSuit) {
    if (top == kVacantPile) return true;
    if (CardValue(card) == kJack) return true;
    if (orderedSuit > 0) return CardSuit(card) == orderedSuit;
    return CardSuit(card) == CardSuit(top) || CardValue(card) == CardValue(top);
}

// Aces, sevens and the king of hearts always; sixes with two players, eights with three.
constexpr bool ObligesAnotherMove(int suit, int value, int playerCount) {
    return value == kAce || value == 7 || (value == kKing && suit == kHearts) ||
           (value == 6 && playerCount == 2) || (value == 8 && playerCount == 3);
}
constexpr bool CardObligesAnotherMove(int card, int playerCount) {
    return ObligesAnotherMove(CardSuit(card), CardValue(card), playerCount);
}

}  // namespace lumo
