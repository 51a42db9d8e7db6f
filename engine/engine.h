// The table's director: it takes each seat's move (a person's from the table, a computer's from
// ai/), applies it with the rules' one step, and hands the events to the view with the pauses of
// timings.h between them.
#pragma once

#include <array>
#include <vector>

#include "ai/chain_search.h"
#include "ai/computer_player.h"
#include "ai/easy_player.h"
#include "ai/expert_player.h"
#include "ai/seat_memory.h"
#include "ai/strong_player.h"
#include "engine/table_view.h"
#include "model/computer_level.h"
#include "model/game_state.h"
#include "model/legality.h"
#include "model/random_source.h"
#include "model/rules.h"

namespace lumo {

class Engine {
  public:
    Engine(GameState& state, TableView& view, RandomSource& random);

    GameState& State() { return s_; }
    const GameState& State() const { return s_; }

    // A move made at the table for the seat to move (a click, the command line): applied when the
    // rules allow it, then what follows by itself — the suit asked after a jack, the pass after a
    // draw in vain when the option says so, the computer seats' moves. False when refused;
    // nothing changed then.
    bool Play(const Move& move);

    // The computer seats move while it is their turn, one after another; a table of computers
    // deals its next round by itself when the option says so.
    void RunComputerSeats();
    // Whether RunComputerSeats has anything to do: a computer seat to move, or a deal queued.
    bool ComputersToMove() const {
        return (s_.RoundRunning() && s_.PlayerKind[s_.CurrentPlayer] == 1) || pendingDeal_;
    }

    // A new game on the table, nothing dealt yet.
    void ResetTable();
    // "Закончить игру", confirmed.
    void AbandonGame();
    // After a saved game was read into the state: the view shows it, and the game waits for the
    // seat to move.
    void RestoreTable();

    // How each computer seat plays (by index 1..4); seats played by a person are not affected.
    // Classic for every seat until set.
    void SetSeatLevels(const SeatLevels& levels);
    const SeatLevels& Levels() const { return levels_; }
    // The seats marked play strong (they look ahead before each choice instead of taking the
    // heaviest chain), the others classic.
    using StrongSeats = std::array<bool, kSeats + 1>;
    void SetStrongSeats(const StrongSeats& seats);
    void SetStrongSearchSize(const StrongSearchSize& size) { strongSize_ = size; }
    void SetExpertSearchSize(const StrongSearchSize& size) { expertSize_ = size; }

  private:
    bool DealRound();
    // Applies a move and shows its events; false, with nothing shown, when refused.
    bool Apply(const Move& move);
    void Show(const Events& events);
    // The expert seats take in what the table showed.
    void Remember(const Events& events);
    void AfterLay();
    void AfterScoring();
    void OrderSuit();
    void ComputerTurn(int seat);
    Move ChooseComputerMove(int seat, const MoveList& moves);
    // The strong or expert seat's move, from its look-ahead on a copy of the table.
    Move LookAhead(int seat);
    bool PlaysAt(int seat, ComputerLevel level) const {
        return s_.PlayerKind[seat] == 1 && levels_[seat] == level;
    }
    bool PlaysStrong(int seat) const { return PlaysAt(seat, ComputerLevel::Strong); }
    bool LooksAhead(int seat) const {
        return PlaysStrong(seat) || PlaysAt(seat, ComputerLevel::Expert);
    }
    // A seed for one look-ahead, drawn from the table's random source.
    uint64_t SearchSeed();

    GameState& s_;
    TableView& view_;
    RandomSource& random_;
    ChainSearch search_;
    RepeatGuard guard_;
    Events spareEvents_;
    bool chainRunning_ = false;
    bool pendingDeal_ = false;
    SeatLevels levels_ = kClassicSeats;
    StrongSearchSize strongSize_;
    StrongSearchSize expertSize_ = kExpertSearchSize;
    // What each expert seat remembers of the round, for its look-ahead; only those seats keep one.
    std::vector<SeatMemory> memories_;
    // A copy of what the seat remembers, for a search on another thread.
    SeatMemory MemoryOf(int seat) const;
};

}  // namespace lumo
