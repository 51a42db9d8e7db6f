#include <gtest/gtest.h>

#include <cstdint>

#include "engine/engine.h"
#include "engine/headless_view.h"

namespace lumo {
namespace {

// Checks the state at every move boundary of the loop of computer moves, and notes how deep
// the call stack went.
class WatchingView : public HeadlessView {
  public:
    explicit WatchingView(const GameState& s) : HeadlessView(s), s_(s) {}
    bool StopRequested() override {
        ++boundaries;
        const std::string problem = s_.GameOver ? std::string() : CheckRoundInvariants(s_);
        if (!problem.empty() && firstProblem.empty()) firstProblem = problem;
        char marker = 0;
        const auto here = reinterpret_cast<uintptr_t>(&marker);
        if (shallowest == 0 || here > shallowest) shallowest = here;
        if (deepest == 0 || here < deepest) deepest = here;
        return false;
    }
    const GameState& s_;
    std::string firstProblem;
    long boundaries = 0;
    uintptr_t shallowest = 0, deepest = 0;
};

struct ComputerGame {
    GameState state;
    WatchingView view{state};
    GeneratorSource random;
    Engine engine{state, view, random};
    ComputerGame(int players, uint64_t seed) : random(seed) {
        state.PlayerCount = players;
        state.PlayerKind = {0, 1, 1, 1, 1};
        state.GameOver = true;
        state.AnimDelay = 0;
    }
};

// A computer-only table with automatic dealing plays a whole game from one click, at a constant
// call depth, and every invariant holds after every move.
TEST(WholeGame, ComputerOnlyGamesRunToTheEnd) {
    for (int players = 2; players <= 4; ++players) {
        for (uint64_t seed = 1; seed <= 100; ++seed) {
            ComputerGame g(players, seed * 7919 + players);
            g.engine.DealRound();
            ASSERT_TRUE(g.state.GameOver) << players << " players, seed " << seed;
            ASSERT_EQ(g.view.firstProblem, "") << players << " players, seed " << seed;
            int losers = 0;
            for (int seat = 1; seat <= 4; ++seat)
                losers += g.state.Losses[seat] == 4;
            EXPECT_GE(losers, 1);
            EXPECT_EQ(g.view.GameOverShown(), 1);
            EXPECT_LT(g.view.shallowest - g.view.deepest, 16u * 1024)
                << "the call stack grew with the game";
            EXPECT_GT(g.view.boundaries, 100);
        }
    }
}

}  // namespace
}  // namespace lumo
