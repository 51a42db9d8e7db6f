#include "model/legality.h"

#include "model/game_state.h"

namespace lumo {

MoveList LegalMoves(const GameState& s, int seat) {
    MoveList moves;
    if (s.RoundOver || seat != s.CurrentPlayer || seat < 1 || seat > kSeats) return moves;
    const int top = s.IsPileVacant() ? kAnyTop : s.TopCard();
    for (int slot = 1; slot <= kHandSlots; ++slot) {
        const int card = s.Hands[seat][slot];
        if (card != 0 && CanCover(card, top, s.OrderedSuit)) moves.cardSlots |= 1u << (slot - 1);
    }
    if (s.IsPileVacant()) return moves;
    const bool mayDraw = s.PlayerKind[seat] == 1 ? s.MayDraw : s.IsStockArmed();
    moves.draw = mayDraw;
    moves.pass = !mayDraw;
    return moves;
}

}  // namespace lumo
