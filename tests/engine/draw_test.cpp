#include <gtest/gtest.h>

#include "table_fixture.h"

namespace lumo {
namespace {

using testing::C;
using testing::Table;

TEST(DrawCard, LastStockCardRefillsFromThePile) {
    Table t(3, 1);
    t.Pile({C(1, 6), C(1, 7), C(1, 8), C(1, 9), C(1, 10), C(1, kQueen), C(1, kKing)});
    t.Stock({C(2, 6)});
    t.Hand(1, {C(4, 6)});
    t.StockRest();  // nothing left: every other card into the hands
    // Put the stock's tail cards into seats 2 and 3 so that only the six of clubs is left.
    std::vector<int> tail(t.state.Stock.begin() + 2, t.state.Stock.begin() + t.state.StockSize + 1);
    t.Stock({C(2, 6)});
    for (size_t i = 0; i < tail.size(); ++i)
        t.PutInSlot(i < 16 ? 2 : 3, static_cast<int>(i % 16) + 1, tail[i]);
    ASSERT_EQ(CheckRoundInvariants(t.state), "");

    t.view.options.autoMove = false;
    t.engine.StockClicked();
    EXPECT_EQ(t.SlotOf(1, C(2, 6)), 2);
    EXPECT_EQ(t.state.StockPos, 1);
    EXPECT_EQ(t.state.StockSize, 6);
    EXPECT_EQ(t.state.Stock[1], C(1, 6));  // the oldest pile card is drawn next
    EXPECT_EQ(t.state.PileCount, 1);
    EXPECT_EQ(t.state.TopCard(), C(1, kKing));
    EXPECT_EQ(t.view.shown[kStockImage], "BROBOT2");  // dimmed again at once after the click
    EXPECT_EQ(CheckRoundInvariants(t.state), "");
}

TEST(DrawCard, LastStockCardOnAOneCardPileExhaustsTheStock) {
    Table t(3, 1);
    t.Pile({C(1, 9)});
    t.Hand(1, {C(4, 6)});
    std::vector<int> rest;
    for (int card = 1; card <= 36; ++card)
        if (card != C(1, 9) && card != C(4, 6) && card != C(2, 6)) rest.push_back(card);
    for (size_t i = 0; i < 32; ++i)
        t.PutInSlot(i < 16 ? 3 : 2, static_cast<int>(i % 16) + 1, rest[i]);
    t.PutInSlot(1, 2, rest[32]);
    t.Stock({C(2, 6)});
    ASSERT_EQ(CheckRoundInvariants(t.state), "");
    t.engine.DrawCard(3);  // seat 3 is full: nothing happens
    EXPECT_EQ(t.state.StockPos, 1);
    t.engine.DrawCard(1);
    EXPECT_EQ(t.state.StockPos, 0);
    EXPECT_FALSE(t.view.shown.count(kStockImage));
    const int held = t.Holding(1);
    t.engine.DrawCard(1);
    EXPECT_EQ(t.Holding(1), held);
    EXPECT_EQ(CheckRoundInvariants(t.state), "");
}

TEST(DrawCard, CardGoesToTheLowestEmptySlotAndItsPicture) {
    Table t(3, 1);
    t.Pile({C(1, 9)});
    t.Hand(1, {C(4, 6), C(4, 7), 0, C(4, 8), C(4, 9), C(4, 10), 0, C(3, 6)});
    t.state.HandCount[1] = 6;
    t.state.SlotTag[3] = t.state.SlotTag[7] = 0;
    t.Stock({C(2, 6)});
    t.StockRest();
    ASSERT_EQ(CheckRoundInvariants(t.state), "");
    t.engine.DrawCard(1);
    EXPECT_EQ(t.state.Hands[1][3], C(2, 6));
    EXPECT_EQ(t.state.SlotTag[3], 3);
    EXPECT_EQ(t.view.shown[3], "CARD26");
    EXPECT_EQ(t.view.log.back(), "front 3 1");
}

TEST(DrawCard, HumanTurnDrawsOnceThenPassesOrPlays) {
    struct Case {
        int drawn;
        bool autoMove;
        int afterwards;  // seat to move after the click
        bool passOffered;
    };
    const Case cases[] = {
        {C(1, 6), true, 1, true},   // playable: the seat decides
        {C(2, 6), true, 2, false},  // nothing to play: passed after a pause
        {C(2, 6), false, 1, true},  // nothing to play, no automatic pass: "Пас" it is
    };
    for (const Case& c : cases) {
        Table t(3, 1);
        t.Pile({C(1, 9)});
        t.Hand(1, {C(3, 8)});
        t.Hand(2, {C(3, 10)});
        t.Stock({c.drawn});
        t.StockRest();
        t.view.options.autoMove = c.autoMove;
        t.engine.StockClicked();
        EXPECT_EQ(t.Holding(1), 2);
        EXPECT_EQ(t.state.CurrentPlayer, c.afterwards);
        EXPECT_EQ(t.view.passVisible && t.view.passEnabled, c.passOffered);
        EXPECT_EQ(t.state.IsStockArmed(), !c.passOffered);
        t.engine.StockClicked();  // a second click in the same turn is ignored
        EXPECT_EQ(t.Holding(1), 2);
        if (c.passOffered) {
            t.engine.PassClicked();
            EXPECT_EQ(t.state.CurrentPlayer, 2);
            EXPECT_TRUE(t.state.IsStockArmed());
            EXPECT_FALSE(t.view.passVisible);
        }
    }
}

}  // namespace
}  // namespace lumo
