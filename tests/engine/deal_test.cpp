#include <gtest/gtest.h>

#include "table_fixture.h"

namespace lumo {
namespace {

using testing::StockOrder;
using testing::Table;

// A new game dealt by `dealer` with the stock arranged so that `upCard` is turned up.
struct Deal {
    Table t;
    Deal(int players, int dealer, int upCard, std::vector<int> first = {}) : t(players, dealer) {
        t.state.GameOver = false;
        t.state.RoundOver = true;
        first.resize(4 * players, 0);
        // Fill the hands with low, plain cards so that the up-card alone decides.
        std::vector<int> order;
        int filler = 1;
        for (int card : first) {
            while (card == 0 && (filler == upCard || CardValue(filler) == kJack ||
                                 std::count(first.begin(), first.end(), filler)))
                ++filler;
            order.push_back(card != 0 ? card : filler++);
        }
        order.push_back(upCard);
        t.random.positions = StockOrder(order);
        t.engine.DealRound();
    }
};

TEST(Deal, CardsGoRoundFromTheSeatAfterTheDealer) {
    struct Case {
        int players, dealer;
        std::vector<int> seats;  // receiving stock cards 1, 2, 3, ...
    };
    const Case cases[] = {
        {2, 1, {3, 1}},       {2, 3, {1, 3}},       {3, 1, {2, 3, 1}},
        {3, 2, {3, 1, 2}},    {3, 3, {1, 2, 3}},    {4, 1, {2, 3, 4, 1}},
        {4, 2, {3, 4, 1, 2}}, {4, 3, {4, 1, 2, 3}}, {4, 4, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.players << " players, dealer " << c.dealer);
        Deal d(c.players, c.dealer, CardId(kClubs, 9));  // a plain up-card
        const GameState& s = d.t.state;
        for (int i = 1; i <= 4 * c.players; ++i) {
            const int seat = c.seats[(i - 1) % c.players];
            const int slot = (i - 1) / c.players + 1;
            EXPECT_EQ(s.Hands[seat][slot], s.Stock[i]) << "card " << i;
            EXPECT_EQ(s.SlotTag[HandImage(seat, slot)], slot);
        }
        EXPECT_EQ(s.Pile[0], s.Stock[4 * c.players + 1]);
        EXPECT_EQ(s.StockPos, 4 * c.players + 2);
        EXPECT_EQ(s.StockSize, 36);
        EXPECT_EQ(CheckRoundInvariants(s), "");
    }
}

TEST(Deal, ThreePlayersLeaveTwentyThreeCards) {
    Deal d(3, 1, CardId(kClubs, 9));
    const GameState& s = d.t.state;
    EXPECT_EQ(s.HandCount[1] + s.HandCount[2] + s.HandCount[3], 12);
    EXPECT_EQ(s.HandCount[4], 0);
    EXPECT_EQ(s.PileCount, 1);
    EXPECT_EQ(s.StockPos, 14);
    EXPECT_EQ(s.StockLeft(), 23);
    EXPECT_TRUE(s.IsStockArmed());
    EXPECT_FALSE(d.t.view.dealVisible);
    EXPECT_EQ(d.t.view.menu, MenuSet::InGame);
}

TEST(Deal, UpCardDecidesWhoMovesFirstAndWhoDraws) {
    struct Case {
        int players, dealer, upCard;
        int first;          // seat to move first
        int drawer, drawn;  // seat made to draw, and how many cards it then holds
    };
    const Case cases[] = {
        {2, 1, CardId(kClubs, kAce), 1, 0, 0},   {3, 1, CardId(kClubs, kAce), 1, 0, 0},
        {2, 1, CardId(kClubs, 7), 1, 3, 6},      {3, 1, CardId(kClubs, 7), 1, 2, 6},
        {4, 4, CardId(kClubs, 7), 4, 1, 6},      {3, 2, CardId(kHearts, kKing), 2, 3, 8},
        {3, 2, CardId(kSpades, kKing), 3, 0, 0},  // a plain king
        {2, 1, CardId(kClubs, 6), 1, 0, 0},      {3, 1, CardId(kClubs, 6), 3, 0, 0},
        {4, 1, CardId(kClubs, 6), 3, 0, 0},      {2, 1, CardId(kClubs, 8), 3, 0, 0},
        {3, 1, CardId(kClubs, 8), 1, 0, 0},      {4, 1, CardId(kClubs, 8), 4, 0, 0},
        {4, 2, CardId(kClubs, 8), 1, 0, 0},      {2, 3, CardId(kClubs, 10), 1, 0, 0},
        {4, 3, CardId(kClubs, kQueen), 4, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.players << " players, dealer " << c.dealer
                                          << ", up-card " << CardLabel(c.upCard));
        Deal d(c.players, c.dealer, c.upCard);
        const GameState& s = d.t.state;
        EXPECT_EQ(s.CurrentPlayer, c.first);
        EXPECT_EQ(d.t.view.shown[MoveImage(c.first)], "YOURMOVE");
        if (c.drawer != 0) {
            EXPECT_EQ(s.HandCount[c.drawer], c.drawn);
        }
        EXPECT_EQ(CheckRoundInvariants(s), "");
    }
}

TEST(Deal, UpCardJackGoesToTheDealerWhoMustLayACard) {
    Deal d(3, 1, CardId(kSpades, kJack));
    GameState& s = d.t.state;
    EXPECT_EQ(s.HandCount[1], 5);
    EXPECT_EQ(s.Hands[1][5], CardId(kSpades, kJack));
    EXPECT_EQ(s.SlotTag[5], 5);
    EXPECT_EQ(s.PileCount, 0);
    EXPECT_TRUE(s.IsPileVacant());
    EXPECT_FALSE(d.t.view.shown.count(kPileImage));
    EXPECT_EQ(d.t.view.shown[kStockImage], "BROBOT2");
    EXPECT_TRUE(d.t.view.passVisible);
    EXPECT_FALSE(d.t.view.passEnabled);
    EXPECT_EQ(s.OrderedSuit, 0);
    EXPECT_EQ(CheckRoundInvariants(s), "");

    d.t.engine.StockClicked();  // the disarmed stock ignores the click
    EXPECT_EQ(s.HandCount[1], 5);
}

TEST(Deal, FirstMoveOnAVacantPileAcceptsAnyCard) {
    Deal d(3, 1, CardId(kSpades, kJack), {0, 0, CardId(kHearts, 7)});
    GameState& s = d.t.state;
    ASSERT_EQ(s.Hands[1][1], CardId(kHearts, 7));
    d.t.engine.HandCardClicked(HandImage(1, 1));
    EXPECT_EQ(s.TopCard(), CardId(kHearts, 7));
    EXPECT_FALSE(s.IsPileVacant());
    EXPECT_EQ(s.HandCount[2], 6);   // the next seat drew two
    EXPECT_EQ(s.CurrentPlayer, 1);  // and the dealer moves again
    EXPECT_TRUE(s.IsStockArmed());
    EXPECT_EQ(CheckRoundInvariants(s), "");
}

TEST(Deal, FirstDealOfAGameResetsTheTable) {
    Table t(4, 3);
    t.state.GameOver = true;
    t.state.Scores = {0, 50, 20, 30, 40};
    t.state.ScoreHistory.push_back({1, 2, 3, 4});
    t.random.positions = StockOrder({CardId(kClubs, 9)});
    t.engine.DealRound();
    EXPECT_TRUE(t.state.ScoreHistory.empty());
    EXPECT_EQ(t.state.Scores[1], 0);
    EXPECT_EQ(t.view.colour, ScoreColour::Window);
    EXPECT_EQ(t.view.scoreColumns, 4);
    // Seat 1 deals the first round: seat 2 receives the first card and moves first.
    EXPECT_EQ(t.state.Hands[2][1], t.state.Stock[1]);
    EXPECT_FALSE(t.state.GameOver);
    EXPECT_FALSE(t.state.RoundOver);
}

TEST(Deal, ShuffleTakesTheNextFreePositionAndWraps) {
    Table t(2, 1);
    // Every card asks for position 36: card 1 gets 36, card 2 wraps to 1, card 3 to 2, ...
    t.random.positions = {36};
    t.state.RoundOver = true;
    t.engine.DealRound();
    EXPECT_EQ(t.state.Stock[36], 1);
    EXPECT_EQ(t.state.Stock[1], 2);
    EXPECT_EQ(t.state.Stock[35], 36);
}

}  // namespace
}  // namespace lumo
