#include <gtest/gtest.h>

#include "engine/engine.h"
#include "played_games.h"
#include "recording_view.h"
#include "storage/saved_game.h"
#include "table_fixture.h"

namespace lumo {
namespace {

using testing::C;
using testing::RecordingView;
using testing::Table;
using Kind = Event::Kind;

// Saves the table, reads it into a fresh state and restores it on a fresh view.
struct Restored {
    GameState state;
    RecordingView view;
    testing::ScriptedSource random;
    Engine engine{state, view, random};
    Options options;

    explicit Restored(const GameState& from, Options saved = {})
        : Restored(EncodeSavedGame(from, saved)) {}
    explicit Restored(const std::vector<uint8_t>& bytes) {
        view.options.autoDeal = false;
        EXPECT_EQ(DecodeSavedGame(bytes, state, options), "");
        engine.RestoreTable();
    }
};

void ExpectSameMoves(const MoveList& a, const MoveList& b) {
    EXPECT_EQ(a.cardSlots, b.cardSlots);
    EXPECT_EQ(a.draw, b.draw);
    EXPECT_EQ(a.pass, b.pass);
}

// At every decision of a human seat and between rounds, the restored game stands where the
// played one stood: the same turn, the same moves open, and only the restore shown.
TEST(RestoreTable, RestoredGameTakesUpWhereThePlayedOneStood) {
    for (int players = 2; players <= 4; ++players) {
        GameState s;
        s.PlayerCount = players;
        s.PlayerKind = {0, 0, 1, 1, 1};
        s.CardsClosed = {0, 0, 1, 1, 0};
        s.MovePause = 0;
        s.BackDesign = players;
        RecordingView view;
        GeneratorSource random(100 + static_cast<uint64_t>(players));
        Engine engine(s, view, random);
        engine.SetOptions({true, false, true});
        int compared = 0;
        testing::PlayToTheEnd(engine, s, [&] {
            if (s.IsComputer(s.CurrentPlayer) && s.RoundRunning()) return;
            Restored r(s);
            SCOPED_TRACE(::testing::Message() << players << " players, moment " << compared);
            ASSERT_EQ(r.state.phase, s.phase);
            ASSERT_EQ(r.state.CurrentPlayer, s.CurrentPlayer);
            ExpectSameMoves(LegalMoves(r.state, s.CurrentPlayer), LegalMoves(s, s.CurrentPlayer));
            ASSERT_EQ(r.view.Kinds(), std::vector<Kind>{Kind::TableRestored});
            ASSERT_TRUE(r.view.suggestions.empty());
            ++compared;
        });
        EXPECT_GT(compared, 50);
    }
}

TEST(RestoreTable, BetweenRoundsOnlyTheDealIsOpen) {
    Table t(2, 1);
    t.state.CardsClosed = {0, 1, 0, 1, 0};
    t.Pile({C(1, 6), C(1, 9)});
    t.Hand(3, {C(2, 6), C(3, kQueen)});
    t.StockRest();
    t.state.phase = Phase::RoundOver;
    t.state.ScoreHistory = {{10, 20, 0, 0}};
    Restored r(t.state);
    EXPECT_EQ(r.state.phase, Phase::RoundOver);
    EXPECT_EQ(r.state.ScoreHistory.size(), 1u);
    EXPECT_FALSE(PlayAtTable(r.engine, r.view, Move::Draw()));
    EXPECT_FALSE(PlayAtTable(r.engine, r.view, Move::Lay(C(2, 6))));
    EXPECT_EQ(r.view.Kinds(), std::vector<Kind>{Kind::TableRestored});
    EXPECT_TRUE(PlayAtTable(r.engine, r.view, Move::Deal()));
    EXPECT_EQ(r.state.ScoreHistory.size(), 1u) << "the game goes on";
    EXPECT_TRUE(r.state.RoundRunning());
}

// The dealer took the up-card jack: as right after that deal, the stock is not offered and there
// is no pass; any card may be laid.
TEST(RestoreTable, EmptyPileComesBackAsTheDealLeftIt) {
    for (bool mayDraw : {false, true}) {
        SCOPED_TRACE(mayDraw);
        Table t(3, 2);
        t.Pile({});
        t.Hand(2, {C(1, kJack), C(4, 6)});
        t.Hand(1, {C(2, 6)});
        t.StockRest();
        // A file written elsewhere may hold either byte; the table is the same.
        auto bytes = EncodeSavedGame(t.state, {});
        bytes[724] = mayDraw ? 1 : 0;
        Restored r(bytes);
        GameState& s = r.state;
        EXPECT_EQ(s.phase, Phase::MustLay);
        const int held = s.HandCount[2];
        EXPECT_FALSE(PlayAtTable(r.engine, r.view, Move::Draw()))
            << "the stock must not be offered";
        EXPECT_FALSE(PlayAtTable(r.engine, r.view, Move::Pass()));
        EXPECT_EQ(s.HandCount[2], held);
        EXPECT_TRUE(PlayAtTable(r.engine, r.view,
                                Move::Lay(C(4, 6))));  // the six of hearts on the empty pile
        EXPECT_EQ(s.TopCard(), C(4, 6));
        ASSERT_EQ(r.view.Count(Kind::CardLaid), 1);
        EXPECT_TRUE(r.view.Of(Kind::CardLaid)[0].onEmptyPile);
        EXPECT_EQ(CheckRoundInvariants(s), "");
    }
}

// A human seat that has drawn comes back unable to draw again and free to pass; one that has not
// comes back able to draw once, and no pass.
TEST(RestoreTable, HumanToMoveKeepsWhetherItHasDrawn) {
    for (bool drawn : {false, true}) {
        SCOPED_TRACE(drawn);
        Table t(3, 1);
        t.Pile({C(1, 9)});
        t.Hand(1, {C(2, 6)});
        t.Stock({C(3, 7), C(3, 8)});
        t.StockRest();
        t.view.options.autoMove = false;
        t.state.ComputerMayDraw = !drawn;  // what a computer turn left behind must not matter
        if (drawn) t.Play(Move::Draw());
        ASSERT_EQ(t.Holding(1), drawn ? 2 : 1);
        Restored r(t.state);
        EXPECT_EQ(r.state.phase, drawn ? Phase::Drawn : Phase::ToMove);
        r.view.options.autoMove = false;
        EXPECT_EQ(PlayAtTable(r.engine, r.view, Move::Pass()), drawn);
        if (drawn) continue;
        EXPECT_TRUE(PlayAtTable(r.engine, r.view, Move::Draw()));
        EXPECT_FALSE(PlayAtTable(r.engine, r.view, Move::Draw()));
        EXPECT_EQ(r.state.HandCount[1], 2);
    }
}

// A file written elsewhere stores the computer's flag even for a human to move; it still loads,
// by the flag.
TEST(RestoreTable, ForeignMayDrawByteIsTakenAsItIs) {
    for (int byte : {0, 1}) {
        Table t(3, 1);
        t.Pile({C(1, 9)});
        t.Hand(1, {C(2, 6)});
        t.StockRest();
        auto bytes = EncodeSavedGame(t.state, {});
        bytes[724] = static_cast<uint8_t>(byte);
        Restored r(bytes);
        EXPECT_EQ(r.state.phase, byte == 1 ? Phase::ToMove : Phase::Drawn);
    }
}

TEST(RestoreTable, StartsNoTurnByItself) {
    Table t(3, 2);
    t.Computers({2, 3});
    t.Pile({C(1, 9)});
    t.Hand(2, {C(1, 6)});
    t.Hand(1, {C(2, 6)});
    t.StockRest();
    Restored r(t.state);
    EXPECT_EQ(r.state.HandCount[2], 1);
    EXPECT_EQ(r.state.CurrentPlayer, 2);
    EXPECT_EQ(r.view.Kinds(), std::vector<Kind>{Kind::TableRestored});
    RunOn(r.engine, r.view);
    EXPECT_EQ(r.state.HandCount[2], 0);
}

TEST(RestoreTable, OrderedSuitAndLongHistoryComeBack) {
    Table t(4, 3);
    t.Pile({C(1, 9), C(2, kJack)});
    t.state.OrderedSuit = 3;
    t.Hand(3, {C(3, 6), C(2, 10)});
    t.StockRest();
    t.state.ScoreHistory.assign(25, ScoreRow{1, 2, 3, 4});
    Restored r(t.state);
    EXPECT_EQ(r.state.OrderedSuit, 3);
    EXPECT_EQ(r.state.ScoreHistory.size(), 25u);
    EXPECT_FALSE(PlayAtTable(r.engine, r.view, Move::Lay(C(2, 10)))) << "clubs are not ordered";
    EXPECT_TRUE(PlayAtTable(r.engine, r.view, Move::Lay(C(3, 6))));
    ASSERT_EQ(r.view.Count(Kind::CardLaid), 1);
    EXPECT_TRUE(r.view.Of(Kind::CardLaid)[0].answersOrder);
    EXPECT_EQ(r.state.OrderedSuit, 0);
}

}  // namespace
}  // namespace lumo
