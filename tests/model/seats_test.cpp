/*
 * Checks the numbering of seats against written-out tables: SeatInPlay turns a place counted from
 * 0 into a seat, and SeatAfter steps round those seats.
 */
#include <gtest/gtest.h>

#include "model/game_state.h"

namespace lumo {
namespace {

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
        SCOPED_TRACE(::testing::Message() << c.players << " players, seat " << c.current);
        // Steps may outnumber the players and go round again: from seat 1 of two they give 3, 1,
        // 3.
        EXPECT_EQ(SeatAfter(c.players, c.current, 0), c.current);
        EXPECT_EQ(SeatAfter(c.players, c.current, 1), c.k1);
        EXPECT_EQ(SeatAfter(c.players, c.current, 2), c.k2);
        EXPECT_EQ(SeatAfter(c.players, c.current, 3), c.k3);
    }
}

TEST(Seats, SeatsInPlay) {
    // Two players sit at seats 1 and 3, so place 1 is seat 3.
    EXPECT_EQ(SeatInPlay(2, 0), 1);
    EXPECT_EQ(SeatInPlay(2, 1), 3);
    EXPECT_EQ(SeatInPlay(3, 1), 2);
    EXPECT_EQ(SeatInPlay(4, 3), 4);
}

}  // namespace
}  // namespace lumo
