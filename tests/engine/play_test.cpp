/*
 * Lays cards on hand-built tables and checks what follows from each: who moves next, who has to
 * draw, which suit is ordered, whether the round ends and is scored, and when the stock is
 * refilled. A test sets up pile, hands and stock, lays a card through the fixture, then compares
 * the state with the recorded events. The order of the events matters as much as their content,
 * since the view shows the game from them.
 */
#include <gtest/gtest.h>

#include "table_fixture.h"

namespace lumo {
namespace {

using testing::C;
using testing::Table;
using Kind = Event::Kind;

// Each row names the card, the seat that moves next and any seat that has to draw. With four
// players a six laid by seat 2 passes over seat 3 to seat 4, and an eight passes over 3 and 4 to
// seat 1. With two players the seats are 1 and 3. When the turn comes back to the seat that laid,
// the event is MovesAgain and its count is 0, even if an eight went past the others.
TEST(PlayCard, EffectsDecideWhoMovesNext) {
    struct Case {
        int players, seat, card;
        int next;
        int skipped;              // seats passed over
        int victim, victimCards;  // seat made to draw and its hand size afterwards
    };
    const Case cases[] = {
        {4, 2, C(1, 6), 4, 1, 0, 0},     {4, 2, C(1, 8), 1, 2, 0, 0},
        {3, 3, C(1, 6), 2, 1, 0, 0},     {3, 1, C(1, 8), 1, 0, 0, 0},
        {2, 1, C(1, 8), 3, 0, 0, 0},     {2, 1, C(1, 6), 1, 0, 0, 0},
        {3, 1, C(1, 7), 1, 0, 2, 3},     {2, 3, C(1, 7), 3, 0, 1, 3},
        {4, 4, C(4, kKing), 4, 0, 1, 5}, {4, 1, C(1, kAce), 1, 0, 0, 0},
        {4, 1, C(1, 9), 2, 0, 0, 0},     {4, 4, C(1, kQueen), 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.players << " players, seat " << c.seat << " lays " << CardLabel(c.card));
        Table t(c.players, c.seat);
        t.Pile({C(1, 10)});
        // The king of hearts does not fit a ten of spades, so its case needs a heart on top.
        if (c.card == C(4, kKing)) t.Pile({C(4, 10)});
        // The second card keeps the hand from running empty, which could end the round instead of
        // passing the turn.
        t.Hand(c.seat, {c.card, C(3, 10)});
        for (int i = 0; i < c.players; ++i) {
            const int seat = SeatInPlay(c.players, i);
            if (seat != c.seat) t.Hand(seat, {C(2, 6 + i)});
        }
        t.StockRest();
        ASSERT_TRUE(t.Lay(c.card));
        EXPECT_EQ(t.state.TopCard(), c.card);
        EXPECT_EQ(t.state.CurrentPlayer, c.next);
        EXPECT_EQ(t.state.phase, Phase::ToMove);

        const std::vector<Event>& events = t.view.events;
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.front().kind, Kind::CardLaid);
        EXPECT_EQ(events.front().seat, c.seat);
        EXPECT_EQ(events.front().slot, 0);
        EXPECT_EQ(events.front().card, c.card);
        const Event& last = events.back();
        EXPECT_EQ(last.kind, c.next == c.seat ? Kind::MovesAgain : Kind::TurnPassed);
        EXPECT_EQ(last.seat, c.next);
        EXPECT_EQ(last.count, c.skipped);
        const std::vector<Event> drawn = t.view.Of(Kind::CardDrawn);
        // The victim starts with one card, so the number of draws is its final hand less one: 3 -
        // 1 = 2 for a seven, 5 - 1 = 4 for the king of hearts.
        EXPECT_EQ(drawn.size(), c.victim ? static_cast<size_t>(c.victimCards - 1) : 0u);
        for (const Event& e : drawn) {
            EXPECT_EQ(e.seat, c.victim);
            EXPECT_TRUE(e.forced);
        }
        if (c.victim) {
            EXPECT_EQ(t.Holding(c.victim), c.victimCards);
        }
        EXPECT_EQ(CheckRoundInvariants(t.state), "");
    }
}

// A card that does not fit, a card the seat to move does not hold: refused, with nothing shown
// and nothing changed.
TEST(PlayCard, RefusedCardChangesNothing) {
    // The first card is held by seat 1 but does not fit the nine. The second would fit, but seat 2
    // holds it.
    for (int card : {C(3, kKing), C(1, 7)}) {
        SCOPED_TRACE(CardLabel(card));
        Table t(3, 1);
        t.Pile({C(1, 9)});
        t.Hand(1, {C(3, kKing)});
        t.Hand(2, {C(1, 7)});
        t.state.CardsClosed[1] = 1;
        t.StockRest();
        const GameState before = t.state;
        EXPECT_FALSE(t.Lay(card));
        EXPECT_EQ(t.state.Hands, before.Hands);
        EXPECT_EQ(t.state.Pile, before.Pile);
        EXPECT_EQ(t.state.Stock, before.Stock);
        EXPECT_EQ(t.state.CurrentPlayer, 1);
        EXPECT_EQ(t.state.phase, Phase::ToMove);
        // The log holds pauses as well as events, so an empty one also shows that the refusal
        // caused no wait.
        EXPECT_TRUE(t.view.log.empty());
    }
}

// The order replaces the suit of the jack itself: the ten of spades is refused although the jack
// on top is a spade, and the ten of hearts is accepted.
TEST(PlayCard, OrderedSuitIsClearedByTheNextCard) {
    Table t(3, 1);
    t.Pile({C(1, 9), C(1, kJack)});
    t.state.OrderedSuit = kHearts;
    t.Hand(1, {C(1, 10), C(4, 10)});
    t.Hand(2, {C(2, 6)});
    t.StockRest();
    EXPECT_FALSE(t.Lay(C(1, 10)));  // spades are not ordered
    EXPECT_EQ(t.Holding(1), 2);
    EXPECT_TRUE(t.Lay(C(4, 10)));
    EXPECT_EQ(t.state.OrderedSuit, 0);
    ASSERT_EQ(t.view.Count(Kind::CardLaid), 1);
    EXPECT_TRUE(t.view.Of(Kind::CardLaid)[0].answersOrder);
}

// The suggestion is hearts, the suit with two cards in the hand besides the jack. The answer is
// set to clubs, so the test can tell the player's choice from the suggested one.
TEST(PlayCard, HumanJackOrdersTheSuitOfTheDialog) {
    Table t(3, 1);
    t.Pile({C(1, 9)});
    t.Hand(1, {C(3, kJack), C(4, 6), C(4, 7), C(2, 8)});
    t.Hand(2, {C(2, 6)});
    t.StockRest();
    t.view.suitAnswer = kClubs;
    // Unlike a bare engine move, which stops at Phase::OrderSuit, the fixture's Lay also gives the
    // suit, so the turn has already passed when it returns.
    EXPECT_TRUE(t.Lay(C(3, kJack)));
    ASSERT_EQ(t.view.suggestions.size(), 1u);
    EXPECT_EQ(t.view.suggestions[0], kHearts);
    EXPECT_EQ(t.state.OrderedSuit, kClubs);
    EXPECT_EQ(t.view.Kinds(),
              (std::vector<Kind>{Kind::CardLaid, Kind::SuitOrdered, Kind::TurnPassed}));
    EXPECT_EQ(t.view.events[1].seat, 1);
    EXPECT_EQ(t.view.events[1].suit, kClubs);
    EXPECT_EQ(t.state.CurrentPlayer, 2);
    EXPECT_EQ(t.state.phase, Phase::ToMove);
}

// Seat 1 lays its only card. Whether that ends the round depends on the card and, for an eight, on
// the number of players: it ends the round with two but not with three or four.
TEST(PlayCard, LastCardEndsTheRoundOnlyWhenItMayEndIt) {
    struct Case {
        int players, card;
        bool ends;
    };
    const Case cases[] = {
        {3, C(1, kQueen), true}, {3, C(1, kAce), false},  {4, C(1, 6), false},
        {2, C(1, 8), true},      {3, C(1, 8), false},     {4, C(1, 8), false},
        {3, C(1, kJack), true},  {3, C(4, kKing), false}, {3, C(1, kKing), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.players << " players, " << CardLabel(c.card));
        Table t(c.players, 1);
        t.Pile({c.card == C(4, kKing) ? C(4, 9) : C(1, 9)});
        t.Hand(1, {c.card});
        // Index 0 is seat 1, which already has its card, so the loop starts at 1.
        for (int i = 1; i < c.players; ++i)
            t.Hand(SeatInPlay(c.players, i), {C(2, 6 + i)});
        t.StockRest();
        ASSERT_TRUE(t.Lay(c.card));
        EXPECT_EQ(t.state.phase == Phase::RoundOver, c.ends);
        EXPECT_EQ(t.view.Count(Kind::RoundScored), c.ends ? 1 : 0);
        if (c.ends) {
            EXPECT_EQ(t.view.events.back().kind, Kind::RoundScored);
            EXPECT_EQ(t.view.events.back().seat, 1);
            // The turn stays with the seat that went out.
            EXPECT_EQ(t.state.CurrentPlayer, 1);
            EXPECT_EQ(t.state.ScoreHistory.size(), 1u);
            EXPECT_TRUE(t.view.suggestions.empty()) << "no suit after the last card";
            EXPECT_FALSE(t.Play(Move::Draw()));
            EXPECT_FALSE(t.Play(Move::Pass()));
        }
    }
}

// A hand of nothing but jacks goes down in one move: the jack from slot 1 is laid by hand, then
// those in slots 0 and 2 follow by themselves. The round ends with that, so no suit is ordered.
TEST(PlayCard, JackRunPlaysEveryJackAndMultiplies) {
    Table t(3, 1);
    t.Pile({C(1, 9)});
    t.Hand(1, {C(3, kJack), C(1, kJack), C(4, kJack)});
    t.Hand(2, {C(2, 10)});
    t.Hand(3, {C(2, 8)});
    t.StockRest();
    EXPECT_TRUE(t.Lay(C(1, kJack)));
    EXPECT_EQ(t.state.phase, Phase::RoundOver);
    EXPECT_EQ(t.state.PileCount, 4);
    EXPECT_EQ(t.state.Pile[2], C(3, kJack));  // slot order after the one laid by hand
    EXPECT_EQ(t.state.Pile[3], C(4, kJack));
    EXPECT_EQ(t.state.OrderedSuit, 0);

    const std::vector<Event> laid = t.view.Of(Kind::CardLaid);
    ASSERT_EQ(laid.size(), 3u);
    EXPECT_FALSE(laid[0].automatic);
    EXPECT_EQ(laid[1].slot, 0);
    EXPECT_EQ(laid[1].card, C(3, kJack));
    EXPECT_TRUE(laid[1].automatic);
    EXPECT_EQ(laid[2].slot, 2);
    EXPECT_TRUE(laid[2].automatic);
    // Each jack that follows by itself comes after a pause.
    EXPECT_EQ(t.view.Pauses(300), 2);
    // Argument 3: every other hand counts six times.
    const std::vector<Event> scored = t.view.Of(Kind::RoundScored);
    ASSERT_EQ(scored.size(), 1u);
    // Seat 2 holds a ten and seat 3 an eight: 10 * 6 = 60 and 8 * 6 = 48.
    EXPECT_EQ(scored[0].points[2], 60);
    EXPECT_EQ(scored[0].points[3], 48);
    EXPECT_TRUE(t.view.suggestions.empty());
}

// The ten is what differs from the run above: with a card other than a jack left in the hand, the
// round goes on and a suit is ordered.
TEST(PlayCard, JackWithOtherCardsLeftOrdersASuit) {
    Table t(3, 1);
    t.Pile({C(1, 9)});
    t.Hand(1, {C(1, kJack), C(4, kJack), C(3, 10)});
    t.Hand(2, {C(2, 10)});
    t.StockRest();
    EXPECT_TRUE(t.Lay(C(1, kJack)));
    EXPECT_EQ(t.state.phase, Phase::ToMove);
    EXPECT_EQ(t.state.OrderedSuit, kDiamonds);
    EXPECT_EQ(t.view.Count(Kind::RoundScored), 0);
}

TEST(PlayCard, ExhaustedStockIsRefilledByTheNextCard) {
    Table t(3, 1);
    t.Pile({C(1, 9)});
    t.Hand(1, {C(1, 10), C(2, 6)});
    // Everything else in the hands of seats 2 and 3: the stock is exhausted.
    std::vector<int> rest;
    for (int card = 1; card <= 36; ++card)
        if (card != C(1, 9) && card != C(1, 10) && card != C(2, 6)) rest.push_back(card);
    // Of the 33 cards in rest, the first 16 fill seat 3 and the next 16 fill seat 2. The last one
    // goes to slot 2 of seat 1, behind its two cards.
    for (int i = 0; i < 32; ++i)
        t.PutInSlot(i < 16 ? 3 : 2, i % 16, rest[static_cast<size_t>(i)]);
    t.PutInSlot(1, 2, rest[32]);
    t.state.StockPos = 0;
    ASSERT_EQ(CheckRoundInvariants(t.state), "");
    // The ten has to be on the pile before the refill, because the top card stays there. That
    // frees the nine below it, which becomes a stock of one card.
    EXPECT_TRUE(t.Lay(C(1, 10)));
    EXPECT_EQ(t.state.StockPos, 1);
    EXPECT_EQ(t.state.StockSize, 1);
    EXPECT_EQ(t.state.Stock[1], C(1, 9));
    EXPECT_EQ(t.state.PileCount, 1);
    EXPECT_EQ(t.state.TopCard(), C(1, 10));
    EXPECT_EQ(t.view.Kinds(),
              (std::vector<Kind>{Kind::CardLaid, Kind::StockRefilled, Kind::TurnPassed}));
    EXPECT_EQ(t.view.events[1].count, 1);
    EXPECT_EQ(CheckRoundInvariants(t.state), "");
}

}  // namespace
}  // namespace lumo
