#include "ai/computer_player.h"

#include <algorithm>
#include <bit>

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

void RepeatGuard::Take(const GameState& s, int seat, Table& table) {
    table.pileCount = std::clamp(s.PileCount, 0, kCardCount);
    table.stockLeft = std::max(s.StockLeft(), 0);
    uint64_t counts =
        static_cast<uint64_t>(table.pileCount) << 8 | static_cast<uint64_t>(table.stockLeft);
    for (int other = 1; other <= kSeats; ++other)
        counts = counts << 5 | static_cast<uint64_t>(s.HandCount[other]);
    table.counts = counts;
    table.orderedSuit = s.OrderedSuit;
    table.hand = s.Hands[seat];
    std::copy_n(s.Pile.begin(), table.pileCount, table.pile.begin());
    std::copy_n(s.Stock.begin() + s.StockPos, table.stockLeft, table.stockToDraw.begin());
}

bool RepeatGuard::Table::SameAs(const Table& other) const {
    return counts == other.counts && pileCount == other.pileCount && stockLeft == other.stockLeft &&
           orderedSuit == other.orderedSuit && hand == other.hand &&
           std::equal(pile.begin(), pile.begin() + pileCount, other.pile.begin()) &&
           std::equal(stockToDraw.begin(), stockToDraw.begin() + stockLeft,
                      other.stockToDraw.begin());
}

namespace {

// Whether the seat to move can still hold the turn once this one is over. Only a card that
// obliges another move keeps it, laid now: one of the cards that fit, or the card it would draw
// first (a draw leaves the top and the ordered suit as they are).
bool MayMoveAgain(const GameState& s, const Hand& hand, const MoveList& moves) {
    for (uint32_t slots = moves.cardSlots; slots != 0; slots &= slots - 1)
        if (CardObligesAnotherMove(hand[std::countr_zero(slots)], s.PlayerCount)) return true;
    const int drawn = s.NextStockCard();
    return moves.draw && CardObligesAnotherMove(drawn, s.PlayerCount) &&
           CanCover(drawn, TopForPlay(s), s.OrderedSuit);
}

}  // namespace

// A table is kept only for a turn that may go on with the same seat: after any other turn the
// run is over, and nobody compares with it.
bool RepeatGuard::Repeats(const GameState& s, int seat, const MoveList& moves) {
    if (seat_ != seat) {
        seat_ = seat;
        used_ = 0;
    }
    const bool keep = MayMoveAgain(s, s.Hands[seat], moves);
    if (used_ == 0 && !keep) return false;
    if (used_ == seen_.size()) seen_.emplace_back();
    Table& now = seen_[used_];
    Take(s, seat, now);
    for (size_t i = 0; i < used_; ++i)
        if (seen_[i].SameAs(now)) return true;
    if (keep) ++used_;
    return false;
}

}  // namespace lumo
