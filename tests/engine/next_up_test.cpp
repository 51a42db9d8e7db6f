#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <tuple>

#include "table_fixture.h"

namespace lumo {
namespace {

using testing::C;
using testing::Table;
using Kind = Event::Kind;
using Up = NextUp::Kind;

// What a search could change of a table: its cards, whose turn, and where the round stands.
auto TableOf(const GameState& s) {
    return std::make_tuple(s.Hands, s.HandCount, s.Pile, s.PileCount, s.Stock, s.StockPos,
                           s.CurrentPlayer, s.phase, s.OrderedSuit, s.ComputerMayDraw);
}

// Seat 1 holds a jack and two hearts, the nine of spades on the pile; seat 2 one card.
void LayJackTable(Table& t) {
    t.Pile({C(1, 9)});
    t.Hand(1, {C(3, kJack), C(4, 6), C(4, 7), C(2, 8)});
    t.Hand(2, {C(2, 6)});
    t.StockRest();
}

// Whom the table waits for, after the setup and the engine's own moves (none of which it makes
// by itself).
TEST(NextUp, SaysWhomTheTableWaitsFor) {
    struct Case {
        const char* name;
        std::function<void(Table&)> setUp;
        NextUp expected;
    };
    const Case cases[] = {
        {"a person to move", [](Table& t) { LayJackTable(t); }, {Up::Person, 1}},
        {"a computer to move",
         [](Table& t) {
             LayJackTable(t);
             t.Computers({1});
         },
         {Up::Computer, 1}},
        {"a person's jack waits for its suit",
         [](Table& t) {
             LayJackTable(t);
             ASSERT_TRUE(t.engine.Play(Move::Lay(C(3, kJack))));
             EXPECT_EQ(t.state.phase, Phase::OrderSuit);
         },
         {Up::Person, 1}},
        {"a computer's jack waits for the computer's suit",
         [](Table& t) {
             LayJackTable(t);
             t.Computers({1});
             ASSERT_TRUE(t.engine.Play(Move::Lay(C(3, kJack))));
         },
         {Up::Computer, 1}},
        {"a draw in vain passes by the options",
         [](Table& t) {
             t.Pile({C(1, 9)});
             t.Hand(1, {C(2, 6)});
             t.Stock({C(3, 7)});
             t.StockRest();
             t.engine.SetOptions({true, false, false});
             ASSERT_TRUE(t.engine.Play(Move::Draw()));
         },
         {Up::AutoPass, 1}},
        {"a draw in vain waits for «Пас» without the option",
         [](Table& t) {
             t.Pile({C(1, 9)});
             t.Hand(1, {C(2, 6)});
             t.Stock({C(3, 7)});
             t.StockRest();
             t.engine.SetOptions({false, true, true});
             ASSERT_TRUE(t.engine.Play(Move::Draw()));
         },
         {Up::Person, 1}},
        {"a scored round at a person's table waits for the deal",
         [](Table& t) {
             t.Pile({C(1, 9)});
             t.Hand(1, {C(1, 10)});
             t.Hand(2, {C(2, 6)});
             t.StockRest();
             t.Computers({2, 3});
             ASSERT_TRUE(t.engine.Play(Move::Lay(C(1, 10))));
             EXPECT_EQ(t.state.phase, Phase::RoundOver);
         },
         {Up::Deal, 0}},
        {"a table of computers deals by itself",
         [](Table& t) {
             t.Pile({C(1, 9)});
             t.Hand(1, {C(1, 10)});
             t.Hand(2, {C(2, 6)});
             t.StockRest();
             t.Computers({1, 2, 3});
             ASSERT_TRUE(t.engine.Play(Move::Lay(C(1, 10))));
         },
         {Up::AutoDeal, 0}},
        {"... but not without the option",
         [](Table& t) {
             t.Pile({C(1, 9)});
             t.Hand(1, {C(1, 10)});
             t.Hand(2, {C(2, 6)});
             t.StockRest();
             t.Computers({1, 2, 3});
             t.engine.SetOptions({true, false, true});
             ASSERT_TRUE(t.engine.Play(Move::Lay(C(1, 10))));
         },
         {Up::Deal, 0}},
        {"no game", [](Table& t) { t.engine.ResetTable(); }, {Up::Nobody, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Table t(3, 1);
        c.setUp(t);
        EXPECT_EQ(t.engine.Next(), c.expected);
    }
}

// The suit after a person's jack is the person's next move, refused before the jack and with
// anything but a suit; nothing else is played meanwhile.
TEST(NextUp, ThePersonsSuitIsAMoveOfItsOwn) {
    Table t(3, 1);
    LayJackTable(t);
    EXPECT_FALSE(t.engine.Play(Move::OrderSuit(kClubs))) << "no jack laid";
    ASSERT_TRUE(t.engine.Play(Move::Lay(C(3, kJack))));
    EXPECT_EQ(t.view.Kinds(), std::vector<Kind>{Kind::CardLaid});
    EXPECT_EQ(t.engine.SuitSuggestion(), kHearts);
    EXPECT_FALSE(t.engine.Play(Move::Draw()));
    EXPECT_FALSE(t.engine.Play(Move::Lay(C(4, 6))));
    EXPECT_FALSE(t.engine.Play(Move::OrderSuit(0)));
    EXPECT_FALSE(t.engine.Play(Move::OrderSuit(5)));
    ASSERT_TRUE(t.engine.Play(Move::OrderSuit(kClubs)));
    EXPECT_EQ(t.view.Kinds(),
              (std::vector<Kind>{Kind::CardLaid, Kind::SuitOrdered, Kind::TurnPassed}));
    EXPECT_EQ(t.state.OrderedSuit, kClubs);
    EXPECT_EQ(t.engine.Next(), (NextUp{Up::Person, 2}));
}

// A computer's jack: its suit comes from its decision, as any of its moves does.
TEST(NextUp, TheComputersSuitIsItsDecision) {
    Table t(3, 1);
    LayJackTable(t);
    t.Computers({1});
    ASSERT_TRUE(t.engine.Play(Move::Lay(C(3, kJack))));
    const Move suit = t.engine.Decide().Run();
    EXPECT_EQ(suit, Move::OrderSuit(kHearts));  // its longest suit, the jack not counted
    ASSERT_TRUE(t.engine.Play(suit));
    EXPECT_EQ(t.state.OrderedSuit, kHearts);
}

// Every listener hears every event, in order, until it leaves.
TEST(NextUp, EveryListenerHearsTheEvents) {
    Table t(3, 1);
    LayJackTable(t);
    testing::RecordingView second;
    t.engine.Subscribe(second);
    ASSERT_TRUE(t.engine.Play(Move::Lay(C(3, kJack))));
    t.engine.Unsubscribe(second);
    ASSERT_TRUE(t.engine.Play(Move::OrderSuit(kClubs)));
    EXPECT_EQ(second.events, std::vector<Event>{t.view.events.front()});
    EXPECT_EQ(t.view.Count(Kind::SuitOrdered), 1);
}

// A look-ahead handed out runs on another thread on its own copy: the table is not touched, and
// the move is the one it would make here.
TEST(NextUp, ALookAheadRunsApartFromTheTable) {
    for (ComputerLevel level : {ComputerLevel::Strong, ComputerLevel::Expert}) {
        Table t(3, 1);
        LayJackTable(t);
        t.Computers({1});
        SeatLevels levels = kClassicSeats;
        levels[1] = level;
        t.engine.SetSeatLevels(levels);
        t.engine.SetStrongSearchSize({.playouts = 24, .minDeals = 4, .maxDeals = 8});
        t.engine.SetExpertSearchSize({.playouts = 24, .minDeals = 4, .maxDeals = 8});
        const ComputerDecision decision = t.engine.Decide();
        ASSERT_TRUE(decision.Searches());
        const auto before = TableOf(t.state);
        Move there;
        std::thread worker([&] { there = decision.Run(); });
        worker.join();
        EXPECT_TRUE(TableOf(t.state) == before);
        EXPECT_EQ(decision.Run(), there);
        EXPECT_TRUE(t.engine.Play(there));
    }
}

}  // namespace
}  // namespace lumo
