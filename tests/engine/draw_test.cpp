/*
 * Plays draws on hand-built tables and checks the state and the events they leave. Each test
 * arranges pile, hands and stock, plays moves through the fixture, then compares the table with
 * what the view recorded. The cases cover a stock that runs dry, a full hand, the choice of slot,
 * and what a turn allows before and after its draw. Card 0 is an empty slot in a hand, and in a
 * draw event it means that no card came.
 */
#include <gtest/gtest.h>

#include "table_fixture.h"

namespace lumo {
namespace {

using testing::C;
using testing::Table;
using Kind = Event::Kind;

// Every card not placed yet into the hands of the given seats, in slot order, so that the stock
// holds only what it held before.
void FillHands(Table& t, std::initializer_list<int> seats) {
    std::vector<bool> placed(kCardCount + 1, false);
    for (int i = 0; i < t.state.PileCount; ++i)
        placed[t.state.Pile[i]] = true;
    // StockPos 0 means an exhausted stock. Without that test the loop would start at entry 0 and
    // could mark leftover stock entries as placed, keeping those cards out of the hands.
    for (int p = t.state.StockPos; t.state.StockPos != 0 && p <= t.state.StockSize; ++p)
        placed[t.state.Stock[p]] = true;
    for (int seat = 1; seat <= kSeats; ++seat)
        for (int card : t.HandCards(seat))
            placed[card] = true;
    // The iterator moves on only when a hand is full, so the order of the seats decides who gets
    // the short hand. The seats given must have room for the cards left over, as the end of the
    // list is not checked.
    auto seat = seats.begin();
    for (int card = 1; card <= kCardCount; ++card) {
        if (placed[card]) continue;
        while (t.Holding(*seat) == kHandSlots)
            ++seat;
        t.PutInSlot(*seat, t.SlotOf(*seat, 0), card);
    }
}

// Drawing the last stock card refills the stock within the same draw: of seven pile cards the king
// stays on top and the six below it become stock positions 1 to 6.
TEST(DrawCard, LastStockCardRefillsFromThePile) {
    Table t(3, 1);
    t.Pile({C(1, 6), C(1, 7), C(1, 8), C(1, 9), C(1, 10), C(1, kQueen), C(1, kKing)});
    t.Stock({C(2, 6)});
    t.Hand(1, {C(4, 6)});
    FillHands(t, {2, 3});
    ASSERT_EQ(CheckRoundInvariants(t.state), "");

    // The drawn card does not fit the king, so with autoMove on the turn would pass and the phase
    // would not stay Drawn.
    t.view.options.autoMove = false;
    EXPECT_TRUE(t.Play(Move::Draw()));
    EXPECT_EQ(t.SlotOf(1, C(2, 6)), 1);
    EXPECT_EQ(t.state.StockPos, 1);
    EXPECT_EQ(t.state.StockSize, 6);
    EXPECT_EQ(t.state.Stock[1], C(1, 6));  // the oldest pile card is drawn next
    EXPECT_EQ(t.state.PileCount, 1);
    EXPECT_EQ(t.state.TopCard(), C(1, kKing));
    EXPECT_EQ(t.view.Kinds(),
              (std::vector<Kind>{Kind::CardDrawn, Kind::StockRefilled, Kind::StockClosed}));
    EXPECT_EQ(t.view.events[0].card, C(2, 6));
    EXPECT_EQ(t.view.events[1].count, 6);
    EXPECT_EQ(t.state.phase, Phase::Drawn);  // the stock is no longer offered
    EXPECT_EQ(CheckRoundInvariants(t.state), "");
}

// The last card drawn from a one-card pile leaves no stock; who draws next gets nothing.
TEST(DrawCard, LastStockCardOnAOneCardPileExhaustsTheStock) {
    Table t(4, 1);
    t.Pile({C(1, 9)});
    t.Hand(1, {C(4, 6)});
    t.Stock({C(2, 6)});
    // Of the 33 cards left, seats 3 and 4 take 16 each and seat 2, listed last, gets one. Its
    // empty draw below therefore comes from the missing stock, not from a full hand.
    FillHands(t, {3, 4, 2});
    ASSERT_LT(t.Holding(2), kHandSlots);
    ASSERT_EQ(CheckRoundInvariants(t.state), "");
    t.view.options.autoMove = false;
    EXPECT_TRUE(t.Play(Move::Draw()));
    EXPECT_EQ(t.state.StockPos, 0);
    EXPECT_EQ(t.view.Kinds(),
              (std::vector<Kind>{Kind::CardDrawn, Kind::StockRanOut, Kind::StockClosed}));
    EXPECT_TRUE(t.Play(Move::Pass()));
    ASSERT_EQ(t.state.CurrentPlayer, 2);

    t.view.Forget();
    const int held = t.Holding(2);
    // The draw is accepted although it brings no card, and it still moves the phase to Drawn, as a
    // draw with a card does.
    EXPECT_TRUE(t.Play(Move::Draw()));
    EXPECT_EQ(t.Holding(2), held);
    ASSERT_EQ(t.view.Count(Kind::CardDrawn), 1);
    EXPECT_EQ(t.view.events[0].card, 0);
    EXPECT_EQ(t.state.phase, Phase::Drawn);
    EXPECT_EQ(CheckRoundInvariants(t.state), "");
}

// A full hand takes nothing, even when a seven makes it draw.
TEST(DrawCard, FullHandDrawsNothing) {
    Table t(3, 1);
    t.Pile({C(1, 9)});
    t.Hand(1, {C(1, 7), C(4, 6)});
    t.Stock({C(2, 6), C(2, 7)});
    FillHands(t, {2, 3});
    ASSERT_EQ(t.Holding(2), kHandSlots);
    ASSERT_EQ(CheckRoundInvariants(t.state), "");
    EXPECT_TRUE(t.Lay(C(1, 7)));
    const std::vector<Event> drawn = t.view.Of(Kind::CardDrawn);
    // The seven still causes two draws. Each is reported without a card, and StockPos stays at 1.
    ASSERT_EQ(drawn.size(), 2u);
    for (const Event& e : drawn) {
        EXPECT_EQ(e.seat, 2);
        EXPECT_EQ(e.card, 0);
        EXPECT_TRUE(e.forced);
    }
    EXPECT_EQ(t.Holding(2), kHandSlots);
    EXPECT_EQ(t.state.StockPos, 1);
    EXPECT_EQ(CheckRoundInvariants(t.state), "");
}

// The zeros leave gaps at slots 2 and 6. The new card goes into slot 2 rather than after the last
// card in slot 7.
TEST(DrawCard, CardGoesToTheLowestEmptySlot) {
    Table t(3, 1);
    t.Pile({C(1, 9)});
    t.Hand(1, {C(4, 6), C(4, 7), 0, C(4, 8), C(4, 9), C(4, 10), 0, C(3, 6)});
    t.Stock({C(2, 6)});
    t.StockRest();
    ASSERT_EQ(CheckRoundInvariants(t.state), "");
    t.view.options.autoMove = false;
    EXPECT_TRUE(t.Play(Move::Draw()));
    EXPECT_EQ(t.state.Hands[1][2], C(2, 6));
    ASSERT_FALSE(t.view.events.empty());
    EXPECT_EQ(t.view.events[0].kind, Kind::CardDrawn);
    EXPECT_EQ(t.view.events[0].seat, 1);
    EXPECT_EQ(t.view.events[0].slot, 2);
    EXPECT_EQ(t.view.events[0].card, C(2, 6));
    EXPECT_FALSE(t.view.events[0].forced);
}

TEST(DrawCard, HumanTurnDrawsOnceThenPassesOrPlays) {
    struct Case {
        int drawn;
        bool autoMove;
        int afterwards;  // seat to move after the draw
        bool passOffered;
    };
    const Case cases[] = {
        {C(1, 6), true, 1, true},   // playable: the seat decides
        {C(2, 6), true, 2, false},  // nothing to play: passed after a pause
        {C(2, 6), false, 1, true},  // nothing to play, no automatic pass: "Пас" it is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << CardLabel(c.drawn) << ", autoMove " << c.autoMove);
        Table t(3, 1);
        t.Pile({C(1, 9)});
        // This card does not fit the nine, so the drawn card alone decides whether the seat has
        // something to play.
        t.Hand(1, {C(3, 8)});
        t.Hand(2, {C(3, 10)});
        t.Stock({c.drawn});
        t.StockRest();
        t.view.options.autoMove = c.autoMove;
        EXPECT_FALSE(t.Play(Move::Pass())) << "no pass before the draw";
        EXPECT_TRUE(t.Play(Move::Draw()));
        EXPECT_EQ(t.Holding(1), 2);
        EXPECT_EQ(t.state.CurrentPlayer, c.afterwards);
        EXPECT_EQ(t.state.phase, c.passOffered ? Phase::Drawn : Phase::ToMove);
        if (!c.passOffered) {
            EXPECT_EQ(t.view.log.back(), (testing::RecordingView::Entry{t.view.events.back(), 0}));
            EXPECT_EQ(t.view.events.back().kind, Kind::TurnPassed);
            // The pause is logged as an entry of its own, just before the pass.
            EXPECT_EQ(t.view.log[t.view.log.size() - 2].pause, 300);
        }
        if (c.passOffered) {
            EXPECT_FALSE(t.Play(Move::Draw())) << "a second draw in the same turn";
            EXPECT_EQ(t.Holding(1), 2);
            EXPECT_TRUE(t.Play(Move::Pass()));
            EXPECT_EQ(t.state.CurrentPlayer, 2);
            EXPECT_EQ(t.state.phase, Phase::ToMove);
        }
    }
}

}  // namespace
}  // namespace lumo
