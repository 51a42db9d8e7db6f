// What a seat sees of the host's table, and the table its computer player builds from that.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "model/seen_by_seat.h"
#include "net/seat_view.h"

namespace lumo::net {
namespace {

// A round of four dealt from a seed, seats 2 and 4 lying open.
GameState DealtTable(uint64_t seed) {
    GameState s;
    s.PlayerCount = 4;
    s.PlayerKind = {0, 0, 0, 0, 0};
    s.CardsClosed = {0, 1, 0, 1, 0};
    GeneratorSource random(seed);
    Apply(s, Move::Deal(), random);
    return s;
}

TEST(SeatView, ShowsOwnAndOpenHandsAndOnlyCountsOfClosedOnes) {
    const GameState s = DealtTable(5);
    const SeatView v = ViewOf(s, 3, 9);
    EXPECT_EQ(v.step, 9);
    EXPECT_EQ(v.hands[3], s.Hands[3]);  // its own, though closed to the others
    EXPECT_EQ(v.hands[2], s.Hands[2]);
    EXPECT_EQ(v.hands[4], s.Hands[4]);
    EXPECT_EQ(v.hands[1], Hand{});
    EXPECT_FALSE(v.handOpen[1]);
    EXPECT_EQ(v.handCount[1], s.HandCount[1]);
    EXPECT_EQ(v.stockLeft, s.StockLeft());
    ASSERT_EQ(static_cast<int>(v.pile.size()), s.PileCount);
    // Nothing of the stock travels: the cards unseen are the stock's and seat 1's, in card order.
    EXPECT_EQ(static_cast<int>(UnseenCards(v).size()), s.HandCount[1] + s.StockLeft());
}

// The cards left count at a round's end: every seat sees every hand then, a person's at the
// host's own screen too; while the round runs, only its own and the open ones.
TEST(SeatView, ARoundsEndShowsEveryHandToEverySeat) {
    const SeatMask hostsPerson = {false, true, false, false, false};
    for (const Phase phase : {Phase::ToMove, Phase::RoundOver, Phase::GameOver}) {
        GameState s = DealtTable(7);
        s.phase = phase;
        const bool end = phase != Phase::ToMove;
        const SeatView v = ViewOf(s, 3, 1, hostsPerson);
        for (int seat = 1; seat <= kSeats; ++seat) {
            const bool seen = end || seat == 3 || seat == 2 || seat == 4;
            EXPECT_EQ(v.handOpen[seat], seen) << "место " << seat;
            EXPECT_EQ(v.hands[seat], seen ? s.Hands[seat] : Hand{}) << "место " << seat;
        }
    }
}

TEST(SeatView, CardsIntoHandsTheSeatCannotSeeAreHidden) {
    const GameState s = DealtTable(6);
    const Event dealt = Event::Of(Event::Kind::CardDealt, 1, 2, 17);
    const Event drawn = Event::Of(Event::Kind::CardDrawn, 2, 3, 18);
    const Event laid = Event::Of(Event::Kind::CardLaid, 1, 2, 17);
    EXPECT_EQ(EventForSeat(dealt, 3, s).card, kHiddenCard);  // seat 1 lies closed
    EXPECT_EQ(EventForSeat(dealt, 1, s).card, 17);
    EXPECT_EQ(EventForSeat(drawn, 3, s).card, 18);  // seat 2 lies open
    EXPECT_EQ(EventForSeat(laid, 3, s).card, 17);   // a laid card is seen by all
    // Open on the host's screen, but for its person alone.
    const SeatMask hostsPerson = {false, false, true, false, false};
    EXPECT_EQ(EventForSeat(drawn, 3, s, hostsPerson).card, kHiddenCard);
}

TEST(SeatView, TheGuestsTableAgreesWithTheViewAndHoldsEveryCardOnce) {
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        GameState s = DealtTable(seed);
        // Some play, so that pile and stock have moved.
        GeneratorSource random(seed);
        for (int i = 0; i < 5 && s.RoundRunning(); ++i) {
            BeginComputerTurn(s);
            ChainSearch search;
            const Move m = ChooseClassicMove(search, s, s.CurrentPlayer,
                                             LegalMoves(s, s.CurrentPlayer), random);
            Apply(s, m, random);
            if (s.phase == Phase::OrderSuit) Apply(s, Move::OrderSuit(1), random);
        }
        if (!s.RoundRunning()) continue;
        const SeatView v = ViewOf(s, 1, 0);
        const GameState guess = TableFromView(v, s.ScoreHistory, seed * 7);
        EXPECT_EQ(CheckRoundInvariants(guess), "") << "seed " << seed;
        EXPECT_EQ(guess.Hands[1], s.Hands[1]);
        EXPECT_EQ(guess.Hands[2], s.Hands[2]);
        EXPECT_EQ(guess.StockLeft(), s.StockLeft());
        EXPECT_EQ(guess.TopCard(), s.TopCard());
        for (int seat = 1; seat <= kSeats; ++seat)
            for (int slot = 0; slot < kHandSlots; ++slot)
                EXPECT_EQ(guess.Hands[seat][slot] != 0, s.Hands[seat][slot] != 0);
        EXPECT_EQ(LegalMoves(guess, s.CurrentPlayer).draw, LegalMoves(s, s.CurrentPlayer).draw);
    }
}

}  // namespace
}  // namespace lumo::net
