// The expert computer player: the strong player's look-ahead, with what its seat remembers of the
// round (seat_memory.h) and a larger search. Its guesses of the hidden cards keep every card it
// knows where it is — the stock turned over from the pile, the cards others drew from it, the
// jack the dealer took — and deal only the rest, keeping away from a hand the cards it was seen
// not to hold when it passed.
//
// Nothing here reads a closed hand or the stock's order: only the table's open part and the
// memory. A search may run on any thread.
#pragma once

#include <cstdint>

#include "ai/seat_memory.h"
#include "ai/strong_player.h"
#include "model/game_state.h"
#include "model/move.h"

namespace lumo {

// The expert's search: many more play-outs than the strong player's, to tell close choices apart.
inline constexpr StrongSearchSize kExpertSearchSize = {
    .playouts = 4000, .minDeals = 48, .maxDeals = 1000, .cheapObligingCards = 8};

// The move for `seat`, which is to move in `table` and has at least one card it may lay.
Move ChooseExpertMove(const GameState& table, const SeatMemory& memory, uint64_t seed,
                      const StrongSearchSize& size = kExpertSearchSize);

// The suit the seat orders after the jack it just laid.
int ChooseExpertSuit(const GameState& table, const SeatMemory& memory, uint64_t seed,
                     const StrongSearchSize& size = kExpertSearchSize);

}  // namespace lumo
