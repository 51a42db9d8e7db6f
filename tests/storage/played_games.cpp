/*
 * Plays whole games through the engine and collects copies of the state for the storage tests.
 * PlayToTheEnd drives the human seat and the deals, and PlayOn runs the turns between them.
 * CatchingView is called from both sides, at decisions through `atDecision` and at computer turns
 * through `stop`, so one counter spans both kinds of moment.
 */
#include "played_games.h"

#include "engine/headless_view.h"
#include "engine/table_loop.h"

namespace lumo::testing {

namespace {

class CatchingView : public HeadlessView {
  public:
    CatchingView(const GameState& s, std::vector<SavedMoment>& moments, int every)
        : s_(s), moments_(moments), every_(every) {}

    void Catch() {
        // Counts the call even when nothing is kept: with `every_` 7, calls 0, 7 and 14 are kept.
        // `every_` must not be zero.
        if (count_++ % every_ != 0) return;
        moments_.push_back(
            {s_, lumo::Options{options.autoMove, options.autoDeal, options.autoSave}});
    }
    Options options;
    bool StopRequested() {
        Catch();
        return false;
    }

  private:
    const GameState& s_;
    std::vector<SavedMoment>& moments_;
    int every_;
    long count_ = 0;
};

}  // namespace

void PlayToTheEnd(Engine& engine, const GameState& s, const std::function<void()>& atDecision,
                  const std::function<bool()>& stop) {
    const auto play = [&](const Move& move) {
        if (!engine.Play(move)) return;
        if (engine.Next().kind == NextUp::Kind::Person && s.phase == Phase::OrderSuit)
            engine.Play(Move::OrderSuit(engine.SuitSuggestion()));
        // After a draw that leaves a choice the turn stays with the seat, so the loop reaches
        // `atDecision` again before it lays or passes.
        if (move.kind == Move::Kind::Draw && engine.Next().kind != NextUp::Kind::AutoPass) return;
        PlayOn(engine, {.stop = stop, .pause = {}, .decide = {}});
    };
    play(Move::Deal());
    // A refused move leaves the phase as it was, so the step limit is what ends a game that gets
    // stuck.
    for (int steps = 0; s.phase != Phase::GameOver && steps < 100000; ++steps) {
        atDecision();
        const MoveList moves = LegalMoves(s, s.CurrentPlayer);
        if (s.phase == Phase::RoundOver)
            play(Move::Deal());
        else if (moves.AnyCard())
            play(Move::Lay(s.Hands[s.CurrentPlayer][moves.FirstSlot()]));
        else if (moves.draw)
            play(Move::Draw());
        else if (moves.pass)
            play(Move::Pass());
    }
}

std::vector<SavedMoment> PlayedMoments(int players, bool human, uint64_t seed, int every) {
    std::vector<SavedMoment> moments;
    GameState s;
    s.PlayerCount = players;
    s.PlayerKind = {0, human ? 0 : 1, 1, 1, 1};
    s.CardsClosed = {0, 0, 0, 1, 0};
    s.ComputerNameIndex = {0, 0, 1, 2, -1};
    s.MovePause = 0;
    // Gives 1 to 4; seed 5 gives 2.
    s.BackDesign = static_cast<int32_t>(seed % 4 + 1);
    CatchingView view(s, moments, every);
    view.options.autoSave = seed % 2 == 0;
    GeneratorSource random(seed);
    Engine engine(s, view, random);
    engine.SetOptions(view.options);
    PlayToTheEnd(
        engine, s, [&] { view.Catch(); }, [&] { return view.StopRequested(); });
    return moments;
}

}  // namespace lumo::testing
