// What the table offers a person whose turn it is: the hint marks and the order in which the
// keyboard's focus walks over the hand. Both read the one list of legal moves.
#pragma once

#include <cstdint>

#include "model/game_state.h"
#include "model/legality.h"

namespace lumo {

// The human seat whose move the table waits for, or 0 (no round running, or a computer's turn).
int SeatAwaitingPerson(const GameState& state);

// The cards of that seat that may be laid, and the stock when a draw is all that is left.
struct HintMarks {
    int seat = 0;
    uint32_t cardSlots = 0;  // bit k: hand slot k
    bool stock = false;
    bool MarksSlot(int slot) const { return seat != 0 && MoveList{cardSlots}.MayLay(slot); }
};
HintMarks HintsFor(const GameState& state);

// The keyboard's focus walks over a hand in the order its cards lie, slot by slot: along the
// first row, then along the next. From `slot`, the card `step` places on (negative: back),
// going round the ends; from -1, the first card or the last. -1 for an empty hand.
int StepFocus(const GameState& state, int seat, int slot, int step);

// Where the focus starts on a turn: the first card that may be laid, else the first card.
int FirstFocus(const GameState& state, int seat);

}  // namespace lumo
