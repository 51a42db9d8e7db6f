// Saving and loading a game with a long history: in memory, and through the file system with the
// temporary file, the sync and the rename. Reading statistics as large as the reader takes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "engine/engine.h"
#include "engine/headless_view.h"
#include "engine/table_loop.h"
#include "storage/saved_game.h"
#include "storage/statistics_file.h"

namespace lumo {
namespace {

// A round in progress, a human to move, thirty finished rounds behind it.
GameState ThirtyRowGame() {
    GameState s;
    s.PlayerCount = 4;
    s.PlayerKind = {0, 0, 1, 1, 1};
    s.MovePause = 0;
    HeadlessView view;
    GeneratorSource random(30);
    Engine engine(s, view, random);
    engine.Play(Move::Deal());
    PlayOn(engine);
    // Scores each row could hold, and the first letter of seat 3 in the first row.
    for (int r = 0; r < 30; ++r)
        s.ScoreHistory.push_back({r, 2 * r, r == 0 ? -1000 : 3 * r, r % 7});
    s.Letters[3] = 1;
    return s;
}

void BM_SavedGameInMemory(benchmark::State& state) {
    const GameState game = ThirtyRowGame();
    const Options options;
    GameState check;
    Options checkOptions;
    if (const std::string problem =
            DecodeSavedGame(EncodeSavedGame(game, options), check, checkOptions);
        !problem.empty()) {
        state.SkipWithError(problem.c_str());
        return;
    }
    for (auto _ : state) {
        GameState s;
        Options o;
        const std::string problem = DecodeSavedGame(EncodeSavedGame(game, options), s, o);
        benchmark::DoNotOptimize(problem);
        benchmark::DoNotOptimize(EncodeSavedGame(s, o));
    }
}
BENCHMARK(BM_SavedGameInMemory);

void BM_SavedGameFile(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("lumo-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string path = (dir / "auto.lsf").string();
    const GameState game = ThirtyRowGame();
    SaveGameFile(path, game, {});
    for (auto _ : state) {
        GameState s;
        Options o;
        if (!LoadGameFile(path, s, o) || !SaveGameFile(path, s, o)) state.SkipWithError("I/O");
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_SavedGameFile)->Unit(benchmark::kMicrosecond);

// Names up to the size limit, each of them checked against all the others.
void BM_DecodeFullStatistics(benchmark::State& state) {
    Statistics full;
    for (size_t size = 0; size < kMaxStatisticsFileSize - 400;) {
        full.players.push_back(
            {std::string(180, 'a') + std::to_string(full.players.size()), 1, 0, 0, 5, 5});
        size += full.players.back().name.size() + 11;
    }
    const std::vector<uint8_t> bytes = EncodeStatistics(full);
    for (auto _ : state) {
        Statistics read;
        benchmark::DoNotOptimize(DecodeStatistics(bytes, read));
    }
    state.counters["names"] = static_cast<double>(full.players.size());
}
BENCHMARK(BM_DecodeFullStatistics)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lumo
