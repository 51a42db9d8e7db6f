#include "model/random_source.h"

#include <chrono>

#include "model/cards.h"

namespace lumo {

bool RandomSource::AnyCoinShowsOne(uint64_t n) {
    for (uint64_t i = 0; i < n; ++i)
        if (Coin() == 1) return true;
    return false;
}

GeneratorSource::GeneratorSource()
    : gen_(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
           static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count())) {}

GeneratorSource::GeneratorSource(uint64_t seed) : gen_(seed) {}

int GeneratorSource::StartPosition() {
    return 1 + static_cast<int>(UniformBelow(gen_, kCardCount));
}

int GeneratorSource::Coin() {
    return static_cast<int>(gen_() >> 63);
}

}  // namespace lumo
