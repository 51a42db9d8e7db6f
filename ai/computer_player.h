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
// Inline: asked on every turn of every play-out, and a move handed back from a call is put
// together in memory and read back at once, which stalls.
inline Move ChooseClassicMove(ChainSearch& search, const GameState& s, int seat,
                              const MoveList& moves, RandomSource& coins) {
    if (!moves.AnyCard()) return moves.draw ? Move::Draw() : Move::Pass();
    // One card that fits is the whole choice: the search would weigh it alone and toss no coin.
    if (moves.OneCard()) return Move::Lay(s.Hands[seat][moves.FirstSlot()]);
    return Move::Lay(search.FindBestFirstCard(s.Hands[seat], TopForPlay(s), s.OrderedSuit,
                                              s.PlayerCount, coins));
}

// Cards that cover each other and oblige another move without making anybody draw (aces; sixes
// with two players, eights with three) can let a seat lay, draw back from the refilled stock and
// lay again for ever. A seat that meets the very table it had before in its own run of moves
// gives up its turn.
class RepeatGuard {
  public:
    // Whether `seat`, starting a turn, meets a table it met before in its present run.
    bool Repeats(const GameState& state, int seat);
    // Before each move of that turn (`state` as the move finds it): the table the turn started
    // with is remembered at its first move that may keep the turn at the seat — a draw, or a
    // card that obliges another move. After a turn without one the run is over, and nobody
    // compares with its table.
    void BeforeMove(const GameState& state, int seat, const Move& move);
    // The turn went to `seat`: the run of any other seat is over.
    void TurnTo(int seat) {
        if (seat != seat_) Reset();
    }
    void Reset() {
        seat_ = 0;
        turnStart_ = TurnStart::Passed;
    }

  private:
    // The table as the seat of the run meets it: its hand, the pile, the cards still to draw and
    // the ordered suit, with the counts of every hand, the pile and the stock in front, which
    // tell most tables apart at a glance. In a run only that seat moves, so the other hands
    // change only by taking cards (a seven, the king of hearts), which their counts show: they
    // need not be kept. The pile and the stock are copied whole, a copy of a fixed size being the
    // cheapest, and only their counted cards are compared: the pile's first pileCount, the stock's
    // stockLeft from stockPos on.
    struct Table {
        uint64_t counts;
        int32_t pileCount;
        int32_t stockPos;
        int32_t stockLeft;
        int32_t orderedSuit;
        Hand hand;
        std::array<int32_t, kCardCount> pile;
        std::array<int32_t, kCardCount + 1> stock;
        bool SameAs(const Table& other) const;
    };
    static void Take(const GameState& state, int seat, Table& table);

    // Where the turn that Repeats() looked at stands: its table not taken yet, taken into
    // seen_[used_] (for the comparison), or remembered or let go at its first move.
    enum class TurnStart : uint8_t { NotTaken, Taken, Passed };

    int seat_ = 0;
    std::vector<Table> seen_;  // the first used_ are this run's; the rest are kept for reuse
    size_t used_ = 0;
    TurnStart turnStart_ = TurnStart::Passed;
};

}  // namespace lumo
