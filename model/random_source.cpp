/*
 * Supplies the randomness behind shuffles and tie-breaks. System bytes or a caller's seed set up
 * the generator once, and positions and coins then draw on its one stream, so the order of calls
 * decides what each gets.
 */
#include "model/random_source.h"

#include <sys/random.h>

#include <cerrno>

#include "model/cards.h"

namespace lumo {

bool RandomSource::AnyCoinShowsOne(uint64_t n) {
    for (uint64_t i = 0; i < n; ++i)
        if (Coin() == 1) return true;
    return false;
}

SeedWords SystemSeedWords() {
    SeedWords words{};
    auto* bytes = reinterpret_cast<unsigned char*>(words.data());
    size_t filled = 0;
    // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop
    // carries on from `filled`.
    while (filled < sizeof(words)) {
        const ssize_t got = getrandom(bytes + filled, sizeof(words) - filled, 0);
        if (got > 0) {
            filled += static_cast<size_t>(got);
        } else if (got < 0 && errno != EINTR) {
            // A kernel without getrandom: the library's own door to the same source.
            std::random_device device;
            for (uint32_t& word : words)
                word = device();
            return words;
        }
    }
    return words;
}

GeneratorSource::GeneratorSource() : GeneratorSource(SystemSeedWords()) {}

GeneratorSource::GeneratorSource(const SeedWords& words) {
    std::seed_seq sequence(words.begin(), words.end());
    gen_.seed(sequence);
}

GeneratorSource::GeneratorSource(uint64_t seed) : gen_(seed) {}

int GeneratorSource::StartPosition() {
    // UniformBelow gives 0..kCardCount-1; adding 1 makes places count from 1.
    return 1 + static_cast<int>(UniformBelow(gen_, kCardCount));
}

int GeneratorSource::Coin() {
    return static_cast<int>(gen_() >> 63);
}

}  // namespace lumo
