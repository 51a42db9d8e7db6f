// The look-ahead players' own chance: a small, fast generator for shuffles of the unseen cards
// and the coins of the players a play-out lets play, seeded from the table's random source.
#pragma once

#include <cstdint>

#include "model/cards.h"
#include "model/random_source.h"

namespace lumo {

inline uint64_t Mix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// A small, fast generator for the look-ahead: shuffles of the unseen cards and the coins of the
// classic players it lets play.
class SplitMixSource : public RandomSource {
  public:
    explicit SplitMixSource(uint64_t seed) : x_(seed) {}
    uint64_t Next() {
        const uint64_t z = Mix(x_);
        x_ += 0x9E3779B97F4A7C15ull;
        return z;
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }
    int StartPosition() override { return 1 + Below(kCardCount); }
    int Coin() override { return static_cast<int>(Next() >> 63); }
    // One draw instead of n: some of n fair coins show 1 with chance 1 - 2^-n.
    bool AnyCoinShowsOne(uint64_t n) override {
        if (n == 0) return false;
        if (n >= 64) return true;
        return (Next() >> (64 - n)) != 0;
    }

  private:
    uint64_t x_;
};

}  // namespace lumo
