#include "ai/chain_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "ai/chain_oracle.h"
#include "card_short.h"
#include "model/cards.h"
#include "model/legality.h"

namespace lumo {
namespace {

using testing::ChainOracle;

using testing::C;

Hand MakeHand(std::initializer_list<int> cards) {
    Hand hand{};
    std::copy(cards.begin(), cards.end(), hand.begin());
    return hand;
}

int Ours(const Hand& hand, int top, int suit, int players, int coin) {
    ChainSearch search;
    FixedCoinSource coins(coin, 1);
    return search.FindBestChain(hand, top, suit, players, coins).First();
}

TEST(ChainSearch, LaysTheFirstCardOfTheHeaviestChain) {
    // Four players, ten of clubs on the pile: [A♣ 9♣] 13, [A♣] 11, [9♣] 2.
    const Hand hand = MakeHand({C(2, kAce), C(2, 9), C(4, kQueen), C(3, 7)});
    ChainOracle oracle(4, [] { return 0; });
    oracle.FindBestChain(hand, C(2, 10), 0);
    EXPECT_EQ(oracle.Chains(),
              (std::vector<std::vector<int>>{{C(2, kAce), C(2, 9)}, {C(2, kAce)}, {C(2, 9)}}));
    EXPECT_EQ(oracle.Weights(), (std::vector<int>{13, 11, 2}));

    ChainSearch search;
    FixedCoinSource coins(0, 1);
    const Chain chain = search.FindBestChain(hand, C(2, 10), 0, 4, coins);
    EXPECT_EQ(chain.weight, 13);
    ASSERT_EQ(chain.length, 2);
    EXPECT_EQ(chain.cards[0], C(2, kAce));
    EXPECT_EQ(chain.cards[1], C(2, 9));
}

TEST(ChainSearch, ChainsAreRecordedAfterTheChainsThatExtendThem) {
    // Slots 1..3 all fit the pile; only slot 1 obliges, and only slot 3 follows it.
    const Hand hand = MakeHand({C(1, kAce), C(2, 10), C(1, 9)});
    ChainOracle oracle(4, [] { return 0; });
    oracle.FindBestChain(hand, C(1, 10), kSpades * 0);
    ASSERT_EQ(oracle.Chains().size(), 4u);
    EXPECT_EQ(oracle.Chains()[0], (std::vector<int>{C(1, kAce), C(1, 9)}));
    EXPECT_EQ(oracle.Chains()[1], (std::vector<int>{C(1, kAce)}));
    EXPECT_EQ(oracle.Chains()[2], (std::vector<int>{C(2, 10)}));
    EXPECT_EQ(oracle.Chains()[3], (std::vector<int>{C(1, 9)}));
}

TEST(ChainSearch, ChainLeavingOnlyJacksIsWorthAThousandAndListsThem) {
    const Hand hand = MakeHand({C(1, kJack), C(3, 10), C(2, kJack)});
    ChainSearch search;
    FixedCoinSource coins(1, 1);
    const Chain chain = search.FindBestChain(hand, C(4, 10), 0, 3, coins);
    EXPECT_EQ(chain.weight, kChainWorth);
    ASSERT_EQ(chain.length, 3);
    EXPECT_EQ(chain.cards[0], C(3, 10));
    EXPECT_EQ(chain.cards[1], C(1, kJack));
    EXPECT_EQ(chain.cards[2], C(2, kJack));
}

TEST(ChainSearch, CardsThatObligeNeverEarnTheThousand) {
    struct Case {
        int players, card;
        int weight;
    };
    const Case cases[] = {
        {3, C(1, 8), 8},     // an eight obliges with three players
        {4, C(1, 8), 1000},  // with four it skips, and may end the chain
        {2, C(1, 6), 6},     // a six obliges with two players
        {3, C(1, 6), 1000}, {2, C(4, kKing), 12}, {2, C(1, kKing), 1000},
    };
    for (const Case& c : cases) {
        ChainSearch search;
        FixedCoinSource coins(0, 1);
        const int top = CardId(CardSuit(c.card), 10);
        const Chain chain = search.FindBestChain(MakeHand({c.card}), top, 0, c.players, coins);
        EXPECT_EQ(chain.weight, c.weight) << CardLabel(c.card) << " with " << c.players;
    }
}

TEST(ChainSearch, OrderedSuitHoldsForTheWholeChain) {
    // Spades ordered: the seven of spades may not be followed by the seven of clubs.
    const Hand hand = MakeHand({C(1, 7), C(2, 7), C(3, 9)});
    ChainSearch search;
    FixedCoinSource coins(0, 1);
    const Chain chain = search.FindBestChain(hand, C(4, kJack), kSpades, 4, coins);
    EXPECT_EQ(chain.length, 1);
    EXPECT_EQ(chain.weight, 7);
}

TEST(ChainSearch, TiesGoToTheLaterCardWhenTheCoinShowsOne) {
    const Hand hand = MakeHand({C(4, 10), C(2, 10)});
    EXPECT_EQ(Ours(hand, C(1, 10), 0, 4, 0), C(4, 10));
    EXPECT_EQ(Ours(hand, C(1, 10), 0, 4, 1), C(2, 10));
}

// Random hands of every size, every kind of pile: the search picks the card the literal
// procedure picks, with a coin that always shows 0 and with one that always shows 1.
TEST(ChainSearch, AgreesWithTheRecordedChainsProcedure) {
    std::mt19937 gen(20261215);
    std::vector<int> deck(kCardCount);
    for (int i = 0; i < kCardCount; ++i)
        deck[i] = i + 1;
    ChainSearch search;
    int compared = 0;
    for (int round = 0; round < 4000; ++round) {
        std::shuffle(deck.begin(), deck.end(), gen);
        const int size = 1 + static_cast<int>(gen() % 16);
        Hand hand{};
        for (int i = 0; i < size; ++i)
            hand[gen() % 16 == 0 ? 15 - i : i] = deck[i];
        const int players = 2 + static_cast<int>(gen() % 3);
        const int kind = static_cast<int>(gen() % 6);
        const int top = kind == 0 ? kAnyTop : deck[size];
        const int ordered = kind == 1 ? 1 + static_cast<int>(gen() % 4) : 0;
        if (std::none_of(hand.begin(), hand.end(),
                         [&](int c) { return c != 0 && CanCover(c, top, ordered); }))
            continue;
        for (int face : {0, 1}) {
            ChainOracle oracle(players, [face] { return face; });
            const std::vector<int> expected = oracle.FindBestChain(hand, top, ordered);
            FixedCoinSource coins(face, 1);
            const Chain chain = search.FindBestChain(hand, top, ordered, players, coins);
            ASSERT_FALSE(expected.empty());
            ASSERT_EQ(chain.First(), expected.front())
                << "round " << round << " coin " << face << " players " << players;
            const auto w = std::max_element(oracle.Weights().begin(), oracle.Weights().end());
            ASSERT_EQ(chain.weight, *w);
            if (face == 0) {
                ASSERT_EQ(std::vector<int>(chain.cards.begin(), chain.cards.begin() + chain.length),
                          expected);
            }
        }
        ++compared;
    }
    EXPECT_GT(compared, 2500);
}

// With a fair coin the first card follows the same distribution: hands built so that several
// first cards lead to chains of the best weight, in different numbers.
TEST(ChainSearch, FairCoinGivesTheSameChances) {
    struct Case {
        Hand hand;
        int top, players;
    };
    const Case cases[] = {
        {MakeHand({C(4, 10), C(2, 10), C(3, 10)}), C(1, 10), 4},
        // Aces chain on each other: many chains of the best weight below each first ace.
        {MakeHand({C(1, kAce), C(2, kAce), C(3, kAce), C(1, 10), C(2, 10), C(3, 10)}), C(4, kAce),
         4},
        {MakeHand({C(1, 7), C(2, 7), C(1, 6), C(2, 6), C(3, 9), C(4, 9)}), C(1, 9), 2},
    };
    constexpr int kTrials = 6000;
    for (const Case& c : cases) {
        std::map<int, int> oracleCount, ourCount;
        std::mt19937 oracleGen(7);
        ChainOracle oracle(c.players, [&] { return static_cast<int>(oracleGen() & 1); });
        ChainSearch search;
        GeneratorSource coins(11);
        for (int t = 0; t < kTrials; ++t) {
            ++oracleCount[oracle.FindBestChain(c.hand, c.top, 0).front()];
            ++ourCount[search.FindBestChain(c.hand, c.top, 0, c.players, coins).First()];
        }
        EXPECT_GT(oracleCount.size(), 1u);
        for (const auto& [card, n] : oracleCount) {
            const double p = double(n) / kTrials;
            const double sigma = std::sqrt(p * (1 - p) / kTrials) + 1e-3;
            EXPECT_NEAR(double(ourCount[card]) / kTrials, p, 5 * sigma) << CardLabel(card);
        }
        for (const auto& [card, n] : ourCount)
            EXPECT_TRUE(oracleCount.count(card)) << card;
    }
}

}  // namespace
}  // namespace lumo
