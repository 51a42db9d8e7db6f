// The hand that makes the chain search work hardest, shared by the benchmarks.
#pragma once

#include "ai/chain_search.h"
#include "model/cards.h"

namespace lumo {

inline Hand HardestHand(int players) {
    // Aces, sevens, the king of hearts and the sixes (two players) or eights (three): every one
    // of them obliges another move and most of them chain on each other. With four players the
    // eights only skip, so fewer cards chain.
    const int extra = players == 2 ? 6 : 8;
    Hand hand{};
    int i = 0;
    for (int suit = 1; suit <= 4; ++suit) {
        hand[i++] = CardId(suit, kAce);
        hand[i++] = CardId(suit, 7);
        hand[i++] = CardId(suit, extra);
    }
    hand[i++] = CardId(kHearts, kKing);
    hand[i++] = CardId(kSpades, 10);
    hand[i++] = CardId(kClubs, kQueen);
    hand[i++] = CardId(kDiamonds, 9);
    return hand;
}

}  // namespace lumo
