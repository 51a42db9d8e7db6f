#include "ai/computer_player.h"

#include <algorithm>

namespace lumo {

void BeginComputerTurn(GameState& s) {
    s.ComputerMayDraw = true;
    if (s.phase == Phase::Drawn) s.phase = Phase::ToMove;
}

Move ChooseClassicMove(ChainSearch& search, const GameState& s, int seat, const MoveList& moves,
                       RandomSource& coins) {
    if (!moves.AnyCard()) return moves.draw ? Move::Draw() : Move::Pass();
    // One card that fits is the whole choice: the search would weigh it alone and toss no coin.
    if (moves.OneCard()) return Move::Lay(s.Hands[seat][moves.FirstSlot()]);
    return Move::Lay(search.FindBestFirstCard(s.Hands[seat], TopForPlay(s), s.OrderedSuit,
                                              s.PlayerCount, coins));
}

void RepeatGuard::Take(const GameState& s, Table& table) {
    const int left = s.StockLeft();
    uint64_t counts = static_cast<uint64_t>(s.PileCount) << 8 | static_cast<uint64_t>(left);
    for (int seat = 1; seat <= kSeats; ++seat)
        counts = counts << 5 | static_cast<uint64_t>(s.HandCount[seat]);
    table.counts = counts;
    table.hands = s.Hands;
    table.pile = s.Pile;
    table.stock = s.Stock;
    table.stockPos = s.StockPos;
    table.stockLeft = left;
    table.orderedSuit = s.OrderedSuit;
}

bool RepeatGuard::Table::SameAs(const Table& other) const {
    if (counts != other.counts || stockLeft != other.stockLeft ||
        orderedSuit != other.orderedSuit || hands != other.hands || pile != other.pile)
        return false;
    if (stockLeft <= 0) return true;
    return std::equal(stock.begin() + stockPos, stock.begin() + stockPos + stockLeft,
                      other.stock.begin() + other.stockPos);
}

bool RepeatGuard::Repeats(const GameState& s, int seat) {
    if (seat_ != seat) {
        seat_ = seat;
        used_ = 0;
    }
    if (used_ == seen_.size()) seen_.emplace_back();
    Table& now = seen_[used_];
    Take(s, now);
    for (size_t i = 0; i < used_; ++i)
        if (seen_[i].SameAs(now)) return true;
    ++used_;
    return false;
}

}  // namespace lumo
