#include <gtest/gtest.h>

#include <algorithm>

#include "table_fixture.h"

namespace lumo {
namespace {

using testing::C;
using testing::Table;

// Deals every card not yet placed to the given seats, 16 at most each, so the stock is empty.
void FillHands(Table& t, std::initializer_list<int> seats) {
    std::vector<bool> placed(37, false);
    for (int i = 0; i < t.state.PileCount; ++i)
        placed[t.state.Pile[i]] = true;
    for (int seat = 1; seat <= 4; ++seat)
        for (int card : t.HandCards(seat))
            placed[card] = true;
    auto seat = seats.begin();
    for (int card = 1; card <= 36; ++card) {
        if (placed[card]) continue;
        while (t.Holding(*seat) == 16)
            ++seat;
        t.PutInSlot(*seat, t.Holding(*seat) + 1, card);
    }
    t.state.StockPos = 0;
    t.state.StockSize = 0;
}

TEST(ComputerTurn, SeatThatMeetsItsOwnTableAgainPasses) {
    Table t(4, 1);
    t.Computers({1});
    t.Pile({C(3, kAce)});
    t.Hand(1, {C(4, kAce), C(1, 10)});
    FillHands(t, {2, 3, 4});
    ASSERT_EQ(CheckRoundInvariants(t.state), "");
    t.engine.RunComputerSeats();
    EXPECT_EQ(t.state.CurrentPlayer, 2);
    EXPECT_TRUE(t.state.IsStockArmed());
    EXPECT_EQ(t.HandCards(1), std::vector<int>{C(1, 10)});
    EXPECT_EQ(CheckRoundInvariants(t.state), "");
}

TEST(ComputerTurn, PassArmsTheStockForTheNextSeat) {
    Table t(3, 2);
    t.Computers({2});
    t.Pile({C(1, 9)});
    t.Hand(1, {C(1, 6)});
    t.Hand(2, {C(3, 10)});
    t.Stock({C(4, 6)});
    t.StockRest();
    // As a restored game may leave it.
    t.state.StockArmed = kStockDisarmed;
    t.view.SetPassButton(true, true);
    t.engine.RunComputerSeats();
    EXPECT_EQ(t.state.CurrentPlayer, 3);
    EXPECT_EQ(t.Holding(2), 2);  // drew once, then passed
    EXPECT_TRUE(t.state.IsStockArmed());
    EXPECT_FALSE(t.view.passVisible);
}

TEST(ComputerTurn, DrawsOnceAndLaysWhatFits) {
    Table t(3, 2);
    t.Computers({2});
    t.Pile({C(1, 9)});
    t.Hand(1, {C(2, 6)});
    t.Hand(2, {C(3, 10), C(3, 6)});
    t.Hand(3, {C(2, 7)});
    t.Stock({C(1, kQueen)});
    t.StockRest();
    t.state.CardsClosed[2] = 1;
    t.engine.RunComputerSeats();
    EXPECT_EQ(t.state.TopCard(), C(1, kQueen));
    EXPECT_EQ(t.state.CurrentPlayer, 3);
    // Wait, draw, wait, show the face, wait, lay: three waits of the delay in all.
    const auto& log = t.view.log;
    EXPECT_EQ(std::count(log.begin(), log.end(), "pause 300"), 3);
    EXPECT_NE(std::find(log.begin(), log.end(), "show 19 CARD13"), log.end());
}

TEST(ComputerTurn, FullHandWithNothingToPlayPassesWithoutDrawing) {
    Table t(3, 2);
    t.Computers({2});
    t.Pile({C(1, 9)});
    std::vector<int> cards;
    for (int card = 1; card <= 36 && cards.size() < 16; ++card)
        if (CardSuit(card) != 1 && CardValue(card) != 9 && CardValue(card) != kJack)
            cards.push_back(card);
    for (size_t i = 0; i < cards.size(); ++i)
        t.PutInSlot(2, static_cast<int>(i) + 1, cards[i]);
    t.Hand(1, {C(1, 6)});
    t.StockRest();
    const int stockPos = t.state.StockPos;
    t.engine.RunComputerSeats();
    EXPECT_EQ(t.state.StockPos, stockPos);
    EXPECT_EQ(t.Holding(2), 16);
    EXPECT_EQ(t.state.CurrentPlayer, 3);
}

TEST(ComputerTurn, ComputerJackOrdersItsBestSuitWithoutADialog) {
    Table t(3, 2);
    t.Computers({2});
    t.Pile({C(1, 9)});
    t.Hand(1, {C(2, 6)});
    t.Hand(2, {C(3, kJack), C(4, 6), C(4, 8), C(2, 8)});
    t.StockRest();
    t.engine.RunComputerSeats();
    EXPECT_TRUE(t.view.suggestions.empty());
    // The jack is the only card that fits.
    EXPECT_EQ(t.state.TopCard(), C(3, kJack));
    EXPECT_EQ(t.state.OrderedSuit, kHearts);
    EXPECT_EQ(t.view.shown[kSuitImage], "ASK4");
}

}  // namespace
}  // namespace lumo
