// The classic computer player's turn: what it lays, draws or passes, and its guard against a
// table that goes round in circles.
#pragma once

#include <vector>

#include "ai/chain_search.h"
#include "model/game_state.h"
#include "model/legality.h"
#include "model/move.h"
#include "model/random_source.h"

namespace lumo {

// Each turn of a computer seat starts with the stock offered to it, whatever was done at its
// place before (a game taken up from a file, a click for it at the table).
void BeginComputerTurn(GameState& state);

// Draws or passes only when no card fits, and then lays the first card of the heaviest chain.
Move ChooseClassicMove(ChainSearch& search, const GameState& state, int seat, const MoveList& moves,
                       RandomSource& coins);

// Cards that cover each other and oblige another move without making anybody draw (aces; sixes
// with two players, eights with three) can let a seat lay, draw back from the refilled stock and
// lay again for ever. A seat that meets the very table it had before in its own run of moves
// gives up its turn.
class RepeatGuard {
  public:
    // Whether `seat`, starting a turn, meets a table it met before in its present run; the table
    // is remembered either way, unless this turn is sure to end the run. `moves` are the seat's
    // legal moves now, which tell that.
    bool Repeats(const GameState& state, int seat, const MoveList& moves);
    bool Repeats(const GameState& state, int seat) {
        return Repeats(state, seat, LegalMoves(state, seat));
    }
    // The turn went to `seat`: the run of any other seat is over.
    void TurnTo(int seat) {
        if (seat != seat_) seat_ = 0;
    }
    void Reset() { seat_ = 0; }

  private:
    // The table as the seat of the run meets it: its hand, the pile, the cards still to draw and
    // the ordered suit, with the counts of every hand, the pile and the stock in front, which
    // tell most tables apart at a glance. In a run only that seat moves, so the other hands
    // change only by taking cards (a seven, the king of hearts), which their counts show: they
    // need not be kept. Of the pile and the stock only the first counted cards are kept.
    struct Table {
        uint64_t counts;
        int32_t pileCount;
        int32_t stockLeft;
        int32_t orderedSuit;
        Hand hand;
        std::array<int32_t, kCardCount> pile;
        std::array<int32_t, kCardCount + 1> stockToDraw;
        bool SameAs(const Table& other) const;
    };
    static void Take(const GameState& state, int seat, Table& table);

    int seat_ = 0;
    std::vector<Table> seen_;  // the first used_ are this run's; the rest are kept for reuse
    size_t used_ = 0;
};

}  // namespace lumo
