/*
 * Detects when a seat's run of turns comes back to a table it has already met. Repeats() compares
 * the present table with the first used_ entries of seen_, using the entry after them as scratch.
 * BeforeMove() then either keeps that entry by raising used_ or leaves it to be overwritten, so it
 * has to follow Repeats() in each turn.
 */
#include "ai/computer_player.h"

#include <algorithm>

namespace lumo {

void BeginComputerTurn(GameState& s) {
    s.ComputerMayDraw = true;
    if (s.phase == Phase::Drawn) s.phase = Phase::ToMove;
}

void RepeatGuard::Take(const GameState& s, int seat, Table& table) {
    table.pileCount = std::clamp(s.PileCount, 0, kCardCount);
    table.stockLeft = std::max(s.StockLeft(), 0);
    // With 3 cards in the pile and 20 in the stock this starts as 3 * 256 + 20 = 788; each hand
    // count then shifts in five bits below.
    uint64_t counts =
        static_cast<uint64_t>(table.pileCount) << 8 | static_cast<uint64_t>(table.stockLeft);
    for (int other = 1; other <= kSeats; ++other)
        counts = counts << 5 | static_cast<uint64_t>(s.HandCount[other]);
    table.counts = counts;
    table.orderedSuit = s.OrderedSuit;
    table.hand = s.Hands[seat];
    table.pile = s.Pile;
    table.stock = s.Stock;
    table.stockPos = table.stockLeft > 0 ? s.StockPos : 0;
}

bool RepeatGuard::Table::SameAs(const Table& other) const {
    // Equal lengths are established before the ranges are read. Equal stocks may start at
    // different stockPos.
    return counts == other.counts && pileCount == other.pileCount && stockLeft == other.stockLeft &&
           orderedSuit == other.orderedSuit && hand == other.hand &&
           std::equal(pile.begin(), pile.begin() + pileCount, other.pile.begin()) &&
           std::equal(stock.begin() + stockPos, stock.begin() + stockPos + stockLeft,
                      other.stock.begin() + other.stockPos);
}

bool RepeatGuard::Repeats(const GameState& s, int seat) {
    // Reset() only zeroes seat_, so the old run's entries are dropped here.
    if (seat_ != seat) {
        seat_ = seat;
        used_ = 0;
    }
    turnStart_ = TurnStart::NotTaken;
    // With nothing to compare, the copy is put off until BeforeMove() needs it.
    if (used_ == 0) return false;
    if (used_ == seen_.size()) seen_.emplace_back();
    Table& now = seen_[used_];
    Take(s, seat, now);
    turnStart_ = TurnStart::Taken;
    for (size_t i = 0; i < used_; ++i)
        if (seen_[i].SameAs(now)) return true;
    return false;
}

void RepeatGuard::BeforeMove(const GameState& s, int seat, const Move& move) {
    if (turnStart_ == TurnStart::Passed) return;
    const bool mayKeepTurn =
        move.kind == Move::Kind::Draw ||
        (move.kind == Move::Kind::Lay && CardObligesAnotherMove(move.card, s.PlayerCount));
    if (mayKeepTurn) {
        if (turnStart_ == TurnStart::NotTaken) {
            if (used_ == seen_.size()) seen_.emplace_back();
            Take(s, seat, seen_[used_]);
        }
        ++used_;
    }
    turnStart_ = TurnStart::Passed;
}

}  // namespace lumo
