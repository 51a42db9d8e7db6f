/*
 * Checks that suit, value and id of a card agree in both directions, and that numbers outside 1 to
 * 36 give 0 for both. Each suit takes nine ids in a row: 25 is the seventh of suit 3's block, 19
 * to 27, and has value 3.
 */
#include <gtest/gtest.h>

#include "model/cards.h"

namespace lumo {
namespace {

TEST(Cards, CatalogueFollowsTheIdBlocks) {
    struct Case {
        int id, suit, value;
    };
    const Case cases[] = {
        {1, 1, 6},   {5, 1, 10}, {6, 1, 2},  {9, 1, 11}, {14, 2, 10},
        {23, 3, 10}, {25, 3, 3}, {33, 4, 2}, {35, 4, 4}, {36, 4, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(CardSuit(c.id), c.suit);
        EXPECT_EQ(CardValue(c.id), c.value);
        EXPECT_EQ(CardId(c.suit, c.value), c.id);
    }
}

TEST(Cards, AnythingButACardHasNoSuitOrValue) {
    for (int id : {0, -1, 37, 100}) {
        EXPECT_EQ(CardSuit(id), 0) << id;
        EXPECT_EQ(CardValue(id), 0) << id;
    }
}

}  // namespace
}  // namespace lumo
