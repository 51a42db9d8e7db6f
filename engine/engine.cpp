#include "engine/engine.h"

#include <algorithm>

#include "ai/search_pool.h"
#include "ai/suit_choice.h"

namespace lumo {

Move ComputerDecision::Run() const {
    switch (how_) {
        case How::Made:
            break;
        case How::StrongMove:
            return ChooseStrongMove(*table_, seat_, seed_, size_);
        case How::ExpertMove:
            return ChooseExpertMove(*table_, *memory_, seed_, size_, pool_);
        case How::StrongSuit:
            return Move::OrderSuit(ChooseStrongSuit(*table_, seat_, seed_, size_));
        case How::ExpertSuit:
            return Move::OrderSuit(ChooseExpertSuit(*table_, *memory_, seed_, size_, pool_));
    }
    return made_;
}

Engine::Engine(GameState& state, RandomSource& random) : s_(state), random_(random) {}

Engine::Engine(GameState& state, TableView& view, RandomSource& random) : Engine(state, random) {
    Subscribe(view);
}

void Engine::Subscribe(TableView& view) {
    views_.push_back(&view);
}

void Engine::Unsubscribe(TableView& view) {
    std::erase(views_, &view);
}

// ---------------------------------------------------------------------------------------------
// Moves and their events

bool Engine::Apply(const Move& move) {
    // The list of events is kept for the next move; a move applied while these are told would
    // get a list of its own.
    Events events = std::move(spareEvents_);
    events.clear();
    const bool applied = lumo::Apply(s_, move, random_, events);
    if (applied) {
        guard_.TurnTo(s_.CurrentPlayer);
        Tell(events);
    }
    spareEvents_ = std::move(events);
    return applied;
}

void Engine::Tell(const Events& events) {
    if (!memories_.empty()) [[unlikely]]
        Remember(events);
    for (const Event& e : events)
        Tell(e);
}

void Engine::Tell(const Event& event) {
    // A listener may subscribe another while it is told: the list is walked by index.
    for (size_t i = 0; i < views_.size(); ++i)
        views_[i]->Show(event);
}

NextUp Engine::Next() const {
    const int seat = s_.CurrentPlayer;
    if (pendingPass_) return {NextUp::Kind::AutoPass, seat};
    if (pendingDeal_) return {NextUp::Kind::AutoDeal, 0};
    if (s_.RoundRunning())
        return {s_.IsComputer(seat) ? NextUp::Kind::Computer : NextUp::Kind::Person, seat};
    if (s_.phase == Phase::RoundOver) return {NextUp::Kind::Deal, 0};
    return {};
}

bool Engine::Play(const Move& move) {
    const int seat = s_.CurrentPlayer;
    // A move of the computer's own turn, which Decide() began; anything else is a click for it.
    const bool decided = midTurn_ && s_.RoundRunning() && s_.IsComputer(seat);
    const bool givesUp = decided && giveUpDue_ && move.kind == Move::Kind::Pass;
    pendingPass_ = false;
    giveUpDue_ = false;
    if (move.kind != Move::Kind::Draw && move.kind != Move::Kind::OrderSuit) midTurn_ = false;
    if (givesUp) {
        Events events;
        GiveUpTurn(s_, events);
        guard_.TurnTo(s_.CurrentPlayer);
        Tell(events);
        return true;
    }
    if (decided && move.kind != Move::Kind::OrderSuit) guard_.BeforeMove(s_, seat, move);
    switch (move.kind) {
        case Move::Kind::Deal:
            return DealRound();
        case Move::Kind::Lay:
            if (decided && s_.HandClosed(seat) && s_.SlotOf(seat, move.card) >= 0) {
                // The card is shown in its place before it goes to the pile.
                Tell(
                    Event::Of(Event::Kind::CardShown, seat, s_.SlotOf(seat, move.card), move.card));
            }
            if (!Apply(move)) return false;
            AfterLay();
            return true;
        case Move::Kind::Draw:
            if (!Apply(move)) return false;
            if (decided) {
                s_.ComputerMayDraw = false;  // it lays or passes now, in the same turn
                return true;
            }
            midTurn_ = false;
            pendingPass_ = !LegalMoves(s_, s_.CurrentPlayer).AnyCard() && options_.autoMove;
            return true;
        case Move::Kind::OrderSuit:
            if (!Apply(move)) return false;
            suggestedSuit_.reset();
            return true;
        case Move::Kind::Pass:
            return Apply(move);
    }
    return false;
}

// A jack waits for its suit, whose suggestion is drawn at once (for a person too: a seed plays
// the same game whoever holds the seat); a round that ended is scored.
void Engine::AfterLay() {
    if (s_.phase == Phase::OrderSuit)
        suggestedSuit_ = ChooseSuit(s_.Hands[s_.CurrentPlayer], random_);
    if (!s_.RoundRunning()) AfterScoring();
}

int Engine::SuitSuggestion() {
    if (!suggestedSuit_) suggestedSuit_ = ChooseSuit(s_.Hands[s_.CurrentPlayer], random_);
    return *suggestedSuit_;
}

// ---------------------------------------------------------------------------------------------
// Dealing, scoring and the table

bool Engine::DealRound() {
    if (s_.RoundRunning()) return false;
    pendingDeal_ = false;  // whoever deals, the queued deal is this one
    guard_.Reset();
    Apply(Move::Deal());
    return true;
}

// A table of computers deals its next round by itself.
void Engine::AfterScoring() {
    if (s_.phase != Phase::RoundOver) return;
    bool allComputers = true;
    for (int p = 0; p < s_.PlayerCount; ++p)
        allComputers = allComputers && s_.IsComputer(SeatInPlay(s_.PlayerCount, p));
    if (allComputers && options_.autoDeal) pendingDeal_ = true;
}

// Out of the way of the tables without an expert, which are most of them and the fastest.
[[gnu::noinline]] void Engine::Remember(const Events& events) {
    for (SeatMemory& memory : memories_)
        for (const Event& e : events)
            memory.Observe(e, s_);
}

void Engine::ForgetPending() {
    pendingDeal_ = pendingPass_ = midTurn_ = giveUpDue_ = false;
    suggestedSuit_.reset();
    guard_.Reset();
}

void Engine::ResetTable() {
    ForgetPending();
    Events events;
    ClearForNewGame(s_, events);
    Tell(events);
}

void Engine::AbandonGame() {
    ForgetPending();
    Events events;
    lumo::AbandonGame(s_, events);
    Tell(events);
}

void Engine::RestoreTable() {
    ForgetPending();  // a restored game starts a fresh history of the seat to move
    for (SeatMemory& memory : memories_)
        memory.Forget(s_);
    Tell(Event::Of(Event::Kind::TableRestored));
}

// ---------------------------------------------------------------------------------------------
// The computer seats

// Each turn starts with the stock offered to the seat, and a seat that meets a table it met
// before in its run of moves gives its turn up. The classic player draws or passes only when no
// card fits, and then lays the first card of its heaviest chain; a strong seat weighs every
// choice it has by looking ahead; an easy one slips now and then.
// A strong or expert seat searches a copy of the table now, with a seed drawn now; the expert
// also takes what it remembers.
void Engine::PrepareSearch(ComputerDecision& d, ComputerDecision::How strong,
                           ComputerDecision::How expert) {
    d.table_ = s_;
    d.seed_ = SearchSeed();
    if (PlaysStrong(d.seat_)) {
        d.how_ = strong;
        d.size_ = strongSize_;
    } else {
        d.how_ = expert;
        d.memory_ = MemoryOf(d.seat_);
        d.size_ = expertSize_;
        d.pool_ = pool_ != nullptr ? pool_ : &SearchPool::Machine();
    }
}

ComputerDecision Engine::Decide() {
    const int seat = s_.CurrentPlayer;
    ComputerDecision d;
    d.seat_ = seat;
    if (s_.phase == Phase::OrderSuit) {
        int suit = SuitSuggestion();
        if (PlaysAt(seat, ComputerLevel::Easy)) suit = ChooseEasySuit(suit, random_);
        d.made_ = Move::OrderSuit(suit);
        if (LooksAhead(seat))
            PrepareSearch(d, ComputerDecision::How::StrongSuit, ComputerDecision::How::ExpertSuit);
        return d;
    }
    if (!midTurn_) {
        midTurn_ = true;
        BeginComputerTurn(s_);
        if (guard_.Repeats(s_, seat)) {
            giveUpDue_ = true;
            d.made_ = Move::Pass();
            return d;
        }
    }
    const MoveList moves = LegalMoves(s_, seat);
    if (moves.AnyCard() && LooksAhead(seat)) {
        PrepareSearch(d, ComputerDecision::How::StrongMove, ComputerDecision::How::ExpertMove);
    } else if (PlaysAt(seat, ComputerLevel::Easy)) {
        d.made_ = ChooseEasyMove(search_, s_, seat, moves, random_);
    } else {
        d.made_ = ChooseClassicMove(search_, s_, seat, moves, random_);
    }
    return d;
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

}  // namespace lumo
