#include "ai/easy_player.h"

#include <bit>

#include "ai/computer_player.h"
#include "model/cards.h"

namespace lumo {

namespace {

// True with the chance of `in36` out of 36.
bool Happens(RandomSource& chance, int in36) {
    return in36 > 0 && chance.StartPosition() <= in36;
}

// The slot of the k-th card (from 0) that may be laid.
int NthSlot(uint32_t slots, int k) {
    for (; k > 0; --k)
        slots &= slots - 1;
    return std::countr_zero(slots);
}

}  // namespace

int ChanceBelow(RandomSource& chance, int n) {
    if (n <= 1) return 0;
    // Positions past the last whole multiple of n are thrown back, so every answer is as likely.
    const int usable = kCardCount - kCardCount % n;
    for (;;) {
        const int position = chance.StartPosition();
        if (position <= usable) return (position - 1) % n;
    }
}

Move ChooseEasyMove(ChainSearch& search, const GameState& s, int seat, const MoveList& moves,
                    RandomSource& chance, const EasyHabits& habits) {
    const Hand& hand = s.Hands[seat];
    if (moves.AnyCard() && !moves.OneCard()) {
        if (Happens(chance, habits.randomCard))
            return Move::Lay(
                hand[NthSlot(moves.cardSlots, ChanceBelow(chance, moves.CardCount()))]);
        uint32_t jacks = 0;
        for (int slot = 0; slot < kHandSlots; ++slot)
            if (moves.MayLay(slot) && IsJack(hand[slot])) jacks |= 1u << slot;
        if (jacks != 0 && jacks != moves.cardSlots && Happens(chance, habits.jackAtOnce))
            return Move::Lay(hand[std::countr_zero(jacks)]);
    }
    return ChooseClassicMove(search, s, seat, moves, chance);
}

int ChooseEasySuit(int usual, RandomSource& chance, const EasyHabits& habits) {
    if (Happens(chance, habits.randomSuit)) return 1 + ChanceBelow(chance, 4);
    return usual;
}

}  // namespace lumo
