#include <gtest/gtest.h>

#include <vector>

#include "model/random_source.h"
#include "model/rules.h"

namespace lumo {
namespace {

// A seed deals the same stock wherever the game was built: these are the stocks of a few seeds,
// read from the top. A change here changes every game replayed with --seed.
TEST(Seeds, DealTheSameStockEverywhere) {
    struct Case {
        uint64_t seed;
        std::vector<int> stock;
    };
    const Case cases[] = {
        {0, {26, 3, 6,  35, 36, 1,  21, 24, 25, 15, 20, 31, 14, 29, 32, 8,  11, 16,
             33, 5, 19, 4,  7,  12, 22, 18, 23, 27, 17, 28, 9,  34, 10, 13, 30, 2}},
        {1, {4,  36, 8, 11, 1,  2,  26, 14, 16, 20, 17, 21, 5,  24, 25, 15, 3,  7,
             19, 23, 9, 12, 10, 27, 28, 29, 22, 30, 13, 18, 31, 32, 6,  33, 34, 35}},
        {42, {11, 19, 20, 6,  4,  22, 24, 25, 26, 9, 30, 32, 34, 8,  10, 23, 18, 28,
              12, 27, 7,  35, 14, 2,  13, 36, 21, 1, 3,  15, 17, 29, 5,  31, 16, 33}},
        {20261215, {19, 6,  17, 26, 28, 30, 31, 32, 33, 27, 18, 11, 29, 34, 35, 10, 13, 36,
                    24, 25, 5,  8,  3,  7,  12, 15, 21, 4,  9,  2,  22, 1,  16, 14, 20, 23}},
        {~uint64_t{0}, {1, 3, 9,  16, 13, 32, 21, 34, 20, 23, 7,  10, 19, 17, 8,  15, 24, 25,
                        4, 6, 27, 31, 33, 36, 35, 2,  26, 12, 28, 22, 14, 11, 18, 5,  29, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "seed " << c.seed);
        GameState s;
        s.PlayerCount = 3;
        GeneratorSource random(c.seed);
        ASSERT_TRUE(ApplySilently(s, Move::Deal(), random));
        EXPECT_EQ(std::vector<int>(s.Stock.begin() + 1, s.Stock.end()), c.stock);
    }
}

std::vector<int> FirstStock(RandomSource& random) {
    GameState s;
    s.PlayerCount = 3;
    EXPECT_TRUE(ApplySilently(s, Move::Deal(), random));
    return std::vector<int>(s.Stock.begin() + 1, s.Stock.end());
}

// A table without a seed starts from the words alone: the same words deal the same whenever they
// are taken, so no clock reading reaches the generator, and every word counts, so that a guest
// who saw a deal has all of their bits to guess.
TEST(Seeds, AnUnseededTableDealsFromItsWordsAlone) {
    const SeedWords words = {0x9e3779b9u, 1, 2, 3, 4, 5, 6, 0xffffffffu};
    GeneratorSource first(words);
    const std::vector<int> stock = FirstStock(first);
    for (int again = 0; again < 3; ++again) {
        GeneratorSource same(words);
        EXPECT_EQ(FirstStock(same), stock);
    }
    for (size_t i = 0; i < words.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "word " << i);
        SeedWords changed = words;
        changed[i] ^= 1u;
        GeneratorSource other(changed);
        EXPECT_NE(FirstStock(other), stock);
    }
}

// Tables started one right after the other, in the same nanosecond as far as any clock could
// tell, deal differently: their words come from the system's random source.
TEST(Seeds, UnseededTablesStartedTogetherDealDifferently) {
    std::vector<GeneratorSource> tables(6);
    std::vector<std::vector<int>> stocks;
    for (GeneratorSource& table : tables)
        stocks.push_back(FirstStock(table));
    for (size_t i = 0; i < stocks.size(); ++i)
        for (size_t j = i + 1; j < stocks.size(); ++j)
            EXPECT_NE(stocks[i], stocks[j]) << i << " and " << j;
    EXPECT_NE(SystemSeedWords(), SystemSeedWords());
}

// Hands out given words, as a generator of 32 or 64 bits would.
template <class Word>
struct WordList {
    using result_type = Word;
    static constexpr Word min() { return 0; }
    static constexpr Word max() { return static_cast<Word>(~Word{0}); }
    std::vector<Word> words;
    size_t next = 0;
    Word operator()() { return words.at(next++); }
};

// A word maps to the high half of word × range. The few lowest products of each step, which
// would favour the small numbers, are drawn again.
TEST(UniformBelow, ScalesWordsAndDrawsAgainBelowTheThreshold) {
    struct Case {
        uint64_t range;
        std::vector<uint64_t> words;
        uint64_t expected;
        size_t wordsUsed;
    };
    // 2^64 mod 36 = 16: a word whose product has a low part below 16 is drawn again (2^63 with
    // 0, 0x0e38...e39 with 4), one above is taken (0x071c...c71d with 20). 2^32 mod 36 = 4.
    const Case cases64[] = {
        {36, {0x8400000000000000ull}, 18, 1},
        {36, {~uint64_t{0}}, 35, 1},
        {36, {uint64_t{1} << 63, 0x8400000000000000ull}, 18, 2},
        {36, {0x071c71c71c71c71dull}, 1, 1},
        {36, {0x0e38e38e38e38e39ull, 0, 7}, 0, 3},
        {1, {12345, 0}, 0, 1},
        // A huge range: almost half the words are drawn again.
        {(uint64_t{1} << 63) + 1, {2, 1}, 0, 2},
    };
    for (const Case& c : cases64) {
        SCOPED_TRACE(::testing::Message() << "64-bit range " << c.range);
        WordList<uint64_t> gen{c.words};
        EXPECT_EQ(UniformBelow(gen, c.range), c.expected);
        EXPECT_EQ(gen.next, c.wordsUsed);
    }
    const Case cases32[] = {
        {36, {0x84000000u}, 18, 1},
        {36, {0xffffffffu}, 35, 1},
        {36, {0x80000000u, 0x84000000u}, 18, 2},
        {36, {0x0e38e38fu}, 2, 1},
    };
    for (const Case& c : cases32) {
        SCOPED_TRACE(::testing::Message() << "32-bit range " << c.range);
        WordList<uint32_t> gen;
        for (uint64_t w : c.words)
            gen.words.push_back(static_cast<uint32_t>(w));
        EXPECT_EQ(UniformBelow(gen, c.range), c.expected);
        EXPECT_EQ(gen.next, c.wordsUsed);
    }
}

// The two ways of multiplying wide agree.
TEST(MultiplyWide, HalvesAgreeWithTheWholeProduct) {
    struct Case {
        uint64_t a, b;
        WideProduct expected;
    };
    const Case cases[] = {
        {0, 0, {0, 0}},
        {~uint64_t{0}, ~uint64_t{0}, {~uint64_t{0} - 1, 1}},
        {uint64_t{1} << 32, uint64_t{1} << 32, {1, 0}},
        {0xffffffffu, 0xffffffffu, {0, 0xfffffffe00000001ull}},
        {0x123456789abcdef0ull, 36, {2, 0x8f5c28f5c28f59c0ull}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MultiplyByHalves(c.a, c.b), c.expected);
        EXPECT_EQ(MultiplyWide(c.a, c.b), c.expected);
    }
}

}  // namespace
}  // namespace lumo
