/*
 * Checks that running the computers while a person is to move changes neither turn, phase nor draw
 * mark, and logs nothing in the view.
 */
#include <gtest/gtest.h>

#include "table_fixture.h"

namespace lumo {
namespace {

using testing::Table;

TEST(Seats, HumanToMoveLeavesTheComputersAlone) {
    Table t(3, 1);
    t.Computers({2, 3});
    t.state.ComputerMayDraw = false;
    t.RunComputers();
    EXPECT_FALSE(t.state.ComputerMayDraw);
    EXPECT_EQ(t.state.CurrentPlayer, 1);
    EXPECT_EQ(t.state.phase, Phase::ToMove);
    EXPECT_TRUE(t.view.log.empty());
}

}  // namespace
}  // namespace lumo
