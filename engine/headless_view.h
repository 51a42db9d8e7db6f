// A table with no window: for the command-line front end, the simulator, the benchmarks and the
// fuzzers. Pauses take no time, the suit order dialog answers with the suggestion unless an
// answer was set, and the options are plain flags.
#pragma once

#include <optional>

#include "engine/table_view.h"
#include "model/game_state.h"

namespace lumo {

class HeadlessView : public TableView {
  public:
    explicit HeadlessView(const GameState& state) : state_(state) {}

    Options options;

    // Cards laid on the pile so far: a hand picture is cleared only when its card goes there.
    long long cardsLaid = 0;

    // Answer of the next suit order dialog; used once.
    void SetSuitAnswer(int suit) { suitAnswer_ = suit; }
    void ClearSuitAnswer() { suitAnswer_.reset(); }

    bool PassVisible() const { return passVisible_; }
    bool PassEnabled() const { return passEnabled_; }
    bool DealVisible() const { return dealVisible_; }
    int GameOverShown() const { return gameOverShown_; }

    void ShowPicture(int, const std::string&) override {}
    void ClearPicture(int image) override {
        if (image >= 1 && image <= kHandSlots * kSeats) ++cardsLaid;
    }
    void ClearAllPictures() override {}
    void BringFront(int, int) override {}
    void SendBack(int, int) override {}
    void StackHand(int) override {}
    void SetNameLabel(int, const std::string&) override {}
    void SetPointsLabel(int, const std::string&) override {}
    std::string SeatName(int seat) override;
    void SetPassButton(bool visible, bool enabled) override {
        passVisible_ = visible;
        passEnabled_ = enabled;
    }
    void SetDealButton(bool visible) override { dealVisible_ = visible; }
    void FocusDealButton() override {}
    void ApplyMenuSet(MenuSet) override {}
    void ScoreTableReset(int) override {}
    void ScoreTableFillFirstRow() override {}
    void ScoreTableAddRow() override {}
    void ScoreTableNarrow() override {}
    void ScoreTableRestore(int, int) override {}
    void ScoreTableSetColour(ScoreColour) override {}
    void ScoreTableRepaint() override {}
    int AskSuit(int suggestion) override;
    void ShowGameOver() override { ++gameOverShown_; }
    Options CurrentOptions() override { return options; }
    void Pause(int) override {}
    void RepaintTable() override {}

  private:
    const GameState& state_;
    std::optional<int> suitAnswer_;
    bool passVisible_ = false;
    bool passEnabled_ = false;
    bool dealVisible_ = true;
    int gameOverShown_ = 0;
};

}  // namespace lumo
