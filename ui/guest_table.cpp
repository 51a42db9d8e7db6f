/*
 * Turns a host's table into this window's seats and keeps that copy up to date. SeatTurn works in
 * columns, a seat's place in the order of play, and the other functions take their seat numbers
 * from it. SeenTable builds a whole GameState from a view; between views an event goes through
 * LocalEvent first and then PlaySeenEvent, which expects turned seats. TakeRoundEndHands evens out
 * the hands revealed at a round's end, so that SameSeenTable can still find the played table and
 * the view alike.
 */
#include "ui/guest_table.h"

#include <algorithm>

#include "model/apply_event.h"
#include "net/seat_view.h"

namespace lumo {

namespace {

// A seat's column in the score table and its place in the order of play; -1 for a seat not in
// play.
int ColumnOf(int playerCount, int seat) {
    if (!IsSeatInPlay(playerCount, seat)) return -1;
    return playerCount == 2 ? (seat == 1 ? 0 : 1) : seat - 1;
}

// The stock of a seen table is only its count: the cards still to draw are nobody's to know.
void SetStockLeft(GameState& s, int left) {
    s.Stock.fill(0);
    s.StockSize = left;
    s.StockPos = left > 0 ? 1 : 0;
}

}  // namespace

// The clamped count is used to test the seat, which relies on playerCount_ being declared before
// hostSeat_. A seat not in play falls back to 1, which leaves the seats unturned.
SeatTurn::SeatTurn(int playerCount, int hostSeat)
    : playerCount_(std::clamp(playerCount, 2, kSeats)),
      hostSeat_(IsSeatInPlay(playerCount_, hostSeat) ? hostSeat : 1) {}

// Counts columns from the guest's own, which so becomes column 0. With three players and the guest
// in host seat 3 (column 2), host seat 1 gives (0 - 2 + 3) % 3 = 1; adding the count keeps the
// remainder from going negative.
int SeatTurn::Local(int hostSeat) const {
    const int column = ColumnOf(playerCount_, hostSeat);
    if (column < 0) return 0;
    const int own = ColumnOf(playerCount_, hostSeat_);
    return SeatInPlay(playerCount_, (column - own + playerCount_) % playerCount_);
}

// Adds the offset that Local takes away: in the same example column 1 gives (1 + 2) % 3 = 0, host
// seat 1 again.
int SeatTurn::Host(int localSeat) const {
    const int column = ColumnOf(playerCount_, localSeat);
    if (column < 0) return 0;
    const int own = ColumnOf(playerCount_, hostSeat_);
    return SeatInPlay(playerCount_, (column + own) % playerCount_);
}

ScoreRow SeatTurn::LocalRow(const ScoreRow& hostRow) const {
    ScoreRow local{};
    const int own = ColumnOf(playerCount_, hostSeat_);
    // The index is this window's column, so the host's is found with the offset of Host.
    for (int column = 0; column < playerCount_; ++column)
        local[column] = hostRow[(column + own) % playerCount_];
    return local;
}

GameState SeenTable(const net::SeatView& v, const std::vector<ScoreRow>& history,
                    const SeatTurn& turn) {
    GameState s;
    s.PlayerCount = turn.PlayerCount();
    s.phase = v.phase;
    // Local gives 0 for a seat not in play; the turn then falls to seat 1.
    s.CurrentPlayer = std::max(turn.Local(v.currentPlayer), kGuestSeat);
    s.OrderedSuit = v.orderedSuit;
    s.PlayerKind.fill(1);
    s.PlayerKind[kGuestSeat] = 0;
    s.CardsClosed.fill(1);
    for (int column = 0; column < s.PlayerCount; ++column) {
        const int host = SeatInPlay(s.PlayerCount, column);
        const int seat = turn.Local(host);
        s.CardsClosed[seat] = v.handOpen[host] ? 0 : 1;
        s.Hands[seat] = net::HandInView(v, host);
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
    const bool intoHand = e.kind == Event::Kind::CardDealt || e.kind == Event::Kind::CardDrawn;
    // Taken before the event is applied, to tell afterwards whether the hand grew; the seat is
    // tested first because it indexes HandCount.
    const int held =
        intoHand && IsSeatInPlay(table.PlayerCount, e.seat) ? table.HandCount[e.seat] : 0;
    if (!ApplyEvent(table, e, TableSight::Seat)) return false;
    // The window shows a card dealt or drawn as the table holds it now.
    if (intoHand && table.HandCount[e.seat] != held)
        e.card = static_cast<int8_t>(table.Hands[e.seat][e.slot]);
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
        // Done before the fit is tested, so a hand that does not fit is closed in `seen` too;
        // SameSeenTable compares CardsClosed.
        seen.CardsClosed[seat] = 1;
        // Equal hands have nothing to take. Otherwise each slot must be filled or empty in both,
        // and a known card must match: hidden, empty, 7 can take 12, empty, 7 but not 12, 5, 7.
        bool fits = table.Hands[seat] != seen.Hands[seat];
        for (int slot = 0; slot < kHandSlots && fits; ++slot) {
            const int held = table.Hands[seat][slot];
            const int shown = seen.Hands[seat][slot];
            fits = (held == 0) == (shown == 0) && (IsHidden(held) || held == shown);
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
    // The pile counts were found equal above, so one length serves both; entries beyond it are not
    // compared.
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
