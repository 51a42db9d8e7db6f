#include <gtest/gtest.h>

#include <algorithm>

#include "table_fixture.h"

namespace lumo {
namespace {

using testing::C;
using testing::Table;
using Kind = Event::Kind;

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
        t.PutInSlot(*seat, t.SlotOf(*seat, 0), card);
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
    t.RunComputers();
    EXPECT_EQ(t.state.CurrentPlayer, 2);
    EXPECT_EQ(t.state.phase, Phase::ToMove);
    EXPECT_EQ(t.HandCards(1), std::vector<int>{C(1, 10)});
    // It laid, drew back and laid again until the table repeated, then gave up its turn.
    EXPECT_GE(t.view.Count(Kind::CardLaid), 2);
    EXPECT_EQ(t.view.events.back().kind, Kind::TurnPassed);
    EXPECT_EQ(t.view.events.back().seat, 2);
    EXPECT_EQ(CheckRoundInvariants(t.state), "");
}

TEST(ComputerTurn, PassOffersTheStockToTheNextSeat) {
    Table t(3, 2);
    t.Computers({2});
    t.Pile({C(1, 9)});
    t.Hand(1, {C(1, 6)});
    t.Hand(2, {C(3, 10)});
    t.Stock({C(4, 6)});
    t.StockRest();
    // As a restored game may leave it: the stock no longer offered at the computer's seat. Its
    // turn starts with the stock offered all the same.
    t.state.phase = Phase::Drawn;
    t.RunComputers();
    EXPECT_EQ(t.state.CurrentPlayer, 3);
    EXPECT_EQ(t.Holding(2), 2);  // drew once, then passed
    EXPECT_EQ(t.state.phase, Phase::ToMove);
    EXPECT_EQ(t.view.Kinds(),
              (std::vector<Kind>{Kind::CardDrawn, Kind::StockClosed, Kind::TurnPassed}));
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
    t.RunComputers();
    EXPECT_EQ(t.state.TopCard(), C(1, kQueen));
    EXPECT_EQ(t.state.CurrentPlayer, 3);
    EXPECT_FALSE(t.state.ComputerMayDraw) << "it drew in this turn";
    // Wait, draw, wait, show the face of the card in its place, wait, lay.
    EXPECT_EQ(t.view.Kinds(),
              (std::vector<Kind>{Kind::CardDrawn, Kind::StockClosed, Kind::CardShown,
                                 Kind::CardLaid, Kind::TurnPassed}));
    for (size_t i : {0u, 2u, 3u}) {
        EXPECT_EQ(t.view.events[i].seat, 2) << i;
        EXPECT_EQ(t.view.events[i].slot, 2) << i;
        EXPECT_EQ(t.view.events[i].card, C(1, kQueen)) << i;
    }
    EXPECT_EQ(t.view.Pauses(300), 3);
    EXPECT_EQ(t.view.log.front().pause, 300);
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
        t.PutInSlot(2, static_cast<int>(i), cards[i]);
    t.Hand(1, {C(1, 6)});
    t.StockRest();
    const int stockPos = t.state.StockPos;
    t.RunComputers();
    EXPECT_EQ(t.state.StockPos, stockPos);
    EXPECT_EQ(t.Holding(2), 16);
    EXPECT_EQ(t.state.CurrentPlayer, 3);
    ASSERT_EQ(t.view.Count(Kind::CardDrawn), 1);
    EXPECT_EQ(t.view.Of(Kind::CardDrawn)[0].card, 0);
}

TEST(ComputerTurn, ComputerJackOrdersItsBestSuitWithoutADialog) {
    Table t(3, 2);
    t.Computers({2});
    t.Pile({C(1, 9)});
    t.Hand(1, {C(2, 6)});
    t.Hand(2, {C(3, kJack), C(4, 6), C(4, 8), C(2, 8)});
    t.StockRest();
    t.RunComputers();
    EXPECT_TRUE(t.view.suggestions.empty());
    // The jack is the only card that fits.
    EXPECT_EQ(t.state.TopCard(), C(3, kJack));
    EXPECT_EQ(t.state.OrderedSuit, kHearts);
    const std::vector<Event> ordered = t.view.Of(Kind::SuitOrdered);
    ASSERT_EQ(ordered.size(), 1u);
    EXPECT_EQ(ordered[0].seat, 2);
    EXPECT_EQ(ordered[0].suit, kHearts);
    EXPECT_EQ(t.state.CurrentPlayer, 3);
}

}  // namespace
}  // namespace lumo
