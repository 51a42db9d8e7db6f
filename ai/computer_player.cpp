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
    if (moves.CardCount() == 1) return Move::Lay(s.Hands[seat][moves.FirstSlot()]);
    return Move::Lay(search.FindBestFirstCard(s.Hands[seat], TopForPlay(s), s.OrderedSuit,
                                              s.PlayerCount, coins));
}

void RepeatGuard::Take(const GameState& s, Table& table) {
    uint64_t counts =
        static_cast<uint64_t>(s.PileCount) << 8 | static_cast<uint64_t>(s.StockLeft());
    for (int seat = 1; seat <= kSeats; ++seat)
        counts = counts << 5 | static_cast<uint64_t>(s.HandCount[seat]);
    table.counts = counts;
    table.hands = s.Hands;
    table.pile = s.Pile;
    const int left = s.StockLeft();
    if (left > 0) std::copy_n(s.Stock.begin() + s.StockPos, left, table.stockToDraw.begin());
    std::fill(table.stockToDraw.begin() + left, table.stockToDraw.end(), 0);
    table.orderedSuit = s.OrderedSuit;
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
        if (seen_[i].counts == now.counts && seen_[i] == now) return true;
    ++used_;
    return false;
}

}  // namespace lumo
