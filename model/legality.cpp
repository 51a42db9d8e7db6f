#include "model/legality.h"

namespace lumo {

MoveList LegalMoves(const GameState& s, int seat) {
    MoveList moves;
    const bool toMove =
        s.phase == Phase::ToMove || s.phase == Phase::Drawn || s.phase == Phase::MustLay;
    if (!toMove || seat != s.CurrentPlayer || seat < 1 || seat > kSeats) return moves;
    const Cover cover(TopForPlay(s), s.OrderedSuit);
    const Hand& hand = s.Hands[seat];
    // Cards fill the first free slots, so a hand mostly ends long before its last slot.
    for (int slot = 0, left = s.HandCount[seat]; slot < kHandSlots && left > 0; ++slot) {
        const int card = hand[slot];
        left -= card != 0;
        moves.cardSlots |= static_cast<uint32_t>(cover.Fits(card)) << slot;
    }
    moves.draw = s.phase == Phase::ToMove;
    moves.pass = s.phase == Phase::Drawn;
    return moves;
}

}  // namespace lumo
