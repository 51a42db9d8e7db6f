#include <gtest/gtest.h>

#include <cstdint>

#include "engine/engine.h"
#include "engine/headless_view.h"
#include "recording_view.h"

namespace lumo {
namespace {

// Checks the state at every move boundary of the loop of computer moves, and notes how deep
// the call stack went.
class WatchingView : public HeadlessView {
  public:
    explicit WatchingView(const GameState& s) : s_(s) {}
    void Show(const Event& event) override {
        HeadlessView::Show(event);
        if (event.kind == Event::Kind::GameOver) ++gameOvers;
    }
    bool StopRequested() {
        ++boundaries;
        const std::string problem = CheckRoundInvariants(s_);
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
    int gameOvers = 0;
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
        state.MovePause = 0;
    }
};

// A computer-only table with automatic dealing plays a whole game from one deal, at a constant
// call depth, and every invariant holds after every move.
TEST(WholeGame, ComputerOnlyGamesRunToTheEnd) {
    for (int players = 2; players <= 4; ++players) {
        for (uint64_t seed = 1; seed <= 100; ++seed) {
            ComputerGame g(players, seed * 7919 + static_cast<uint64_t>(players));
            g.engine.Play(Move::Deal());
            testing::RunOnWith(g.engine, g.view);
            ASSERT_EQ(g.state.phase, Phase::GameOver) << players << " players, seed " << seed;
            ASSERT_EQ(g.view.firstProblem, "") << players << " players, seed " << seed;
            int losers = 0;
            for (int seat = 1; seat <= 4; ++seat)
                losers += g.state.Letters[seat] == 4;
            EXPECT_GE(losers, 1);
            EXPECT_EQ(g.view.gameOvers, 1);
            EXPECT_LT(g.view.shallowest - g.view.deepest, 16u * 1024)
                << "the call stack grew with the game";
            EXPECT_GT(g.view.boundaries, 100);
        }
    }
}

}  // namespace
}  // namespace lumo
