#include "engine/engine.h"

#include <algorithm>
#include <optional>

#include "ai/suit_choice.h"
#include "engine/event_pauses.h"

namespace lumo {

namespace {

// Clears a flag for the lifetime of a scope, whichever way the scope is left.
class FlagScope {
  public:
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

  private:
    bool& flag_;
};

}  // namespace

Engine::Engine(GameState& state, TableView& view, RandomSource& random)
    : s_(state), view_(view), random_(random) {}

// ---------------------------------------------------------------------------------------------
// Moves and their events

bool Engine::Apply(const Move& move) {
    // The list of events is kept for the next move; a move applied while these are shown would
    // get a list of its own.
    Events events = std::move(spareEvents_);
    events.clear();
    const bool applied = lumo::Apply(s_, move, random_, events);
    if (applied) {
        guard_.TurnTo(s_.CurrentPlayer);
        Show(events);
    }
    spareEvents_ = std::move(events);
    return applied;
}

void Engine::Show(const Events& events) {
    if (!memories_.empty()) [[unlikely]]
        Remember(events);
    for (const Event& e : events) {
        if (PausesBefore(e)) view_.Pause(s_.AnimDelay);
        view_.Show(e);
        if (const std::optional<int> after = PauseAfter(e, s_.AnimDelay)) view_.Pause(*after);
    }
}

bool Engine::Play(const Move& move) {
    switch (move.kind) {
        case Move::Kind::Deal:
            return DealRound();
        case Move::Kind::Lay:
            if (!Apply(move)) return false;
            AfterLay();
            return true;
        case Move::Kind::Draw:
            if (!Apply(move)) return false;
            if (LegalMoves(s_, s_.CurrentPlayer).AnyCard()) return true;
            if (!view_.CurrentOptions().autoMove) return true;
            view_.Pause(s_.AnimDelay);
            Apply(Move::Pass());
            RunComputerSeats();
            return true;
        case Move::Kind::Pass:
        case Move::Kind::OrderSuit:
            if (!Apply(move)) return false;
            RunComputerSeats();
            return true;
    }
    return false;
}

// A jack waits for its suit; a round that ended is scored; otherwise the computers go on.
void Engine::AfterLay() {
    if (s_.phase == Phase::OrderSuit) OrderSuit();
    if (!s_.RoundRunning()) {
        AfterScoring();
        return;
    }
    RunComputerSeats();
}

void Engine::OrderSuit() {
    const int seat = s_.CurrentPlayer;
    const int suggestion = ChooseSuit(s_.Hands[seat], random_);
    int suit = suggestion;
    if (s_.PlayerKind[seat] != 1) {
        suit = view_.AskSuit(suggestion);
        if (suit < 1 || suit > 4) suit = suggestion;
    }
    if (PlaysAt(seat, ComputerLevel::Easy)) suit = ChooseEasySuit(suit, random_);
    if (LooksAhead(seat)) {
        const GameState table = s_;
        const uint64_t seed = SearchSeed();
        if (PlaysStrong(seat)) {
            view_.RunLongWork([&] { suit = ChooseStrongSuit(table, seat, seed, strongSize_); });
        } else {
            const SeatMemory memory = MemoryOf(seat);
            view_.RunLongWork([&] { suit = ChooseExpertSuit(table, memory, seed, expertSize_); });
        }
    }
    Apply(Move::OrderSuit(suit));
}

// ---------------------------------------------------------------------------------------------
// Dealing, scoring and the table

bool Engine::DealRound() {
    if (s_.RoundRunning()) return false;
    pendingDeal_ = false;  // whoever deals, the queued deal is this one
    guard_.Reset();
    Apply(Move::Deal());
    RunComputerSeats();
    return true;
}

// A table of computers deals its next round by itself: after this move when the computers are
// moving, else at once.
void Engine::AfterScoring() {
    if (s_.phase != Phase::RoundOver) return;
    bool allComputers = true;
    for (int p = 0; p < s_.PlayerCount; ++p)
        allComputers = allComputers && s_.PlayerKind[SeatInPlay(s_.PlayerCount, p)] == 1;
    if (!allComputers || !view_.CurrentOptions().autoDeal) return;
    if (chainRunning_) {
        pendingDeal_ = true;
    } else {
        view_.Pause(s_.AnimDelay);
        DealRound();
    }
}

// Out of the way of the tables without an expert, which are most of them and the fastest.
[[gnu::noinline]] void Engine::Remember(const Events& events) {
    for (SeatMemory& memory : memories_)
        for (const Event& e : events)
            memory.Observe(e, s_);
}

void Engine::ResetTable() {
    guard_.Reset();
    Events events;
    ClearForNewGame(s_, events);
    Show(events);
}

void Engine::AbandonGame() {
    pendingDeal_ = false;
    guard_.Reset();
    Events events;
    lumo::AbandonGame(s_, events);
    Show(events);
}

void Engine::RestoreTable() {
    pendingDeal_ = false;  // a deal queued for the game that was on the table
    guard_.Reset();        // a restored game starts a fresh history of the seat to move
    for (SeatMemory& memory : memories_)
        memory.Forget(s_);
    view_.Show(Event::Of(Event::Kind::TableRestored));
}

// ---------------------------------------------------------------------------------------------
// The computer seats

// The computer seats move one after another in this loop, never by nesting: a card laid by a
// computer ends in this call again, which then returns at once and lets the loop go on. A deal
// that a computer-only table makes by itself is queued here too, so a whole game runs at a
// constant call depth.
void Engine::RunComputerSeats() {
    if (chainRunning_) return;
    FlagScope running(chainRunning_);
    // A stop keeps a queued deal: the game may go on after it (the user said no to ending it).
    for (;;) {
        while (s_.RoundRunning() && s_.PlayerKind[s_.CurrentPlayer] == 1) {
            if (view_.StopRequested()) return;
            BeginComputerTurn(s_);
            ComputerTurn(s_.CurrentPlayer);
        }
        if (!pendingDeal_ || view_.StopRequested()) return;
        view_.Pause(s_.AnimDelay);
        if (view_.StopRequested()) return;
        DealRound();
    }
}

// The classic player draws or passes only when no card fits, and then lays the first card of its
// heaviest chain; a strong seat weighs every choice it has by looking ahead; an easy one slips
// now and then.
// Inline, for a move handed back from a call is put together in memory and read back at once,
// which stalls on every computer turn.
inline Move Engine::ChooseComputerMove(int seat, const MoveList& moves) {
    if (moves.AnyCard() && LooksAhead(seat)) return LookAhead(seat);
    if (PlaysAt(seat, ComputerLevel::Easy))
        return ChooseEasyMove(search_, s_, seat, moves, random_);
    return ChooseClassicMove(search_, s_, seat, moves, random_);
}

Move Engine::LookAhead(int seat) {
    const GameState table = s_;
    const uint64_t seed = SearchSeed();
    Move move;
    if (PlaysStrong(seat)) {
        view_.RunLongWork([&] { move = ChooseStrongMove(table, seat, seed, strongSize_); });
    } else {
        const SeatMemory memory = MemoryOf(seat);
        view_.RunLongWork([&] { move = ChooseExpertMove(table, memory, seed, expertSize_); });
    }
    return move;
}

void Engine::SetStrongSeats(const StrongSeats& seats) {
    SeatLevels levels{};
    for (int seat = 0; seat <= kSeats; ++seat)
        levels[seat] = seats[seat] ? ComputerLevel::Strong : ComputerLevel::Classic;
    SetSeatLevels(levels);
}

// A seat that becomes an expert starts from what the table shows; one that was stays as it was.
void Engine::SetSeatLevels(const SeatLevels& levels) {
    levels_ = levels;
    std::vector<SeatMemory> kept;
    for (int seat = 1; seat <= kSeats; ++seat) {
        if (levels_[seat] != ComputerLevel::Expert) continue;
        const auto was = std::find_if(memories_.begin(), memories_.end(),
                                      [seat](const SeatMemory& m) { return m.Seat() == seat; });
        if (was != memories_.end()) {
            kept.push_back(*was);
        } else {
            kept.emplace_back(seat);
            kept.back().Forget(s_);
        }
    }
    memories_ = std::move(kept);
}

SeatMemory Engine::MemoryOf(int seat) const {
    for (const SeatMemory& memory : memories_)
        if (memory.Seat() == seat) return memory;
    SeatMemory fresh(seat);  // a seat without one knows what the table shows
    fresh.Forget(s_);
    return fresh;
}

uint64_t Engine::SearchSeed() {
    uint64_t seed = 0;
    for (int i = 0; i < 13; ++i)
        seed = seed * kCardCount + static_cast<uint64_t>(random_.StartPosition() - 1);
    return seed;
}

void Engine::ComputerTurn(int seat) {
    if (guard_.Repeats(s_, seat)) {
        view_.Pause(s_.AnimDelay);
        Events events;
        GiveUpTurn(s_, events);
        guard_.TurnTo(s_.CurrentPlayer);
        Show(events);
        return;
    }
    for (;;) {
        const Move move = ChooseComputerMove(seat, LegalMoves(s_, seat));
        guard_.BeforeMove(s_, seat, move);
        if (move.kind != Move::Kind::Lay) {
            view_.Pause(s_.AnimDelay);
            if (move.kind == Move::Kind::Draw) {
                Apply(move);
                s_.ComputerMayDraw = false;
                continue;
            }
            Apply(move);
            return;
        }
        view_.Pause(s_.AnimDelay);
        if (s_.CardsClosed[seat] == 1) {
            // The card is shown in its place before it goes to the pile.
            view_.Show(
                Event::Of(Event::Kind::CardShown, seat, s_.SlotOf(seat, move.card), move.card));
        }
        view_.Pause(s_.AnimDelay);
        if (Apply(move)) AfterLay();
        return;
    }
}

}  // namespace lumo
