#include <gtest/gtest.h>

#include "model/timings.h"
#include "table_fixture.h"

namespace lumo {
namespace {

using testing::C;
using testing::RecordingView;
using testing::StockOrder;
using testing::Table;
using Kind = Event::Kind;

// The next round dealt by `dealer` with the stock arranged so that `upCard` is turned up.
struct Deal {
    Table t;
    Deal(int players, int dealer, int upCard, std::vector<int> first = {}) : t(players, dealer) {
        t.state.phase = Phase::RoundOver;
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
        EXPECT_TRUE(t.Play(Move::Deal()));
    }
};

// The deal shows each card as it goes to its seat, at the deal's pace, then the up-card, and then
// whose turn it is.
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
        Deal d(c.players, c.dealer, C(kClubs, 9));  // a plain up-card
        const GameState& s = d.t.state;
        const int dealt = 4 * c.players;
        std::vector<RecordingView::Entry> expected;
        Event e;
        e.kind = Kind::NewRound;
        e.seat = static_cast<int8_t>(c.dealer);
        expected.push_back({e, 0});
        for (int i = 1; i <= dealt; ++i) {
            const int seat = c.seats[(i - 1) % c.players];
            const int slot = (i - 1) / c.players;
            EXPECT_EQ(s.Hands[seat][slot], s.Stock[i]) << "card " << i;
            e = {};
            e.kind = Kind::CardDealt;
            e.seat = static_cast<int8_t>(seat);
            e.slot = static_cast<int8_t>(slot);
            e.card = static_cast<int8_t>(s.Stock[i]);
            expected.push_back({e, 0});
            expected.push_back({Event{}, DealStepMs(300)});
        }
        e = {};
        e.kind = Kind::UpCardTurned;
        e.card = static_cast<int8_t>(C(kClubs, 9));
        expected.push_back({e, 0});
        expected.push_back({Event{}, 300});
        e = {};
        e.kind = Kind::TurnPassed;
        e.seat = static_cast<int8_t>(c.seats[0]);
        expected.push_back({e, 0});
        EXPECT_EQ(d.t.view.log, expected);

        EXPECT_EQ(s.Pile[0], s.Stock[dealt + 1]);
        EXPECT_EQ(s.StockPos, dealt + 2);
        EXPECT_EQ(s.StockSize, 36);
        EXPECT_EQ(s.phase, Phase::ToMove);
        EXPECT_EQ(CheckRoundInvariants(s), "");
    }
}

TEST(Deal, ThreePlayersLeaveTwentyThreeCards) {
    Deal d(3, 1, C(kClubs, 9));
    const GameState& s = d.t.state;
    EXPECT_EQ(s.HandCount[1] + s.HandCount[2] + s.HandCount[3], 12);
    EXPECT_EQ(s.HandCount[4], 0);
    EXPECT_EQ(s.PileCount, 1);
    EXPECT_EQ(s.StockPos, 14);
    EXPECT_EQ(s.StockLeft(), 23);
    EXPECT_EQ(s.phase, Phase::ToMove);
    EXPECT_FALSE(d.t.Play(Move::Deal())) << "no deal while the round runs";
}

// The dealer took the up-card jack; the card it lays on the empty pile acts as laid.
TEST(Deal, FirstMoveOnTheEmptyPileAcceptsAnyCard) {
    Deal d(3, 1, C(kSpades, kJack), {0, 0, C(kHearts, 7)});
    GameState& s = d.t.state;
    ASSERT_EQ(s.Hands[1][0], C(kHearts, 7));
    ASSERT_EQ(s.phase, Phase::MustLay);
    d.t.view.Forget();
    EXPECT_TRUE(d.t.Lay(C(kHearts, 7)));
    const std::vector<Event> laid = d.t.view.Of(Kind::CardLaid);
    ASSERT_EQ(laid.size(), 1u);
    EXPECT_EQ(laid[0].seat, 1);
    EXPECT_EQ(laid[0].slot, 0);
    EXPECT_TRUE(laid[0].onEmptyPile);
    EXPECT_EQ(s.TopCard(), C(kHearts, 7));
    EXPECT_EQ(s.HandCount[2], 6);   // the next seat drew two
    EXPECT_EQ(s.CurrentPlayer, 1);  // and the dealer moves again
    EXPECT_EQ(s.phase, Phase::ToMove);
    EXPECT_EQ(CheckRoundInvariants(s), "");
}

TEST(Deal, FirstDealOfAGameResetsTheTable) {
    Table t(4, 3);
    t.state.phase = Phase::GameOver;
    t.state.Scores = {0, 50, 20, 30, 40};
    t.state.Letters = {0, 4, 1, 0, 2};
    t.state.ScoreHistory.push_back({1, 2, 3, 4});
    t.random.positions = StockOrder({C(kClubs, 9)});
    EXPECT_TRUE(t.Play(Move::Deal()));
    EXPECT_TRUE(t.state.ScoreHistory.empty());
    EXPECT_EQ(t.state.Scores, (std::array<int32_t, 5>{}));
    EXPECT_EQ(t.state.Letters, (std::array<int32_t, 5>{}));
    ASSERT_GE(t.view.events.size(), 2u);
    EXPECT_EQ(t.view.events[0].kind, Kind::NewGame);
    EXPECT_EQ(t.view.events[1].kind, Kind::NewRound);
    EXPECT_EQ(t.view.events[1].seat, 1);
    // Seat 1 deals the first round: seat 2 receives the first card and moves first.
    EXPECT_EQ(t.state.Hands[2][0], t.state.Stock[1]);
    EXPECT_EQ(t.state.CurrentPlayer, 2);
    EXPECT_EQ(t.state.phase, Phase::ToMove);
}

TEST(Deal, ShuffleTakesTheNextFreePositionAndWraps) {
    Table t(2, 1);
    // Every card asks for position 36: card 1 gets 36, card 2 wraps to 1, card 3 to 2, ...
    t.random.positions = {36};
    t.state.phase = Phase::RoundOver;
    t.Play(Move::Deal());
    EXPECT_EQ(t.state.Stock[36], 1);
    EXPECT_EQ(t.state.Stock[1], 2);
    EXPECT_EQ(t.state.Stock[35], 36);
}

}  // namespace
}  // namespace lumo
