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

// The expert's search for a budget of `playouts` play-outs a decision: many more than the strong
// player's, to tell close choices apart. Its bounds on the deals of a choice keep their share of
// the budget, so that a hand whose every play-out is costly shrinks with it too.
constexpr StrongSearchSize ExpertSearchSize(int playouts) {
    playouts = playouts < 1 ? 1 : playouts;
    const int minDeals = playouts * 12 / 1000 < 1 ? 1 : playouts * 12 / 1000;
    const int maxDeals = playouts / 4 < minDeals ? minDeals : playouts / 4;
    return {
        .playouts = playouts, .minDeals = minDeals, .maxDeals = maxDeals, .cheapObligingCards = 8};
}
inline constexpr int kExpertPlayouts = 2000;
inline constexpr StrongSearchSize kExpertSearchSize = ExpertSearchSize(kExpertPlayouts);

// The move for `seat`, which is to move in `table` and has at least one card it may lay. A pool
// shares the deals over its threads, with the same choice as without.
Move ChooseExpertMove(const GameState& table, const SeatMemory& memory, uint64_t seed,
                      const StrongSearchSize& size = kExpertSearchSize, SearchPool* pool = nullptr);

// The suit the seat orders after the jack it just laid.
int ChooseExpertSuit(const GameState& table, const SeatMemory& memory, uint64_t seed,
                     const StrongSearchSize& size = kExpertSearchSize, SearchPool* pool = nullptr);

}  // namespace lumo
