#include "ai/suit_choice.h"

#include <gtest/gtest.h>

#include "../recording_view.h"
#include "model/cards.h"

namespace lumo {
namespace {

TEST(ChooseSuit, MostFrequentSuitJacksNotCounted) {
    struct Case {
        std::vector<int> cards;
        std::vector<int> coins;
        int suit;
    };
    const Case cases[] = {
        // Two hearts, a club and a jack of clubs: hearts.
        {{CardId(4, 6), CardId(4, 9), CardId(2, 10), CardId(2, kJack), CardId(2, 7)}, {0}, 2},
        {{CardId(4, 6), CardId(4, 9), CardId(2, 10), CardId(2, kJack)}, {0}, 4},
        // A single counted suit always wins, whatever the coins.
        {{CardId(3, 8), CardId(1, kJack)}, {1}, 3},
        // Spades 2, diamonds 2, hearts 1: diamonds replaces spades on its coin.
        {{CardId(1, 6), CardId(1, 7), CardId(3, 6), CardId(3, 7), CardId(4, 6)}, {0, 0, 0}, 1},
        {{CardId(1, 6), CardId(1, 7), CardId(3, 6), CardId(3, 7), CardId(4, 6)}, {1}, 3},
    };
    for (const Case& c : cases) {
        Hand hand{};
        std::copy(c.cards.begin(), c.cards.end(), hand.begin());
        testing::ScriptedSource coins;
        coins.coins = c.coins;
        EXPECT_EQ(ChooseSuit(hand, coins), c.suit);
    }
}

}  // namespace
}  // namespace lumo
