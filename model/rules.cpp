#include "model/rules.h"

#include <algorithm>
#include <bit>

#include "model/apply_event.h"
#include "model/legality.h"
#include "model/scoring.h"

namespace lumo {

namespace {

int8_t Small(int value) {
    return static_cast<int8_t>(value);
}

// The shuffle: each card in turn goes to the first free place of the stock at or after a random
// position 1..36, going round to the start. Bit p of `free` stands for place p.
void Shuffle(GameState& s, RandomSource& random) {
    constexpr uint64_t kAllPlaces = ((uint64_t{1} << kCardCount) - 1) << 1;
    uint64_t free = kAllPlaces;
    for (int card = 1; card <= kCardCount; ++card) {
        const int start = std::max(random.StartPosition(), 1);
        const uint64_t fromStart = start > kCardCount ? 0 : free >> start << start;
        const int place = std::countr_zero(fromStart != 0 ? fromStart : free);
        s.Stock[place] = card;
        free &= ~(uint64_t{1} << place);
    }
}

void ClearTable(GameState& s, Events* events) {
    change::ClearTable(s);
    if (events != nullptr) events->push_back(Event::Of(Event::Kind::NewGame));
}

// One move's changes to the state, each event's change made as the event is noted (apply_event.h).
// Step<true> notes what happened in a list of events; Step<false> is the look-ahead's, which wants
// only the outcome and so is built without a word of it.
template <bool kNotes>
class Step {
  public:
    Step(GameState& s, Events* events) : s_(s), events_(events) {}

    void Deal(RandomSource& random);
    void Lay(int seat, int slot);
    void Draw(int seat, bool forced);
    void OrderSuit(int suit);
    void PassTurn(int advance);

    // Appends an event to the list and hands it back to be filled in at once, before the next
    // one; nullptr for the look-ahead, which notes nothing. Events are written in their place in
    // the list: a copy of one just written on the stack would wait for its own bytes to land.
    Event* Note(Event::Kind kind, int seat = 0, int slot = 0, int card = 0) {
        if constexpr (kNotes) {
            Event& e = events_->emplace_back();
            e.kind = kind;
            e.seat = Small(seat);
            e.slot = Small(slot);
            e.card = Small(card);
            return &e;
        } else {
            return nullptr;
        }
    }

  private:
    int After(int k) const { return SeatAfter(s_.PlayerCount, s_.CurrentPlayer, k); }
    void RefillStock();
    void ForcedDraws(int count);
    void EndRound(int jackRunLength);

    GameState& s_;
    Events* events_;
};

template <bool kNotes>
void Step<kNotes>::Deal(RandomSource& random) {
    if (!s_.GameRunning()) ClearTable(s_, events_);
    Note(Event::Kind::NewRound, s_.CurrentPlayer);
    change::StartRound(s_, s_.CurrentPlayer);
    Shuffle(s_, random);

    const int dealt = 4 * s_.PlayerCount;
    for (int i = 1; i <= dealt; ++i) {
        const int seat = After(i % s_.PlayerCount);
        const int slot = s_.HandCount[seat];
        const int card = s_.NextStockCard();
        change::DealCard(s_, seat, slot, card);
        Note(Event::Kind::CardDealt, seat, slot, card);
    }
    const int upCard = s_.NextStockCard();
    change::TurnUpCard(s_, upCard);
    Note(Event::Kind::UpCardTurned, 0, 0, upCard);

    // The up-card acts as if the dealer had laid it, but a jack goes to the dealer's hand and
    // leaves the pile empty for any card.
    const CardEffect effect = EffectOf(s_.Pile[0], s_.PlayerCount);
    if (effect.ordersSuit) {
        const int seat = s_.CurrentPlayer;
        const int slot = s_.SlotOf(seat, 0);
        const int card = s_.TopCard();
        change::TakeUpJack(s_, seat, slot, card);
        Note(Event::Kind::UpJackTaken, seat, slot, card);
    }
    int first = s_.CurrentPlayer;
    int passedOver = 0;
    if (!effect.ordersSuit) {
        ForcedDraws(effect.draws);
        if (!effect.movesAgain) {
            first = After(effect.advance);
            passedOver = effect.advance - 1;
        }
    }
    change::PassTurnTo(s_, first);
    if (Event* passed = Note(Event::Kind::TurnPassed, first)) passed->count = Small(passedOver);
}

// The seat after the one that laid (or turned up) a seven or the king of hearts draws.
template <bool kNotes>
void Step<kNotes>::ForcedDraws(int count) {
    const int victim = After(1);
    for (int i = 0; i < count; ++i)
        Draw(victim, true);
}

template <bool kNotes>
void Step<kNotes>::Draw(int seat, bool forced) {
    if (s_.StockPos == 0 || s_.HandCount[seat] >= kHandSlots) {
        if (Event* drawn = Note(Event::Kind::CardDrawn, seat)) drawn->forced = forced;
        return;
    }
    const int slot = s_.SlotOf(seat, 0);
    const int card = s_.NextStockCard();
    change::DrawCard(s_, seat, slot, card);
    if (Event* drawn = Note(Event::Kind::CardDrawn, seat, slot, card)) drawn->forced = forced;

    if (s_.StockPos <= s_.StockSize) return;
    if (s_.PileCount == 1) {
        change::RunOutOfStock(s_);
        Note(Event::Kind::StockRanOut);
        return;
    }
    RefillStock();
}

template <bool kNotes>
void Step<kNotes>::RefillStock() {
    change::RefillStock(s_, TableSight::Whole);
    if (Event* refilled = Note(Event::Kind::StockRefilled)) refilled->count = Small(s_.StockSize);
}

template <bool kNotes>
void Step<kNotes>::Lay(int seat, int slot) {
    const bool onEmptyPile = s_.phase == Phase::MustLay;
    const bool answersOrder = s_.OrderedSuit > 0;
    const int card = s_.Hands[seat][slot];
    change::LayCard(s_, seat, slot, card, false);
    if (Event* laid = Note(Event::Kind::CardLaid, seat, slot, card)) {
        laid->onEmptyPile = onEmptyPile;
        laid->answersOrder = answersOrder;
    }
    // A stock that ran out comes back from the pile as soon as the pile holds more than its top.
    if (!onEmptyPile && s_.StockPos == 0) RefillStock();

    const CardEffect effect = EffectOf(card, s_.PlayerCount);
    const Hand& hand = s_.Hands[seat];
    if (effect.movesAgain) {
        ForcedDraws(effect.draws);
        change::MoveAgain(s_, seat);
        Note(Event::Kind::MovesAgain, seat);
    } else if (s_.HandCount[seat] == 0 && effect.EndsRoundWhenLast()) {
        EndRound(0);
    } else if (effect.ordersSuit && s_.HandCount[seat] > 0 &&
               std::count_if(hand.begin(), hand.end(), [](int c) { return IsJack(c); }) ==
                   s_.HandCount[seat]) {
        // Nothing but jacks left: they follow by themselves and end the round.
        const int jacks = s_.HandCount[seat];
        for (int j = 0; j < kHandSlots; ++j) {
            if (!IsJack(hand[j])) continue;
            const int jack = hand[j];
            change::LayCard(s_, seat, j, jack, true);
            if (Event* follows = Note(Event::Kind::CardLaid, seat, j, jack))
                follows->automatic = true;
        }
        EndRound(jacks + 1);
    } else if (effect.ordersSuit) {
        // The jack waits for its suit, as laying it left the table.
    } else {
        PassTurn(effect.advance);
    }
}

template <bool kNotes>
void Step<kNotes>::OrderSuit(int suit) {
    change::OrderSuit(s_, suit);
    if (Event* ordered = Note(Event::Kind::SuitOrdered, s_.CurrentPlayer))
        ordered->suit = Small(suit);
    PassTurn(1);
}

template <bool kNotes>
void Step<kNotes>::PassTurn(int advance) {
    change::PassTurnTo(s_, After(advance));
    if (Event* passed = Note(Event::Kind::TurnPassed, s_.CurrentPlayer))
        passed->count = Small(advance - 1);
}

template <bool kNotes>
void Step<kNotes>::EndRound(int jackRunLength) {
    const RoundScore result = ScoreOfRound(s_, jackRunLength);
    change::ScoreRound(s_, result);

    if (Event* scored = Note(Event::Kind::RoundScored, s_.CurrentPlayer)) {
        scored->points = result.points;
        for (int seat = 1; seat <= kSeats; ++seat)
            scored->letters[seat] = Small(result.letters[seat]);
    }
    if (!kNotes || !result.gameOver) return;
    const GameResult game = ResultOfGame(s_);
    change::EndGame(s_);
    if (Event* over = Note(Event::Kind::GameOver, game.winner)) over->lost = game.lost;
}

}  // namespace

namespace {

template <bool kNotes>
bool ApplyNoting(GameState& s, const Move& move, RandomSource& random, Events* events) {
    const int seat = s.CurrentPlayer;
    Step<kNotes> step(s, events);
    switch (move.kind) {
        case Move::Kind::Deal:
            if (s.RoundRunning()) return false;
            step.Deal(random);
            return true;
        case Move::Kind::Lay: {
            const bool mayLay =
                s.phase == Phase::ToMove || s.phase == Phase::Drawn || s.phase == Phase::MustLay;
            const int slot = move.card == 0 ? -1 : s.SlotOf(seat, move.card);
            if (!mayLay || slot < 0 || !CanCover(move.card, TopForPlay(s), s.OrderedSuit))
                return false;
            step.Lay(seat, slot);
            return true;
        }
        case Move::Kind::Draw:
            if (s.phase != Phase::ToMove) return false;
            step.Draw(seat, false);
            change::CloseStock(s);
            step.Note(Event::Kind::StockClosed, seat);
            return true;
        case Move::Kind::Pass:
            if (s.phase != Phase::Drawn) return false;
            step.PassTurn(1);
            return true;
        case Move::Kind::OrderSuit:
            if (s.phase != Phase::OrderSuit || move.suit < 1 || move.suit > 4) return false;
            step.OrderSuit(move.suit);
            return true;
    }
    return false;
}

}  // namespace

bool Apply(GameState& state, const Move& move, RandomSource& random, Events& events) {
    return ApplyNoting<true>(state, move, random, &events);
}

bool ApplySilently(GameState& state, const Move& move, RandomSource& random) {
    return ApplyNoting<false>(state, move, random, nullptr);
}

Events Apply(GameState& state, const Move& move, RandomSource& random) {
    Events events;
    Apply(state, move, random, events);
    return events;
}

void GiveUpTurn(GameState& state, Events& events) {
    Step<true>(state, &events).PassTurn(1);
}

void GiveUpTurn(GameState& state) {
    Step<false>(state, nullptr).PassTurn(1);
}

void ClearForNewGame(GameState& s, Events& events) {
    ClearTable(s, &events);
}

void AbandonGame(GameState& s, Events& events) {
    change::AbandonGame(s);
    events.push_back(Event::Of(Event::Kind::GameAbandoned));
}

}  // namespace lumo
