#include <gtest/gtest.h>

#include "engine/engine.h"
#include "played_games.h"
#include "recording_view.h"
#include "storage/saved_game.h"
#include "table_fixture.h"

namespace lumo {
namespace {

using testing::RecordingView;
using testing::Table;

using testing::C;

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
        state.PeekMode = true;
        EXPECT_EQ(DecodeSavedGame(bytes, state, options), "");
        engine.RestoreTable();
    }
};

// At every decision of a human seat and between rounds, the restored table shows what the played
// one showed: the same pictures, buttons, tags and turn.
TEST(RestoreTable, RestoredTableShowsWhatThePlayedOneShowed) {
    for (int players = 2; players <= 4; ++players) {
        GameState s;
        s.PlayerCount = players;
        s.PlayerKind = {0, 0, 1, 1, 1};
        s.CardsClosed = {0, 0, 1, 1, 0};
        s.AnimDelay = 0;
        s.BackDesign = players;
        RecordingView view;
        view.options.autoDeal = false;
        GeneratorSource random(100 + static_cast<uint64_t>(players));
        Engine engine(s, view, random);
        int compared = 0;
        testing::PlayToTheEnd(
            engine, s, [&] { return view.passVisible && view.passEnabled; },
            [&] {
                if (s.PlayerKind[s.CurrentPlayer] != 0 && !s.RoundOver) return;
                Restored r(s);
                ASSERT_EQ(r.view.shown, view.shown) << players << " players, moment " << compared;
                ASSERT_EQ(r.view.passVisible, view.passVisible) << compared;
                ASSERT_EQ(r.view.passEnabled, view.passEnabled) << compared;
                ASSERT_EQ(r.view.dealVisible, view.dealVisible) << compared;
                ASSERT_EQ(r.state.SlotTag, s.SlotTag);
                ASSERT_EQ(r.state.StockArmed, s.StockArmed);
                ASSERT_EQ(r.state.PileVacant, s.PileVacant);
                ASSERT_EQ(r.view.scoreRows, view.scoreRows);
                ASSERT_EQ(r.view.scoreBlank, view.scoreBlank);
                ++compared;
            });
        EXPECT_GT(compared, 50);
    }
}

TEST(RestoreTable, BetweenRoundsEveryHandIsFaceUpAndDealIsOffered) {
    Table t(2, 1);
    t.state.CardsClosed = {0, 1, 0, 1, 0};
    t.Pile({C(1, 6), C(1, 9)});
    t.Hand(3, {C(2, 6), C(3, kQueen)});
    t.StockRest();
    t.state.RoundOver = true;
    t.state.ScoreHistory = {{10, 20, 0, 0}};
    Restored r(t.state);
    EXPECT_EQ(r.view.shown[HandImage(3, 2)], "CARD33");
    EXPECT_EQ(r.view.shown[kStockImage], "BROBOT2");
    EXPECT_FALSE(r.view.passVisible);
    EXPECT_TRUE(r.view.dealVisible);
    EXPECT_TRUE(r.view.dealFocused);
    EXPECT_EQ(r.view.menu, MenuSet::InGame);
    EXPECT_FALSE(r.state.GameOver);
    EXPECT_TRUE(r.state.PeekMode);  // not stored, not touched
    EXPECT_EQ(r.view.names[1], "seat1");
    EXPECT_EQ(r.view.names[3], "seat3");
    EXPECT_EQ(r.view.names.count(2) ? r.view.names[2] : "", "");
    EXPECT_EQ(r.view.scoreColumns, 2);
    EXPECT_EQ(r.view.scoreRows, 2);
    EXPECT_FALSE(r.view.scoreBlank);
}

TEST(RestoreTable, ClosedHandsShowTheStoredBackInARoundInProgress) {
    Table t(3, 1);
    t.state.CardsClosed = {0, 0, 1, 0, 0};
    t.state.BackDesign = 2;
    t.Pile({C(1, 9)});
    t.Hand(1, {C(2, 6)});
    t.Hand(2, {C(3, 6), C(3, 7)});
    t.StockRest();
    Restored r(t.state);
    EXPECT_EQ(r.view.shown[HandImage(2, 1)], "BFISH");
    EXPECT_EQ(r.view.shown[HandImage(1, 1)], "CARD26");
    EXPECT_EQ(r.view.shown[kPileImage], "CARD19");
    EXPECT_EQ(r.view.shown[MoveImage(1)], "YOURMOVE");
    EXPECT_FALSE(r.view.dealVisible);
    EXPECT_EQ(r.view.scoreRows, 2);
    EXPECT_TRUE(r.view.scoreBlank);
}

// The dealer took the up-card jack: as right after that deal, the stock is not offered and "Пас"
// is shown but not allowed; any card may be laid.
TEST(RestoreTable, VacantPileComesBackAsTheDealLeftIt) {
    for (bool mayDraw : {false, true}) {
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
        RecordingView& view = r.view;
        Engine& engine = r.engine;
        EXPECT_EQ(s.PileVacant, kPileVacant);
        EXPECT_EQ(s.StockArmed, kStockDisarmed);
        EXPECT_TRUE(view.passVisible);
        EXPECT_FALSE(view.passEnabled);
        const int held = s.HandCount[2];
        engine.StockClicked();
        EXPECT_EQ(s.HandCount[2], held) << "the stock must not be offered";
        engine.HandCardClicked(HandImage(2, 2));  // the six of hearts on the vacant pile
        EXPECT_EQ(s.TopCard(), C(4, 6));
        EXPECT_EQ(CheckRoundInvariants(s), "");
    }
}

// A human seat that has drawn comes back unable to draw again and free to pass; one that has not
// comes back able to draw once, and no pass.
TEST(RestoreTable, HumanToMoveKeepsWhetherItHasDrawn) {
    for (bool drawn : {false, true}) {
        Table t(3, 1);
        t.Pile({C(1, 9)});
        t.Hand(1, {C(2, 6)});
        t.Stock({C(3, 7), C(3, 8)});
        t.StockRest();
        t.view.options.autoMove = false;
        t.state.MayDraw = !drawn;  // what a computer turn left behind must not matter
        if (drawn) t.engine.StockClicked();
        ASSERT_EQ(t.Holding(1), drawn ? 2 : 1);
        Restored r(t.state);
        EXPECT_EQ(r.state.IsStockArmed(), !drawn);
        EXPECT_EQ(r.view.passVisible && r.view.passEnabled, drawn);
        r.view.options.autoMove = false;
        r.engine.StockClicked();
        EXPECT_EQ(r.state.HandCount[1], 2) << (drawn ? "drew twice" : "could not draw");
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
        EXPECT_EQ(r.state.IsStockArmed(), byte == 1);
        EXPECT_EQ(r.view.passVisible, byte == 0);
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
    r.engine.RunComputerSeats();
    EXPECT_EQ(r.state.HandCount[2], 0);
}

TEST(RestoreTable, OrderedSuitAndLongHistoryComeBack) {
    Table t(4, 3);
    t.Pile({C(1, 9), C(2, kJack)});
    t.state.OrderedSuit = 3;
    t.Hand(3, {C(3, 6)});
    t.StockRest();
    t.state.ScoreHistory.assign(25, ScoreRow{1, 2, 3, 4});
    Restored r(t.state);
    EXPECT_EQ(r.view.shown[kSuitImage], "ASK3");
    EXPECT_EQ(r.state.OrderedSuit, 3);
    EXPECT_EQ(r.view.scoreColumns, 4);
    EXPECT_EQ(r.view.scoreRows, 26);
    EXPECT_EQ(r.view.colour, ScoreColour::Window);
}

}  // namespace
}  // namespace lumo
