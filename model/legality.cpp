#include "model/legality.h"

namespace lumo {

int TopForPlay(const GameState& s) {
    return s.phase == Phase::MustLay ? kAnyTop : s.TopCard();
}

MoveList LegalMoves(const GameState& s, int seat) {
    MoveList moves;
    const bool toMove = s.phase == Phase::ToMove || s.phase == Phase::Drawn ||
                        s.phase == Phase::MustLay;
    if (!toMove || seat != s.CurrentPlayer || seat < 1 || seat > kSeats) return moves;
    const int top = TopForPlay(s);
    const Hand& hand = s.Hands[seat];
    for (int slot = 0, left = s.HandCount[seat]; left > 0 && slot < kHandSlots; ++slot) {
        const int card = hand[slot];
        if (card == 0) continue;
        --left;
        if (CanCover(card, top, s.OrderedSuit)) moves.cardSlots |= 1u << slot;
    }
    moves.draw = s.phase == Phase::ToMove;
    moves.pass = s.phase == Phase::Drawn;
    return moves;
}

}  // namespace lumo
