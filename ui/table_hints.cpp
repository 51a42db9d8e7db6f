/*
 * Reads the game state without changing it: the waiting seat gates the hint marks, and the first
 * focus falls back on the stepping walk.
 */
#include "ui/table_hints.h"

namespace lumo {

int SeatAwaitingPerson(const GameState& s) {
    if (!s.RoundRunning()) return 0;
    const int seat = s.CurrentPlayer;
    if (!IsSeatInPlay(s.PlayerCount, seat) || s.IsComputer(seat)) return 0;
    return seat;
}

HintMarks HintsFor(const GameState& s) {
    HintMarks marks;
    marks.seat = SeatAwaitingPerson(s);
    if (marks.seat == 0) return marks;
    const MoveList moves = LegalMoves(s, marks.seat);
    marks.cardSlots = moves.cardSlots;
    marks.stock = !moves.AnyCard() && moves.draw;
    return marks;
}

int StepFocus(const GameState& s, int seat, int slot, int step) {
    // The loop below ends only at filled slots, so a nonzero HandCount must mean that Hands holds
    // a card.
    if (seat < 1 || seat > kSeats || s.HandCount[seat] == 0 || step == 0) return -1;
    const int direction = step > 0 ? 1 : -1;
    int at = slot >= 0 && slot < kHandSlots ? slot : (direction > 0 ? -1 : kHandSlots);
    for (int moved = 0; moved < (step > 0 ? step : -step);) {
        at += direction;
        if (at >= kHandSlots) at = 0;
        if (at < 0) at = kHandSlots - 1;
        // Empty slots are passed uncounted: with cards in slots 0 and 3 only, step 2 from 0 comes
        // back to 0.
        if (s.Hands[seat][at] != 0) ++moved;
    }
    return at;
}

int FirstFocus(const GameState& s, int seat) {
    if (const int slot = LegalMoves(s, seat).FirstSlot(); slot >= 0) return slot;
    return StepFocus(s, seat, -1, 1);
}

}  // namespace lumo
