/*
 * Drives Apply, the rules' single step, on tables laid out by hand and through whole computer
 * games, then compares the state and the events it left with what is expected. A test builds a
 * Table or a GameState, makes a move with a chosen source of randomness and reads the result. Two
 * helpers carry the general checks: one demands that a refused move left no trace, the other
 * replays the events on the hands from before the move. Both need a copy of the state taken before
 * Apply, which changes the state in place.
 */
#include "model/rules.h"

#include <gtest/gtest.h>

#include "ai/computer_player.h"
#include "ai/suit_choice.h"
#include "model/legality.h"
#include "model/scoring.h"
#include "table_fixture.h"

namespace lumo {
namespace {

using testing::C;
using testing::StockOrder;
using testing::Table;
using Kind = Event::Kind;

// Everything a move may change is as it was.
void ExpectSameGame(const GameState& s, const GameState& before) {
    // Compared field by field, so that a failure names the field that moved. A new field of
    // GameState that a move may change needs a line here, or a refused move could alter it
    // unnoticed.
    EXPECT_EQ(s.Pile, before.Pile);
    EXPECT_EQ(s.PileCount, before.PileCount);
    EXPECT_EQ(s.Stock, before.Stock);
    EXPECT_EQ(s.StockPos, before.StockPos);
    EXPECT_EQ(s.StockSize, before.StockSize);
    EXPECT_EQ(s.Hands, before.Hands);
    EXPECT_EQ(s.HandCount, before.HandCount);
    EXPECT_EQ(s.OrderedSuit, before.OrderedSuit);
    EXPECT_EQ(s.CurrentPlayer, before.CurrentPlayer);
    EXPECT_EQ(s.phase, before.phase);
    EXPECT_EQ(s.ComputerMayDraw, before.ComputerMayDraw);
    EXPECT_EQ(s.Scores, before.Scores);
    EXPECT_EQ(s.Letters, before.Letters);
    EXPECT_EQ(s.ScoreHistory, before.ScoreHistory);
}

// The phase is set by hand on one fixed layout, so a case need not be a position that play can
// reach.
TEST(Rules, RefusedMoveChangesNothingAndTellsNothing) {
    struct Case {
        const char* what;
        Phase phase;
        int top;  // 0: the empty pile of a dealer who took the up-card jack
        Move move;
    };
    // Cases about the phase lay or draw what would otherwise be possible: C(1, 10) is in seat 1's
    // hand and matches the suit of C(1, 9), so after the round only the phase can refuse it. C(1,
    // 7) matches that suit too, but seat 2 holds it.
    const Case cases[] = {
        {"a card another seat holds", Phase::ToMove, C(1, 9), Move::Lay(C(1, 7))},
        {"a card of the stock", Phase::ToMove, C(1, 9), Move::Lay(C(4, kAce))},
        {"no card at all", Phase::ToMove, C(1, 9), Move::Lay(0)},
        {"a card that does not fit", Phase::ToMove, C(1, 9), Move::Lay(C(3, kKing))},
        {"drawing after drawing", Phase::Drawn, C(1, 9), Move::Draw()},
        {"passing before drawing", Phase::ToMove, C(1, 9), Move::Pass()},
        {"drawing on the empty pile", Phase::MustLay, 0, Move::Draw()},
        {"passing on the empty pile", Phase::MustLay, 0, Move::Pass()},
        {"ordering a suit when no jack waits", Phase::ToMove, C(1, 9), Move::OrderSuit(2)},
        {"ordering suit 0", Phase::OrderSuit, C(2, kJack), Move::OrderSuit(0)},
        {"ordering suit 5", Phase::OrderSuit, C(2, kJack), Move::OrderSuit(5)},
        {"laying before the suit is ordered", Phase::OrderSuit, C(2, kJack), Move::Lay(C(1, 10))},
        {"dealing mid-round", Phase::ToMove, C(1, 9), Move::Deal()},
        {"dealing after drawing", Phase::Drawn, C(1, 9), Move::Deal()},
        {"dealing on the empty pile", Phase::MustLay, 0, Move::Deal()},
        {"laying after the round", Phase::RoundOver, C(1, 9), Move::Lay(C(1, 10))},
        {"drawing after the game", Phase::GameOver, C(1, 9), Move::Draw()},
        {"laying with no game", Phase::NoGame, C(1, 9), Move::Lay(C(1, 10))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Table t(3, 1);
        // Top 0 stands for no card and must not be put on the pile as one.
        if (c.top == 0)
            t.Pile({});
        else
            t.Pile({C(1, 8), c.top});
        // Seat 1 is to move: its ten matches the suit of C(1, 9), its king neither suit nor rank.
        t.Hand(1, {C(1, 10), C(3, kKing)});
        t.Hand(2, {C(1, 7)});
        t.Hand(3, {C(2, 6)});
        t.StockRest();
        // The flag and the one row of score history are set so that a refusal which had already
        // begun to draw or to deal would show up in the comparison.
        t.state.phase = c.phase;
        t.state.ComputerMayDraw = true;
        t.state.ScoreHistory = {{3, 4, 5, 0}};
        const GameState before = t.state;
        Events events;
        EXPECT_FALSE(Apply(t.state, c.move, t.random, events));
        EXPECT_TRUE(events.empty());
        ExpectSameGame(t.state, before);
        // The form of Apply that returns its events must refuse as well. It runs on the same
        // state, which is still the starting one only because the first call changed nothing.
        EXPECT_TRUE(Apply(t.state, c.move, t.random).empty());
        ExpectSameGame(t.state, before);
    }
}

// The up-card acts as if the dealer had laid it: it decides whose turn it is and who draws; a
// jack goes to the dealer, who then must lay on the empty pile.
TEST(Rules, DealtUpCardDecidesTheTurn) {
    // A drawer of 0 means that no seat draws. The skipped seats are what the last event, the
    // passing of the turn, carries as its count.
    struct Case {
        int players, dealer, upCard;
        int first;    // seat to move first
        int skipped;  // seats passed over on the way
        int drawer, draws;
        Phase phase;
    };
    // After a 7 or the king of hearts the next seat draws two or four and the dealer moves first.
    // A 6 sends the turn two seats on and an 8 three: from dealer 1 of four that is seat 3 with
    // one skipped and seat 4 with two. With two players, seats 1 and 3, the same 6 returns to seat
    // 1 and counts none.
    const Case cases[] = {
        {3, 1, C(kClubs, kAce), 1, 0, 0, 0, Phase::ToMove},
        {2, 1, C(kClubs, 7), 1, 0, 3, 2, Phase::ToMove},
        {3, 1, C(kClubs, 7), 1, 0, 2, 2, Phase::ToMove},
        {4, 4, C(kClubs, 7), 4, 0, 1, 2, Phase::ToMove},
        {3, 2, C(kHearts, kKing), 2, 0, 3, 4, Phase::ToMove},
        {3, 2, C(kSpades, kKing), 3, 0, 0, 0, Phase::ToMove},  // a plain king
        {2, 1, C(kClubs, 6), 1, 0, 0, 0, Phase::ToMove},
        {3, 1, C(kClubs, 6), 3, 1, 0, 0, Phase::ToMove},
        {4, 1, C(kClubs, 6), 3, 1, 0, 0, Phase::ToMove},
        {2, 1, C(kClubs, 8), 3, 0, 0, 0, Phase::ToMove},
        {3, 1, C(kClubs, 8), 1, 0, 0, 0, Phase::ToMove},
        {4, 1, C(kClubs, 8), 4, 2, 0, 0, Phase::ToMove},
        {4, 2, C(kClubs, 8), 1, 2, 0, 0, Phase::ToMove},
        {2, 3, C(kClubs, 10), 1, 0, 0, 0, Phase::ToMove},
        {3, 1, C(kSpades, kJack), 1, 0, 0, 0, Phase::MustLay},
        {2, 3, C(kHearts, kJack), 3, 0, 0, 0, Phase::MustLay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.players << " players, dealer " << c.dealer
                                          << ", up-card " << CardLabel(c.upCard));
        Table t(c.players, c.dealer);
        t.state.phase = Phase::RoundOver;
        // Low, plain cards in the hands, so that the up-card alone decides.
        std::vector<int> order;
        // The deal takes four cards a seat and then turns the up-card, so with three players
        // twelve cards must come before it. The up-card is left out here because it would
        // otherwise be in the stock twice.
        for (int card = 1; static_cast<int>(order.size()) < 4 * c.players; ++card)
            if (card != c.upCard && !IsJack(card)) order.push_back(card);
        order.push_back(c.upCard);
        // The wanted order goes in through the random source, so the deal runs its ordinary path
        // and still brings up these cards.
        t.random.positions = StockOrder(order);

        Events events;
        ASSERT_TRUE(Apply(t.state, Move::Deal(), t.random, events));
        const GameState& s = t.state;
        EXPECT_EQ(s.CurrentPlayer, c.first);
        EXPECT_EQ(s.phase, c.phase);
        EXPECT_EQ(s.OrderedSuit, 0);
        EXPECT_EQ(CheckRoundInvariants(s), "");

        // After the cards dealt: the up-card, the cards it makes a seat draw, the jack taken up,
        // the turn.
        const auto up = std::find_if(events.begin(), events.end(),
                                     [](const Event& e) { return e.kind == Kind::UpCardTurned; });
        // An ASSERT, because the lines below read through this iterator.
        ASSERT_NE(up, events.end());
        EXPECT_EQ(up->card, c.upCard);
        // The whole tail is compared, so an extra event fails too: the king of hearts gives four
        // draws and the turn, a jack gives its taking up and the turn.
        std::vector<Kind> after(static_cast<size_t>(c.draws), Kind::CardDrawn);
        if (c.phase == Phase::MustLay) after.push_back(Kind::UpJackTaken);
        after.push_back(Kind::TurnPassed);
        std::vector<Kind> kinds;
        for (auto e = up + 1; e != events.end(); ++e)
            kinds.push_back(e->kind);
        // Must stop the test on a mismatch: the next loop steps over c.draws events and would run
        // past the end of a shorter list.
        ASSERT_EQ(kinds, after);
        for (auto e = up + 1; e != up + 1 + c.draws; ++e) {
            EXPECT_EQ(e->seat, c.drawer);
            EXPECT_TRUE(e->forced);
            // Card 0 would be a draw that brought no card; here the stock still has plenty.
            EXPECT_NE(e->card, 0);
        }
        if (c.drawer != 0) {
            EXPECT_EQ(s.HandCount[c.drawer], 4 + c.draws);
        }
        EXPECT_EQ(events.back().seat, c.first);
        EXPECT_EQ(events.back().count, c.skipped);
        if (c.phase == Phase::MustLay) {
            // The turn is the last event, so the taking of the jack is the one before it. The four
            // cards dealt fill slots 0 to 3, which puts the jack in slot 4.
            const Event& taken = events[events.size() - 2];
            EXPECT_EQ(taken.seat, c.dealer);
            EXPECT_EQ(taken.slot, 4);
            EXPECT_EQ(taken.card, c.upCard);
            EXPECT_EQ(s.Hands[c.dealer][4], c.upCard);
            EXPECT_EQ(s.HandCount[c.dealer], 5);
            EXPECT_EQ(s.PileCount, 0);
            EXPECT_EQ(LegalMoves(s, c.dealer).CardCount(), 5) << "any card on the empty pile";
        }
    }
}

// Replays the events of one move on the hands it started from: they must arrive at the hands it
// left, each card taken from where an event says it lay and put where it says it goes. A laid
// card is the pile's top afterwards; the move's own card or draw comes first.
std::string EventsDisagree(const GameState& before, const Move& move, const Events& events,
                           const GameState& after) {
    // Works on a copy and returns the first disagreement as text, or an empty string when there is
    // none, so a caller compares with "" and a failure prints its reason.
    auto hands = before.Hands;
    int lastLaid = 0;
    bool first = true;
    for (const Event& e : events) {
        const std::string where = EventText(e) + ": ";
        switch (e.kind) {
            case Kind::NewGame:
            case Kind::NewRound:
                // The hands from before a deal may still hold the cards left over from the last
                // round.
                for (Hand& hand : hands)
                    hand.fill(0);
                break;
            case Kind::CardDrawn:
                // A draw without a card fills no slot, so it must leave before the shared code
                // below.
                if (e.card == 0) break;
                [[fallthrough]];
            case Kind::CardDealt:
            case Kind::UpJackTaken:
                // Without this check a second card put in the same slot would silently replace the
                // first.
                if (hands[e.seat][e.slot] != 0) return where + "the slot is taken";
                hands[e.seat][e.slot] = e.card;
                break;
            case Kind::CardLaid:
                if (hands[e.seat][e.slot] != e.card) return where + "the card is not there";
                hands[e.seat][e.slot] = 0;
                lastLaid = e.card;
                break;
            default:
                break;
        }
        // Only the first event is held to the move. Later ones are its consequences and may be
        // lays made automatically or draws forced on another seat.
        if (first && move.kind == Move::Kind::Lay &&
            (e.kind != Kind::CardLaid || e.card != move.card || e.seat != before.CurrentPlayer ||
             e.automatic))
            return where + "the move lays " + CardLabel(move.card) + " first";
        if (first && move.kind == Move::Kind::Draw &&
            (e.kind != Kind::CardDrawn || e.seat != before.CurrentPlayer || e.forced))
            return where + "the move draws first";
        first = false;
    }
    // Slot by slot, so the right cards in the wrong places also count as a disagreement.
    if (hands != after.Hands) return "the hands are not where the events left them";
    // A move that laid nothing, such as a plain draw, leaves lastLaid at 0 and says nothing about
    // the top.
    if (lastLaid != 0 && after.TopCard() != lastLaid)
        return "the pile's top is not the card laid last";
    return {};
}

// Computers play whole games through the rules' step alone, as the engine has them play: every
// invariant holds after every move, every event agrees with what the move changed, and the game
// ends with the letters it says.
TEST(Rules, ComputerGamesKeepEveryInvariantAndEveryEventAgrees) {
    int games = 0;
    for (int players = 2; players <= 4; ++players) {
        for (uint64_t seed = 1; seed <= 17; ++seed) {
            SCOPED_TRACE(::testing::Message() << players << " players, seed " << seed);
            GameState s;
            s.PlayerCount = players;
            s.PlayerKind = {0, 1, 1, 1, 1};
            // Adding the number of players gives every table its own generator: seed 1 starts from
            // 104731 with two players and from 104732 with three.
            GeneratorSource random(seed * 104729 + static_cast<uint64_t>(players));
            ChainSearch search;
            RepeatGuard guard;
            Events events;
            long moves = 0;
            // The limit turns a game that never ends into a failure of the phase check below
            // instead of a hang. Turns given up count towards it too, since continue still runs
            // the increment.
            for (; s.phase != Phase::GameOver && moves < 200000; ++moves) {
                const GameState before = s;
                // The list is reused, and the replay must see the events of this step alone.
                events.clear();
                Move move;
                const int seat = s.CurrentPlayer;
                if (s.phase == Phase::NoGame || s.phase == Phase::RoundOver) {
                    // Positions remembered from one round mean nothing in the next.
                    guard.Reset();
                    move = Move::Deal();
                } else if (s.phase == Phase::OrderSuit) {
                    move = Move::OrderSuit(ChooseSuit(s.Hands[seat], random));
                } else if (s.phase != Phase::Drawn && guard.Repeats(s, seat)) {
                    // Giving up a turn goes round Apply. It is checked as a pass, because a pass
                    // makes no demand on what the first event is.
                    GiveUpTurn(s, events);
                    guard.TurnTo(s.CurrentPlayer);
                    ASSERT_EQ(EventsDisagree(before, Move::Pass(), events, s), "");
                    continue;
                } else {
                    move = ChooseClassicMove(search, s, seat, LegalMoves(s, seat), random);
                    // The guard is told of the move while the state is still the one it was chosen
                    // in, and of the seat to move only after Apply has settled it.
                    guard.BeforeMove(s, seat, move);
                }
                ASSERT_TRUE(Apply(s, move, random, events)) << "move " << moves;
                guard.TurnTo(s.CurrentPlayer);
                ASSERT_FALSE(events.empty());
                ASSERT_EQ(CheckRoundInvariants(s), "") << "move " << moves;
                ASSERT_EQ(EventsDisagree(before, move, events, s), "") << "move " << moves;
            }
            ASSERT_EQ(s.phase, Phase::GameOver);
            const GameResult result = ResultOfGame(s);
            EXPECT_GE(result.LoserCount(), 1);
            for (int seat = 1; seat <= kSeats; ++seat)
                EXPECT_EQ(result.lost[seat], s.Letters[seat] >= kLettersToLose) << seat;
            ASSERT_EQ(events.back().kind, Kind::GameOver);
            EXPECT_EQ(events.back().lost, result.lost);
            EXPECT_EQ(events.back().seat, result.winner);
            ++games;
        }
    }
    // Three table sizes with 17 seeds each; a loop that ran short would otherwise pass in silence.
    EXPECT_EQ(games, 51);
}

// Two seats take their fourth letter in the same round: both lose, and the seat that went out
// wins.
TEST(Rules, TwoSeatsLoseInOneRound) {
    Table t(3, 1);
    t.Pile({C(1, 9)});
    t.Hand(1, {C(1, 10)});
    t.Hand(2, {C(2, 10)});
    t.Hand(3, {C(3, 10)});
    t.StockRest();
    // Seats 2 and 3 have three letters and scores so high that the ten each still holds brings the
    // fourth when seat 1 lays its only card.
    t.state.Letters = {0, 1, 3, 3, 0};
    t.state.Scores = {0, 40, 95, 92, 0};
    Events events;
    ASSERT_TRUE(Apply(t.state, Move::Lay(C(1, 10)), t.random, events));
    EXPECT_EQ(t.state.phase, Phase::GameOver);
    const GameResult result = ResultOfGame(t.state);
    EXPECT_EQ(result.lost, (std::array<bool, 5>{false, false, true, true, false}));
    EXPECT_EQ(result.LoserCount(), 2);
    EXPECT_EQ(result.winner, 1);
    ASSERT_EQ(events.back().kind, Kind::GameOver);
    EXPECT_EQ(events.back().lost, result.lost);
    EXPECT_EQ(events.back().seat, 1);
}

// The winner: the fewest letters, then the lowest score, then the seat that went out last.
TEST(Rules, ResultOfGameFindsTheWinner) {
    struct Case {
        std::array<int32_t, 5> losses, scores;
        int current;
        std::array<bool, 5> lost;
        int winner;
    };
    // The first winner has the highest score but no letters, so letters come first. In the second,
    // seats 2 and 4 tie on one letter and 30 beats 50; seat 3's score of 10 does not help, as it
    // has two letters. In the third, seats 1 and 3 tie on both, and the seat to move decides.
    const Case cases[] = {
        {{0, 0, 4, 1, 1}, {0, 70, 0, 0, 0}, 2, {false, false, true, false, false}, 1},
        {{0, 4, 1, 2, 1}, {0, 0, 50, 10, 30}, 1, {false, true, false, false, false}, 4},
        {{0, 2, 4, 2, 4}, {0, 20, 0, 20, 0}, 3, {false, false, true, false, true}, 3},
    };
    for (const Case& c : cases) {
        GameState s;
        s.PlayerCount = 4;
        s.Letters = c.losses;
        s.Scores = c.scores;
        // At the end of a game the seat to move is the one that went out, which is what settles a
        // full tie.
        s.CurrentPlayer = c.current;
        const GameResult result = ResultOfGame(s);
        EXPECT_EQ(result.lost, c.lost);
        EXPECT_EQ(result.winner, c.winner);
    }
}

}  // namespace
}  // namespace lumo
