#include "ai/suit_choice.h"

#include "model/cards.h"

namespace lumo {

int ChooseSuit(const Hand& hand, RandomSource& coins) {
    int counts[5] = {};  // by suit; [0] gathers the empty slots, without a branch on them
    for (int card : hand)
        counts[CardSuit(card)] += !IsJack(card);
    int best = 0;
    int suit = 0;
    for (int s = 1; s <= 4; ++s) {
        if (counts[s] > best) {
            best = counts[s];
            suit = s;
        } else if (counts[s] == best && coins.Coin() == 1) {
            suit = s;
        }
    }
    return suit != 0 ? suit : kSpades;  // only jacks held: never asked, but never 0
}

}  // namespace lumo
