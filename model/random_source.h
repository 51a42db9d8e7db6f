// The one door through which chance enters the game: shuffle positions and tie-breaking coins.
#pragma once

#include <array>
#include <cstdint>
#include <random>

namespace lumo {

// The 128-bit product of two 64-bit numbers, as its high and low halves: from 32-bit halves, as
// any compiler can, and with the compiler's 128-bit integers where it has them.
struct WideProduct {
    uint64_t high, low;
    bool operator==(const WideProduct&) const = default;
};
constexpr WideProduct MultiplyByHalves(uint64_t a, uint64_t b) {
    const uint64_t aLow = a & 0xffffffffu, aHigh = a >> 32;
    const uint64_t bLow = b & 0xffffffffu, bHigh = b >> 32;
    const uint64_t lowLow = aLow * bLow, highLow = aHigh * bLow;
    const uint64_t middle = (lowLow >> 32) + (highLow & 0xffffffffu) + aLow * bHigh;
    return {aHigh * bHigh + (highLow >> 32) + (middle >> 32),
            (middle << 32) | (lowLow & 0xffffffffu)};
}
constexpr WideProduct MultiplyWide(uint64_t a, uint64_t b) {
#ifdef __SIZEOF_INT128__
    __extension__ using Wide = unsigned __int128;
    const Wide product = Wide{a} * b;
    return {static_cast<uint64_t>(product >> 64), static_cast<uint64_t>(product)};
#else
    return MultiplyByHalves(a, b);
#endif
}

// A number 0..range-1 from a generator of full 32- or 64-bit words, without bias, by Lemire's
// multiply-and-reject. Ours rather than std::uniform_int_distribution, whose mapping each
// standard library chooses for itself: a seed must deal the same games whatever library the
// game was built with. From a 32-bit generator the range stays below 2^32.
template <class Generator>
uint64_t UniformBelow(Generator& gen, uint64_t range) {
    constexpr uint64_t kMax = Generator::max();
    static_assert(Generator::min() == 0 && (kMax == 0xffffffffu || kMax == ~uint64_t{0}),
                  "the generator gives full 32- or 64-bit words");
    if constexpr (kMax == 0xffffffffu) {
        const uint32_t range32 = static_cast<uint32_t>(range);
        uint64_t product = static_cast<uint64_t>(gen()) * range32;
        if (static_cast<uint32_t>(product) < range32) {
            const uint32_t threshold = (0u - range32) % range32;
            while (static_cast<uint32_t>(product) < threshold)
                product = static_cast<uint64_t>(gen()) * range32;
        }
        return product >> 32;
    } else {
        WideProduct product = MultiplyWide(gen(), range);
        if (product.low < range) {
            const uint64_t threshold = -range % range;
            while (product.low < threshold)
                product = MultiplyWide(gen(), range);
        }
        return product.high;
    }
}

class RandomSource {
  public:
    virtual ~RandomSource() = default;
    virtual int StartPosition() = 0;  // uniform 1..36, for the shuffle
    virtual int Coin() = 0;           // 0 or 1, to settle a tie
    // Whether any of n coins shows 1. Sources with a fixed coin answer without tossing n times.
    virtual bool AnyCoinShowsOne(uint64_t n);
};

// The words an unseeded generator starts from: 256 bits, so that nobody who sees a deal can work
// out the ones to come by trying seeds.
using SeedWords = std::array<uint32_t, 8>;
// Fresh words from the system's random source (never from a clock, which a guest could guess).
SeedWords SystemSeedWords();

// A Mersenne Twister seeded from the system's random source, or from a given seed so that a game
// can be replayed.
class GeneratorSource : public RandomSource {
  public:
    GeneratorSource();
    // Seeded from these words and nothing else.
    explicit GeneratorSource(const SeedWords& words);
    explicit GeneratorSource(uint64_t seed);
    int StartPosition() override;
    int Coin() override;

  private:
    std::mt19937_64 gen_;
};

// Shuffles with a generator, but every coin shows the same face.
class FixedCoinSource : public GeneratorSource {
  public:
    explicit FixedCoinSource(int face) : face_(face) {}
    FixedCoinSource(int face, uint64_t seed) : GeneratorSource(seed), face_(face) {}
    int Coin() override { return face_; }
    bool AnyCoinShowsOne(uint64_t n) override { return n > 0 && face_ == 1; }

  private:
    int face_;
};

}  // namespace lumo
