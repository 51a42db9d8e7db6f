// The one door through which chance enters the game: shuffle positions and tie-breaking coins.
#pragma once

#include <cstdint>
#include <random>

namespace lumo {

class RandomSource {
  public:
    virtual ~RandomSource() = default;
    virtual int StartPosition() = 0;  // uniform 1..36, for the shuffle
    virtual int Coin() = 0;           // 0 or 1, to settle a tie
    // Whether any of n coins shows 1. Sources with a fixed coin answer without tossing n times.
    virtual bool AnyCoinShowsOne(uint64_t n);
};

// A Mersenne Twister seeded from the clock, or from a given seed so that a game can be replayed.
class GeneratorSource : public RandomSource {
  public:
    GeneratorSource();
    explicit GeneratorSource(uint64_t seed);
    int StartPosition() override;
    int Coin() override;

  private:
    std::mt19937_64 gen_;
};

// Shuffles with a generator, but every coin shows the same face.
class FixedCoinSource : public GeneratorSource {
  public:
    FixedCoinSource(int face, uint64_t seed) : GeneratorSource(seed), face_(face) {}
    int Coin() override { return face_; }
    bool AnyCoinShowsOne(uint64_t n) override { return n > 0 && face_ == 1; }

  private:
    int face_;
};

}  // namespace lumo
