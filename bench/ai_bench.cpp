// How long a computer seat thinks over its hardest hands.
#include <benchmark/benchmark.h>

#include "ai/chain_search.h"
#include "bench/hardest_hand.h"
#include "model/cards.h"
#include "model/legality.h"

namespace lumo {
namespace {

void BM_ChainSearchHardest(benchmark::State& state) {
    const int players = static_cast<int>(state.range(0));
    const Hand hand = HardestHand(players);
    ChainSearch search;
    GeneratorSource coins(1);
    for (auto _ : state) {
        // The ace of hearts on the pile lets every ace and every heart start a chain.
        const Chain chain = search.FindBestChain(hand, CardId(kHearts, kAce), 0, players, coins);
        benchmark::DoNotOptimize(chain.cards[0]);
    }
}
BENCHMARK(BM_ChainSearchHardest)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMicrosecond);

// Worse than play allows (a vacant pile only meets the dealer's first five cards), but it
// makes every position of the search reachable.
void BM_ChainSearchSixteenOnVacantPile(benchmark::State& state) {
    const Hand hand = HardestHand(2);
    ChainSearch search;
    GeneratorSource coins(1);
    for (auto _ : state) {
        const Chain chain = search.FindBestChain(hand, kAnyTop, 0, 2, coins);
        benchmark::DoNotOptimize(chain.cards[0]);
    }
}
BENCHMARK(BM_ChainSearchSixteenOnVacantPile)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lumo
