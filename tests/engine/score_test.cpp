/*
 * Plays the last card of a round on a prepared table and checks what scoring leaves in the state
 * and in the events the view was shown. Each test builds an Ending, which lays out the cards, then
 * sets scores, letters or options by hand, and only then calls Go, because that one move scores
 * the round. Scores, letters and points are indexed by seat number, while a ScoreRow is indexed by
 * place among the seats in play.
 */
#include <gtest/gtest.h>

#include "table_fixture.h"

namespace lumo {
namespace {

using testing::C;
using testing::Table;
using Kind = Event::Kind;

// Seat `out` lays `last` as its last card on a pile topped by `on`; the other hands as given.
struct Ending {
    Table t;
    // `hands` has no entry for seat `out`; its entries go to the other seats in SeatInPlay order,
    // so it needs players - 1 of them. With three players and seat 2 going out, hands[0] is seat
    // 1's and hands[1] is seat 3's.
    Ending(int players, int out, int last, int on, std::vector<std::vector<int>> hands)
        : t(players, out) {
        t.Pile({on});
        t.Hand(out, {last});
        for (int i = 0, h = 0; i < players; ++i) {
            const int seat = SeatInPlay(players, i);
            if (seat == out) continue;
            int slot = 0;
            for (int card : hands[static_cast<size_t>(h++)])
                t.PutInSlot(seat, slot++, card);
        }
        t.StockRest();
    }
    void Go() { EXPECT_TRUE(t.Lay(t.state.Hands[t.state.CurrentPlayer][0])); }
    // The one RoundScored event.
    Event Scored() const {
        const std::vector<Event> scored = t.view.Of(Kind::RoundScored);
        EXPECT_EQ(scored.size(), 1u);
        // An empty Event makes a missing event a failed expectation rather than a read from an
        // empty vector.
        return scored.empty() ? Event{} : scored[0];
    }
};

TEST(ScoreRound, WorkedExampleWithTheQueenOfSpades) {
    Ending e(3, 2, C(1, kQueen), C(1, 9),
             {{C(4, 9), C(2, 10), C(3, kAce)}, {C(2, kJack), C(3, kJack)}});
    // Seat 1 holds 0 + 10 + 11 = 21 and goes from 90 to 111; seat 3 holds two jacks at 20 each and
    // goes from 70 to 110. Both pass 100 and get a letter. Seat 2 gets -20 for the queen it laid
    // and goes from 15 to -5.
    e.t.state.Scores = {0, 90, 15, 70, 0};
    e.Go();
    const GameState& s = e.t.state;
    const Event scored = e.Scored();
    EXPECT_EQ(scored.seat, 2);
    EXPECT_EQ(scored.points, (std::array<int32_t, 5>{0, 21, -20, 40, 0}));
    EXPECT_EQ(scored.letters, (std::array<int8_t, 5>{0, 1, 0, 1, 0}));
    ASSERT_EQ(s.ScoreHistory.size(), 1u);
    // The history marks a seat that has just got a letter with -1000 times its letters, while its
    // running score restarts at 0.
    EXPECT_EQ(s.ScoreHistory[0], (ScoreRow{-1000, -5, -1000, 0}));
    EXPECT_EQ(s.Scores[1], 0);
    EXPECT_EQ(s.Scores[2], -5);
    EXPECT_EQ(s.Letters[1], 1);
    EXPECT_EQ(s.Letters[3], 1);
    EXPECT_EQ(s.phase, Phase::RoundOver);  // the next deal waits
}

TEST(ScoreRound, MultipliersBonusesAndTheHundred) {
    struct Case {
        int last, on;
        std::vector<int> other;  // the one other hand (two players: seat 3)
        int scoreBefore;         // of seat 3
        int outBefore;           // of seat 1
        ScoreRow row;
    };
    // With two players the seats are 1 and 3, so the first number of a row is seat 1 and the
    // second is seat 3; the last two stay 0.
    const Case cases[] = {
        {C(3, kQueen), C(3, 9), {C(2, 10)}, 0, 0, {-10, 10, 0, 0}},
        {C(1, kQueen), C(1, 9), {C(2, 10)}, 0, 0, {-20, 10, 0, 0}},
        {C(1, kJack), C(1, 9), {C(2, 10)}, 0, 0, {0, 20, 0, 0}},        // a single jack doubles
        {C(1, 10), C(1, 9), {C(2, 9), C(3, 9)}, 42, 7, {7, 42, 0, 0}},  // nines count nothing
        {C(1, 10), C(1, 9), {C(2, kJack), C(3, kJack)}, 0, 0, {0, 40, 0, 0}},
        {C(1, 10), C(1, 9), {C(2, 10)}, 90, 0, {0, 0, 0, 0}},      // exactly 100 gives 0
        {C(1, 10), C(1, 9), {C(2, 10)}, 91, 0, {0, -1000, 0, 0}},  // 101 costs a letter
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CardLabel(c.last));
        Ending e(2, 1, c.last, c.on, {c.other});
        e.t.state.Scores[3] = c.scoreBefore;
        e.t.state.Scores[1] = c.outBefore;
        e.Go();
        ASSERT_EQ(e.t.state.ScoreHistory.size(), 1u);
        EXPECT_EQ(e.t.state.ScoreHistory[0], c.row);
    }
}

TEST(ScoreRound, FourthLetterEndsTheGame) {
    Ending e(4, 1, C(1, 10), C(1, 9), {{C(2, 10)}, {C(3, 10)}, {C(2, 9)}});
    // Seats 2 and 3 go from 95 to 105 and take their fourth letter, which the history shows as 4 *
    // -1000. Seat 4 holds a nine, worth 0, so it ends level with seat 1.
    e.t.state.Letters = {0, 0, 3, 3, 0};
    e.t.state.Scores = {0, 0, 95, 95, 0};
    e.Go();
    const GameState& s = e.t.state;
    EXPECT_EQ(s.phase, Phase::GameOver);
    EXPECT_EQ(s.Letters[2], 4);
    EXPECT_EQ(s.Letters[3], 4);
    EXPECT_EQ(s.ScoreHistory[0], (ScoreRow{0, -4000, -4000, 0}));
    // Stops the test before size() - 2 could wrap around; the round must be scored directly before
    // the game is declared over.
    ASSERT_GE(e.t.view.events.size(), 2u);
    const Event& over = e.t.view.events.back();
    EXPECT_EQ(e.t.view.events[e.t.view.events.size() - 2].kind, Kind::RoundScored);
    EXPECT_EQ(over.kind, Kind::GameOver);
    EXPECT_EQ(e.t.view.Count(Kind::GameOver), 1);
    EXPECT_EQ(over.lost, (std::array<bool, 5>{false, false, true, true, false}));
    EXPECT_EQ(over.seat, 1);  // no letter, no points, and it went out
    EXPECT_FALSE(e.t.Play(Move::Draw()));
}

TEST(ScoreRound, ComputersOnlyAreDealtAgainWhenAsked) {
    for (bool computersOnly : {true, false}) {
        SCOPED_TRACE(computersOnly);
        Ending e(2, 1, C(1, 10), C(1, 9), {{C(2, 10)}});
        // Automatic dealing is on in both runs, so the person in seat 1 is the one difference that
        // makes the second run wait at RoundOver.
        e.t.view.options.autoDeal = true;
        e.t.state.PlayerKind[3] = 1;
        e.t.state.PlayerKind[1] = computersOnly ? 1 : 0;
        e.Go();
        if (computersOnly) {
            // Dealt after a pause, and on to the end of the game.
            EXPECT_EQ(e.t.state.phase, Phase::GameOver);
            EXPECT_GT(e.t.state.ScoreHistory.size(), 1u);
            EXPECT_GT(e.t.view.Count(Kind::NewRound), 0);
        } else {
            EXPECT_EQ(e.t.state.ScoreHistory.size(), 1u);
            EXPECT_EQ(e.t.state.phase, Phase::RoundOver);
            EXPECT_EQ(e.t.view.Count(Kind::NewRound), 0);
        }
    }
}

}  // namespace
}  // namespace lumo
