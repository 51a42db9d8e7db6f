#include "played_games.h"

#include "engine/headless_view.h"

namespace lumo::testing {

namespace {

class CatchingView : public HeadlessView {
  public:
    CatchingView(const GameState& s, std::vector<SavedMoment>& moments, int every)
        : HeadlessView(s), s_(s), moments_(moments), every_(every) {}

    void Catch() {
        if (count_++ % every_ != 0) return;
        moments_.push_back(
            {s_, lumo::Options{options.autoMove, options.autoDeal, options.autoSave}});
    }
    bool StopRequested() override {
        Catch();
        return false;
    }

  private:
    const GameState& s_;
    std::vector<SavedMoment>& moments_;
    int every_;
    long count_ = 0;
};

// Lays the first card the seat may lay, if any.
bool LayAnyCard(Engine& engine, const GameState& s, int seat) {
    const int slot = LegalMoves(s, seat).FirstSlot();
    if (slot == 0) return false;
    engine.HandCardClicked(HandImage(seat, slot));
    return true;
}

}  // namespace

void PlayToTheEnd(Engine& engine, const GameState& s, const std::function<bool()>& passOffered,
                  const std::function<void()>& atDecision) {
    engine.DealRound();
    for (int steps = 0; !s.GameOver && steps < 100000; ++steps) {
        atDecision();
        if (s.RoundOver) {
            engine.DealRound();
            continue;
        }
        if (LayAnyCard(engine, s, s.CurrentPlayer)) continue;
        if (s.IsStockArmed()) {
            engine.StockClicked();
            continue;
        }
        if (passOffered()) engine.PassClicked();
    }
}

std::vector<SavedMoment> PlayedMoments(int players, bool human, uint64_t seed, int every) {
    std::vector<SavedMoment> moments;
    GameState s;
    s.PlayerCount = players;
    s.PlayerKind = {0, human ? 0 : 1, 1, 1, 1};
    s.CardsClosed = {0, 0, 0, 1, 0};
    s.ComputerNameIndex = {0, 0, 1, 2, -1};
    s.AnimDelay = 0;
    s.BackDesign = static_cast<int32_t>(seed % 4 + 1);
    CatchingView view(s, moments, every);
    view.options.autoSave = seed % 2 == 0;
    GeneratorSource random(seed);
    Engine engine(s, view, random);
    PlayToTheEnd(
        engine, s, [&] { return view.PassVisible() && view.PassEnabled(); }, [&] { view.Catch(); });
    return moments;
}

}  // namespace lumo::testing
