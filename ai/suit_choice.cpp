#include "ai/suit_choice.h"

#include <cstdint>

#include "model/cards.h"

namespace lumo {

int ChooseSuit(const Hand& hand, RandomSource& coins) {
    // The count of suit s in byte s of one register (byte 0 gathers the empty slots): no branch
    // on the cards, and no count in memory that each card waits on.
    uint64_t counts = 0;
    for (int card : hand)
        counts += static_cast<uint64_t>(!IsJack(card)) << (8 * CardSuit(card));
    int best = 0;
    int suit = 0;
    for (int s = 1; s <= 4; ++s) {
        const int count = static_cast<int>(counts >> (8 * s) & 0xFF);
        if (count > best) {
            best = count;
            suit = s;
        } else if (count == best && coins.Coin() == 1) {
            suit = s;
        }
    }
    return suit != 0 ? suit : kSpades;  // only jacks held: never asked, but never 0
}

}  // namespace lumo
