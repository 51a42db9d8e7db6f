// How long a strong or expert computer seat thinks over one decision.
#include <benchmark/benchmark.h>

#include <vector>

#include "ai/expert_player.h"
#include "ai/search_pool.h"
#include "ai/strong_player.h"
#include "bench/hardest_hand.h"
#include "model/game_state.h"
#include "model/legality.h"

namespace lumo {
namespace {

// Seat 1 of `players` computers to move on `top` with `hand`; every other seat holds
// `othersHold` cards face down, the rest lies in the stock.
GameState Position(int players, const std::vector<int>& hand, int top, int othersHold) {
    GameState s;
    s.PlayerCount = players;
    s.PlayerKind = {0, 1, 1, 1, 1};
    s.CardsClosed = {0, 1, 1, 1, 1};
    s.CurrentPlayer = 1;
    s.phase = Phase::ToMove;
    s.MovePause = 0;
    s.ComputerMayDraw = true;
    s.Scores = {0, 30, 55, 20, 70};
    s.Letters = {0, 1, 1, 2, 0};
    std::vector<bool> placed(kCardCount + 1, false);
    auto give = [&](int seat, int card) {
        const int slot = s.HandCount[seat]++;
        s.Hands[seat][slot] = card;
        placed[card] = true;
    };
    for (int card : hand)
        if (card != 0) give(1, card);
    s.Pile[0] = top;
    s.PileCount = 1;
    placed[top] = true;
    int next = 1;
    for (int i = 1; i < players; ++i) {
        const int seat = SeatInPlay(players, i);
        for (int k = 0; k < othersHold; ++k) {
            while (placed[next])
                ++next;
            give(seat, next);
        }
    }
    int p = 0;
    for (int card = 1; card <= kCardCount; ++card)
        if (!placed[card]) s.Stock[++p] = card;
    s.StockPos = p == 0 ? 0 : 1;
    s.StockSize = p;
    return s;
}

enum class Level { Strong, Expert };

// On a pool the expert's deals are shared over its threads; the time is the wall clock's.
void Decide(benchmark::State& state, const GameState& table, Level level = Level::Strong,
            SearchPool* pool = nullptr) {
    if (const std::string problem = CheckRoundInvariants(table); !problem.empty()) {
        state.SkipWithError(problem.c_str());
        return;
    }
    // The expert as it takes up a game from a file: it knows what the table shows.
    SeatMemory memory(1);
    memory.Forget(table);
    uint64_t seed = 1;
    for (auto _ : state) {
        const Move move = level == Level::Strong
                              ? ChooseStrongMove(table, 1, seed++)
                              : ChooseExpertMove(table, memory, seed++, kExpertSearchSize, pool);
        benchmark::DoNotOptimize(move.card);
    }
}

// Three players in the middle of a round: five cards in hand, three of them fit the pile.
GameState MidRound() {
    return Position(3,
                    {CardId(kSpades, 10), CardId(kSpades, kQueen), CardId(kClubs, 6),
                     CardId(kDiamonds, kJack), CardId(kHearts, kKing)},
                    CardId(kSpades, 7), 5);
}
void BM_StrongDecisionMidRound(benchmark::State& state) {
    Decide(state, MidRound());
}
BENCHMARK(BM_StrongDecisionMidRound)->Unit(benchmark::kMillisecond);
void BM_ExpertDecisionMidRound(benchmark::State& state) {
    Decide(state, MidRound(), Level::Expert);
}
BENCHMARK(BM_ExpertDecisionMidRound)->Unit(benchmark::kMillisecond);
void BM_ExpertDecisionMidRoundOnThreads(benchmark::State& state) {
    SearchPool pool(static_cast<int>(state.range(0)));
    Decide(state, MidRound(), Level::Expert, &pool);
}
BENCHMARK(BM_ExpertDecisionMidRoundOnThreads)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The hardest hands of the chain search in a strong seat, on the queen of hearts: every heart
// and the queen of clubs may start a chain.
GameState Hardest(int players) {
    const Hand hand = HardestHand(players);
    return Position(players, std::vector<int>(hand.begin(), hand.end()), CardId(kHearts, kQueen),
                    4);
}
void BM_StrongDecisionHardest(benchmark::State& state) {
    Decide(state, Hardest(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_StrongDecisionHardest)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);
void BM_ExpertDecisionHardest(benchmark::State& state) {
    Decide(state, Hardest(static_cast<int>(state.range(0))), Level::Expert);
}
BENCHMARK(BM_ExpertDecisionHardest)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);
void BM_ExpertDecisionHardestOnThreads(benchmark::State& state) {
    SearchPool pool(static_cast<int>(state.range(1)));
    Decide(state, Hardest(static_cast<int>(state.range(0))), Level::Expert, &pool);
}
BENCHMARK(BM_ExpertDecisionHardestOnThreads)
    ->ArgNames({"players", "threads"})
    ->ArgsProduct({{2, 3, 4}, {1, 2}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lumo
