#include "model/apply_event.h"

namespace lumo {

namespace {

bool IsCard(int card) {
    return card >= 1 && card <= kCardCount;
}

bool IsHandSlot(const GameState& s, int seat, int slot) {
    return IsSeatInPlay(s.PlayerCount, seat) && slot >= 0 && slot < kHandSlots;
}

bool FaceDown(const GameState& s, int seat, TableSight sight) {
    return sight == TableSight::Seat && s.HandClosed(seat);
}

// The card as it lies once it came into `seat`'s hand, or 0 when it cannot come: the slot must be
// free, and a hand the table sees takes only a card of the deck. A seat's table cannot check a
// card it may not see.
int CardComing(const GameState& s, int seat, int slot, int card, TableSight sight) {
    if (!IsHandSlot(s, seat, slot) || s.Hands[seat][slot] != 0) return 0;
    if (FaceDown(s, seat, sight)) return kHiddenCard;
    return IsCard(card) ? card : 0;
}

// Whether `seat`'s slot holds `card`, or a card the table cannot see that may be it.
bool Holds(const GameState& s, int seat, int slot, int card) {
    if (!IsHandSlot(s, seat, slot) || !IsCard(card)) return false;
    const int held = s.Hands[seat][slot];
    return held == card || IsHidden(held);
}

}  // namespace

bool ApplyEvent(GameState& s, const Event& e, TableSight sight) {
    using Kind = Event::Kind;
    const int seat = e.seat;
    const bool seated = IsSeatInPlay(s.PlayerCount, seat);
    switch (e.kind) {
        case Kind::NewGame:
            change::ClearTable(s);
            return true;
        case Kind::NewRound:
            if (!seated) return false;
            change::StartRound(s, seat);
            return true;
        case Kind::CardDealt: {
            const int card = CardComing(s, seat, e.slot, e.card, sight);
            if (s.StockLeft() == 0 || card == 0) return false;
            change::DealCard(s, seat, e.slot, card);
            return true;
        }
        case Kind::UpCardTurned:
            if (!IsCard(e.card) || s.PileCount != 0 || s.StockLeft() == 0) return false;
            change::TurnUpCard(s, e.card);
            return true;
        case Kind::UpJackTaken: {
            const int card = CardComing(s, seat, e.slot, e.card, sight);
            if (s.PileCount != 1 || s.TopCard() != e.card || card == 0) return false;
            change::TakeUpJack(s, seat, e.slot, card);
            return true;
        }
        case Kind::CardDrawn: {
            if (!seated) return false;
            // Nothing comes when the stock is spent or the hand is full; else a card always does.
            if (s.StockLeft() == 0 || s.HandCount[seat] >= kHandSlots) return e.card == 0;
            const int card = CardComing(s, seat, e.slot, e.card, sight);
            if (card == 0) return false;
            change::DrawCard(s, seat, e.slot, card);
            return true;
        }
        case Kind::StockClosed:
            if (!seated) return false;
            change::CloseStock(s);
            return true;
        case Kind::StockRanOut:
            change::RunOutOfStock(s);
            return true;
        case Kind::StockRefilled:
            if (s.PileCount < 2 || e.count != s.PileCount - 1) return false;
            change::RefillStock(s, sight);
            return true;
        case Kind::CardLaid:
            if (!Holds(s, seat, e.slot, e.card) || s.PileCount >= kCardCount) return false;
            change::LayCard(s, seat, e.slot, e.card, e.automatic);
            return true;
        case Kind::CardShown:
            return Holds(s, seat, e.slot, e.card);
        case Kind::SuitOrdered:
            if (!seated || e.suit < 1 || e.suit > 4) return false;
            change::OrderSuit(s, e.suit);
            return true;
        case Kind::MovesAgain:
            if (!seated) return false;
            change::MoveAgain(s, seat);
            return true;
        case Kind::TurnPassed:
            if (!seated) return false;
            change::PassTurnTo(s, seat);
            return true;
        case Kind::RoundScored: {
            // The row comes from what the round cost each seat; the letters it says each seat
            // holds now must agree.
            if (!seated) return false;
            const RoundScore score = ScoreOfPoints(s, e.points);
            for (int column = 0; column < s.PlayerCount; ++column) {
                const int other = SeatInPlay(s.PlayerCount, column);
                if (score.letters[other] != e.letters[other]) return false;
            }
            s.CurrentPlayer = seat;
            change::ScoreRound(s, score);
            return true;
        }
        case Kind::GameOver:
            if (!seated) return false;
            change::EndGame(s);
            return true;
        case Kind::GameAbandoned:
            change::AbandonGame(s);
            return true;
        case Kind::TableRestored:
            return false;
    }
    return false;
}

}  // namespace lumo
