// The table's director: it takes each seat's move (a person's from the table, a computer's from
// ai/, a guest's from the network), applies it with the rules' one step, and tells the events to
// whoever subscribed. It never calls back and never waits: a front end asks it whom the table
// waits for, gets that seat's move, plays it, and paces the events by event_pauses.h.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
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
#include "model/options.h"
#include "model/random_source.h"
#include "model/rules.h"

namespace lumo {

// Whom the table waits for.
struct NextUp {
    enum class Kind : uint8_t {
        Nobody,  // no game on the table, or it is over
        Person,  // a person's move at `seat` (a card, the stock, «Пас», or the suit after a jack)
        Computer,  // a computer's move at `seat`: Decide(), then Play() its result
        AutoPass,  // `seat`, a person, drew in vain and the options pass for it: Play(Pass)
        Deal,      // the round is scored; somebody deals the next one
        AutoDeal,  // a table of computers deals its next round by itself: Play(Deal)
    };
    Kind kind = Kind::Nobody;
    int seat = 0;
    bool operator==(const NextUp&) const = default;
};

// A computer's choice, handed out whole: a copy of the table, what the seat remembers and the
// seed of its look-ahead, so that it may run on any thread while the table waits. The quick
// choices are made at once and only handed back.
class ComputerDecision {
  public:
    // Whether Run() searches (the strong and expert players) or only hands back a choice made.
    bool Searches() const { return how_ != How::Made; }
    Move Run() const;

  private:
    friend class Engine;
    enum class How : uint8_t { Made, StrongMove, ExpertMove, StrongSuit, ExpertSuit };
    How how_ = How::Made;
    Move made_;
    int seat_ = 0;
    uint64_t seed_ = 0;
    StrongSearchSize size_;
    SearchPool* pool_ = nullptr;
    std::optional<GameState> table_;
    std::optional<SeatMemory> memory_;
};

class Engine {
  public:
    Engine(GameState& state, RandomSource& random);
    // The same with its first listener.
    Engine(GameState& state, TableView& view, RandomSource& random);

    GameState& State() { return s_; }
    const GameState& State() const { return s_; }

    // Listeners hear every event, in the order they subscribed.
    void Subscribe(TableView& view);
    void Unsubscribe(TableView& view);

    // "Автоматический переход хода" and "Автоматическая раздача карт"; both on until set.
    void SetOptions(const Options& options) { options_ = options; }
    const Options& CurrentOptions() const { return options_; }

    // A move of the seat to move, whoever plays it (a click, a computer's decision, a guest, the
    // command line): applied when the rules allow it. False when refused; nothing changed then.
    bool Play(const Move& move);

    // Whom the table waits for now.
    NextUp Next() const;
    // The computer seat to move (Next() says Computer) makes its choice: the chances it takes
    // from the table's random source are drawn now, in the order the game has always drawn
    // them; what is left is the decision's to run.
    ComputerDecision Decide();
    // Whether the next Decide() starts a turn of the computer (rather than going on after its
    // draw, or ordering the suit of its jack): the moment a run of computer moves may stop.
    bool TurnBegins() const { return !midTurn_ && s_.phase != Phase::OrderSuit; }
    // The suit the computer would order after the jack just laid: the suggestion for a person.
    int SuitSuggestion();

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
    void SetStrongSearchSize(const StrongSearchSize& size) { strongSize_ = size; }
    void SetExpertSearchSize(const StrongSearchSize& size) { expertSize_ = size; }
    // The threads an expert's decision shares its deals over; the machine's own pool until set.
    // A front end that already runs its tables on every core gives a pool of one thread.
    void SetSearchPool(SearchPool& pool) { pool_ = &pool; }

  private:
    bool DealRound();
    // Applies a move and tells its events; false, with nothing told, when refused.
    bool Apply(const Move& move);
    void Tell(const Events& events);
    void Tell(const Event& event);
    // The expert seats take in what the table showed.
    void Remember(const Events& events);
    void AfterLay();
    void AfterScoring();
    bool PlaysAt(int seat, ComputerLevel level) const {
        return s_.IsComputer(seat) && levels_[seat] == level;
    }
    bool PlaysStrong(int seat) const { return PlaysAt(seat, ComputerLevel::Strong); }
    bool LooksAhead(int seat) const {
        return PlaysStrong(seat) || PlaysAt(seat, ComputerLevel::Expert);
    }
    // A seed for one look-ahead, drawn from the table's random source.
    uint64_t SearchSeed();
    void PrepareSearch(ComputerDecision& d, ComputerDecision::How strong,
                       ComputerDecision::How expert);
    // A copy of what the seat remembers, for a search on another thread.
    SeatMemory MemoryOf(int seat) const;
    // Nothing is pending any more: a new table, a given-up game, one read from a file.
    void ForgetPending();

    GameState& s_;
    RandomSource& random_;
    std::vector<TableView*> views_;
    Options options_;
    ChainSearch search_;
    RepeatGuard guard_;
    Events spareEvents_;
    // A computer's turn under way: it drew and moves again, its table taken by the guard.
    bool midTurn_ = false;
    // The guard found the table the turn started with: the turn is given up.
    bool giveUpDue_ = false;
    bool pendingPass_ = false;
    bool pendingDeal_ = false;
    std::optional<int> suggestedSuit_;
    SeatLevels levels_ = kClassicSeats;
    StrongSearchSize strongSize_;
    StrongSearchSize expertSize_ = kExpertSearchSize;
    SearchPool* pool_ = nullptr;  // the machine's
    // What each expert seat remembers of the round, for its look-ahead; only those seats keep one.
    std::vector<SeatMemory> memories_;
};

}  // namespace lumo
