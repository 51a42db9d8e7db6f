#include "ui/guest_table.h"

#include <algorithm>

#include "engine/event_pauses.h"
#include "model/cards.h"
#include "model/scoring.h"
#include "net/seat_view.h"

namespace lumo {

namespace {

// A seat's column in the score table and its place in the order of play; -1 for a seat not in
// play.
int ColumnOf(int playerCount, int seat) {
    if (!IsSeatInPlay(playerCount, seat)) return -1;
    return playerCount == 2 ? (seat == 1 ? 0 : 1) : seat - 1;
}

bool IsCard(int card) {
    return card >= 1 && card <= kCardCount;
}

// The stock of a seen table is only its count: the cards still to draw are nobody's to know.
void SetStockLeft(GameState& s, int left) {
    s.Stock.fill(0);
    s.StockSize = left;
    s.StockPos = left > 0 ? 1 : 0;
}

void ClearCards(GameState& s) {
    s.Pile.fill(0);
    s.PileCount = 0;
    for (Hand& hand : s.Hands)
        hand.fill(0);
    s.HandCount.fill(0);
    SetStockLeft(s, 0);
    s.OrderedSuit = 0;
}

bool HandSlot(const GameState& s, int seat, int slot) {
    return IsSeatInPlay(s.PlayerCount, seat) && slot >= 0 && slot < kHandSlots;
}

// A card comes into a free slot of a hand: as it is into a hand seen face up, as kHiddenCard
// into one face down, whatever the event says of it.
bool TakeIntoHand(GameState& s, int seat, int slot, int card) {
    if (!HandSlot(s, seat, slot) || s.Hands[seat][slot] != 0) return false;
    const bool seen = s.HandOpen(seat);
    if (seen && !IsCard(card)) return false;
    s.Hands[seat][slot] = seen ? card : kHiddenCard;
    ++s.HandCount[seat];
    return true;
}

}  // namespace

SeatTurn::SeatTurn(int playerCount, int hostSeat)
    : playerCount_(std::clamp(playerCount, 2, kSeats)),
      hostSeat_(IsSeatInPlay(playerCount_, hostSeat) ? hostSeat : 1) {}

int SeatTurn::Local(int hostSeat) const {
    const int column = ColumnOf(playerCount_, hostSeat);
    if (column < 0) return 0;
    const int own = ColumnOf(playerCount_, hostSeat_);
    return SeatInPlay(playerCount_, (column - own + playerCount_) % playerCount_);
}

int SeatTurn::Host(int localSeat) const {
    const int column = ColumnOf(playerCount_, localSeat);
    if (column < 0) return 0;
    const int own = ColumnOf(playerCount_, hostSeat_);
    return SeatInPlay(playerCount_, (column + own) % playerCount_);
}

ScoreRow SeatTurn::LocalRow(const ScoreRow& hostRow) const {
    ScoreRow local{};
    const int own = ColumnOf(playerCount_, hostSeat_);
    for (int column = 0; column < playerCount_; ++column)
        local[column] = hostRow[(column + own) % playerCount_];
    return local;
}

GameState SeenTable(const net::SeatView& v, const std::vector<ScoreRow>& history,
                    const SeatTurn& turn) {
    GameState s;
    s.PlayerCount = turn.PlayerCount();
    s.phase = v.phase;
    s.CurrentPlayer = std::max(turn.Local(v.currentPlayer), kGuestSeat);
    s.OrderedSuit = v.orderedSuit;
    s.PlayerKind.fill(1);
    s.PlayerKind[kGuestSeat] = 0;
    s.CardsClosed.fill(1);
    for (int column = 0; column < s.PlayerCount; ++column) {
        const int host = SeatInPlay(s.PlayerCount, column);
        const int seat = turn.Local(host);
        s.CardsClosed[seat] = v.handOpen[host] ? 0 : 1;
        s.Hands[seat] = net::HandInView(v, host, kHiddenCard);
        s.HandCount[seat] = v.handCount[host];
    }
    s.Scores = turn.LocalBySeat(v.scores);
    s.Letters = turn.LocalBySeat(v.letters);
    s.ScoreHistory.reserve(history.size());
    for (const ScoreRow& row : history)
        s.ScoreHistory.push_back(turn.LocalRow(row));
    s.PileCount = static_cast<int32_t>(std::min<size_t>(v.pile.size(), kCardCount));
    std::copy_n(v.pile.begin(), s.PileCount, s.Pile.begin());
    SetStockLeft(s, std::clamp(v.stockLeft, 0, kCardCount));
    return s;
}

Event LocalEvent(const Event& hostEvent, const SeatTurn& turn) {
    Event e = hostEvent;
    if (e.seat != 0) e.seat = static_cast<int8_t>(turn.Local(e.seat));
    e.points = turn.LocalBySeat(hostEvent.points);
    e.letters = turn.LocalBySeat(hostEvent.letters);
    e.lost = turn.LocalBySeat(hostEvent.lost);
    return e;
}

bool PlaySeenEvent(GameState& table, Event& e) {
    using Kind = Event::Kind;
    GameState s = table;
    const int seat = e.seat;
    const bool seated = IsSeatInPlay(s.PlayerCount, seat);
    switch (e.kind) {
        case Kind::NewGame:
            ClearCards(s);
            s.ScoreHistory.clear();
            s.Scores.fill(0);
            s.Letters.fill(0);
            s.phase = Phase::NoGame;
            break;
        case Kind::NewRound:
            if (!seated) return false;
            ClearCards(s);
            SetStockLeft(s, kCardCount);
            s.CurrentPlayer = seat;
            s.phase = Phase::ToMove;
            break;
        case Kind::CardDealt:
            if (s.StockLeft() == 0 || !TakeIntoHand(s, seat, e.slot, e.card)) return false;
            e.card = static_cast<int8_t>(s.Hands[seat][e.slot]);
            SetStockLeft(s, s.StockLeft() - 1);
            break;
        case Kind::UpCardTurned:
            if (!IsCard(e.card) || s.PileCount != 0 || s.StockLeft() == 0) return false;
            s.Pile[s.PileCount++] = e.card;
            SetStockLeft(s, s.StockLeft() - 1);
            s.phase = Phase::ToMove;
            break;
        case Kind::UpJackTaken:
            if (s.PileCount != 1 || s.TopCard() != e.card || !TakeIntoHand(s, seat, e.slot, e.card))
                return false;
            s.Pile[0] = 0;
            s.PileCount = 0;
            s.phase = Phase::MustLay;
            break;
        case Kind::CardDrawn:
            if (!seated) return false;
            // Nothing comes when the stock is spent or the hand is full; else a card always does,
            // though into a face-down hand it travels as none.
            if (s.StockLeft() == 0 || s.HandCount[seat] >= kHandSlots) {
                if (e.card != 0) return false;
                break;
            }
            if (!TakeIntoHand(s, seat, e.slot, e.card)) return false;
            e.card = static_cast<int8_t>(s.Hands[seat][e.slot]);
            SetStockLeft(s, s.StockLeft() - 1);
            break;
        case Kind::StockClosed:
            if (!seated) return false;
            s.phase = Phase::Drawn;
            break;
        case Kind::StockRanOut:
            SetStockLeft(s, 0);
            break;
        case Kind::StockRefilled: {
            if (s.PileCount < 2 || e.count != s.PileCount - 1) return false;
            const int top = s.TopCard();
            s.Pile.fill(0);
            s.Pile[0] = top;
            s.PileCount = 1;
            SetStockLeft(s, e.count);
            break;
        }
        case Kind::CardLaid: {
            if (!HandSlot(s, seat, e.slot) || !IsCard(e.card) || s.PileCount >= kCardCount)
                return false;
            int32_t& held = s.Hands[seat][e.slot];
            if (held == 0 || (held != kHiddenCard && held != e.card)) return false;
            held = 0;
            --s.HandCount[seat];
            s.Pile[s.PileCount++] = e.card;
            s.OrderedSuit = 0;
            // A jack waits for its suit; whatever else follows a card comes as events of its own.
            s.phase = IsJack(e.card) && !e.automatic ? Phase::OrderSuit : Phase::ToMove;
            break;
        }
        case Kind::CardShown: {
            if (!HandSlot(s, seat, e.slot) || !IsCard(e.card)) return false;
            const int held = s.Hands[seat][e.slot];
            if (held == 0 || (held != kHiddenCard && held != e.card)) return false;
            break;
        }
        case Kind::SuitOrdered:
            if (!seated || e.suit < 1 || e.suit > 4) return false;
            s.OrderedSuit = e.suit;
            break;
        case Kind::MovesAgain:
        case Kind::TurnPassed:
            if (!seated) return false;
            s.CurrentPlayer = seat;
            // The dealer who took the up-card jack still lays on the empty pile.
            if (e.kind == Kind::MovesAgain || s.phase != Phase::MustLay) s.phase = Phase::ToMove;
            break;
        case Kind::RoundScored: {
            // The row the host added, from what the round cost each seat; the letters it says
            // each seat holds now must agree.
            if (!seated) return false;
            s.CurrentPlayer = seat;
            ScoreRow row{};
            bool fourthLetter = false;
            for (int column = 0; column < s.PlayerCount; ++column) {
                const int other = SeatInPlay(s.PlayerCount, column);
                const SeatAfterRound after =
                    ScoreSeat(s.Scores[other], s.Letters[other], e.points[other]);
                if (after.letters != e.letters[other]) return false;
                row[column] = after.entry;
                s.Scores[other] = after.score;
                s.Letters[other] = after.letters;
                fourthLetter = fourthLetter || after.letters >= kLettersToLose;
            }
            s.ScoreHistory.push_back(row);
            s.phase = fourthLetter ? Phase::GameOver : Phase::RoundOver;
            break;
        }
        case Kind::GameOver:
            if (!seated) return false;
            s.phase = Phase::GameOver;
            break;
        case Kind::GameAbandoned:
            s.OrderedSuit = 0;
            s.phase = Phase::NoGame;
            break;
        case Kind::TableRestored:
            // The table stands as a saved game had it: only the next view can tell how.
            return false;
    }
    table = std::move(s);
    return true;
}

bool TakeRoundEndHands(GameState& table, GameState& seen) {
    const bool roundEnd = seen.phase == Phase::RoundOver || seen.phase == Phase::GameOver;
    if (!roundEnd || table.phase != seen.phase || table.PlayerCount != seen.PlayerCount)
        return false;
    bool taken = false;
    for (int column = 0; column < seen.PlayerCount; ++column) {
        const int seat = SeatInPlay(seen.PlayerCount, column);
        if (table.HandOpen(seat) || seen.HandClosed(seat)) continue;
        seen.CardsClosed[seat] = 1;
        bool fits = table.Hands[seat] != seen.Hands[seat];
        for (int slot = 0; slot < kHandSlots && fits; ++slot) {
            const int held = table.Hands[seat][slot];
            const int shown = seen.Hands[seat][slot];
            fits = (held == 0) == (shown == 0) && (held == kHiddenCard || held == shown);
        }
        if (!fits) continue;  // the view draws the table anew
        table.Hands[seat] = seen.Hands[seat];
        taken = true;
    }
    return taken;
}

bool SameSeenTable(const GameState& a, const GameState& b) {
    if (a.PlayerCount != b.PlayerCount || a.phase != b.phase || a.OrderedSuit != b.OrderedSuit ||
        a.PileCount != b.PileCount || a.StockLeft() != b.StockLeft() ||
        a.ScoreHistory != b.ScoreHistory)
        return false;
    if (a.phase != Phase::NoGame && a.CurrentPlayer != b.CurrentPlayer) return false;
    if (!std::equal(a.Pile.begin(), a.Pile.begin() + a.PileCount, b.Pile.begin())) return false;
    for (int column = 0; column < a.PlayerCount; ++column) {
        const int seat = SeatInPlay(a.PlayerCount, column);
        if (a.Hands[seat] != b.Hands[seat] || a.HandCount[seat] != b.HandCount[seat] ||
            a.CardsClosed[seat] != b.CardsClosed[seat] || a.Scores[seat] != b.Scores[seat] ||
            a.Letters[seat] != b.Letters[seat])
            return false;
    }
    return true;
}

}  // namespace lumo
