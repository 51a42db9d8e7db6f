// Whole games of computer seats, with no pauses: how many a second one core plays.
#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "engine/headless_view.h"
#include "engine/table_loop.h"

namespace lumo {
namespace {

void BM_ComputerOnlyGames(benchmark::State& state) {
    const int players = static_cast<int>(state.range(0));
    GeneratorSource random(2026);
    int64_t games = 0;
    for (auto _ : state) {
        GameState s;
        s.PlayerCount = players;
        s.PlayerKind = {0, 1, 1, 1, 1};
        s.MovePause = 0;
        HeadlessView view;
        Engine engine(s, view, random);
        engine.Play(Move::Deal());
        PlayOn(engine);
        benchmark::DoNotOptimize(s.ScoreHistory.size());
        ++games;
    }
    state.counters["games_per_second"] =
        benchmark::Counter(static_cast<double>(games), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ComputerOnlyGames)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lumo
