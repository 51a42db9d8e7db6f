#include <gtest/gtest.h>

#include "table_fixture.h"

namespace lumo {
namespace {

using testing::Table;

TEST(Seats, SeatAfterFollowsThePlayOrder) {
    struct Case {
        int players, current, k1, k2, k3;
    };
    // Going round the table: k seats on from the seat to move.
    const Case cases[] = {
        {2, 1, 3, 1, 3}, {2, 3, 1, 3, 1}, {3, 1, 2, 3, 1}, {3, 2, 3, 1, 2}, {3, 3, 1, 2, 3},
        {4, 1, 2, 3, 4}, {4, 2, 3, 4, 1}, {4, 3, 4, 1, 2}, {4, 4, 1, 2, 3},
    };
    for (const Case& c : cases) {
        Table t(c.players, c.current);
        SCOPED_TRACE(::testing::Message() << c.players << " players, seat " << c.current);
        EXPECT_EQ(t.engine.SeatAfter(0), c.current);
        EXPECT_EQ(t.engine.SeatAfter(1), c.k1);
        EXPECT_EQ(t.engine.SeatAfter(2), c.k2);
        EXPECT_EQ(t.engine.SeatAfter(3), c.k3);
    }
}

TEST(Seats, SeatsInPlay) {
    EXPECT_EQ(SeatInPlay(2, 0), 1);
    EXPECT_EQ(SeatInPlay(2, 1), 3);
    EXPECT_EQ(SeatInPlay(3, 1), 2);
    EXPECT_EQ(SeatInPlay(4, 3), 4);
}

TEST(Seats, TheTurnMarkerFollowsTheSeatToMove) {
    Table t(2, 3);
    t.engine.SetCurrentPlayer(0);
    EXPECT_EQ(t.state.CurrentPlayer, 1);
    EXPECT_EQ(t.view.shown[MoveImage(1)], "YOURMOVE");
    for (int seat : {2, 3, 4})
        EXPECT_FALSE(t.view.shown.count(MoveImage(seat)));
}

TEST(Seats, HumanToMoveLeavesTheComputersAlone) {
    Table t(3, 1);
    t.state.MayDraw = false;
    t.engine.RunComputerSeats();
    EXPECT_FALSE(t.state.MayDraw);
    EXPECT_EQ(t.state.CurrentPlayer, 1);
}

}  // namespace
}  // namespace lumo
