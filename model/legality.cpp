#include "model/legality.h"

namespace lumo {

MoveList LegalMoves(const GameState& s, int seat) {
    MoveList moves;
    const bool toMove =
        s.phase == Phase::ToMove || s.phase == Phase::Drawn || s.phase == Phase::MustLay;
    if (!toMove || seat != s.CurrentPlayer || seat < 1 || seat > kSeats) return moves;
    const Cover cover(TopForPlay(s), s.OrderedSuit);
    const Hand& hand = s.Hands[seat];
    // Every slot, without a branch on the cards: an empty one fits nothing, and a loop that
    // stopped at the last card would end where no predictor guesses.
    uint32_t cardSlots = 0;
    for (int slot = 0; slot < kHandSlots; ++slot)
        cardSlots |= static_cast<uint32_t>(cover.Fits(hand[slot])) << slot;
    moves.cardSlots = cardSlots;
    moves.draw = s.phase == Phase::ToMove;
    moves.pass = s.phase == Phase::Drawn;
    return moves;
}

}  // namespace lumo
