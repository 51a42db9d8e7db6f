// A table with no window: for the command-line front end, the simulator, the benchmarks and the
// fuzzers. Pauses take no time, the suit order dialog answers with the suggestion unless an
// answer was set, and the options are plain flags.
#pragma once

#include <optional>

#include "engine/table_view.h"

namespace lumo {

class HeadlessView : public TableView {
  public:
    Options options;

    // Cards laid on the pile so far.
    long long cardsLaid = 0;

    // Answer of the next suit order dialog; used once.
    void SetSuitAnswer(int suit) { suitAnswer_ = suit; }
    void ClearSuitAnswer() { suitAnswer_.reset(); }

    void Show(const Event& event) override {
        if (event.kind == Event::Kind::CardLaid) ++cardsLaid;
    }
    int AskSuit(int suggestion) override {
        const int answer = suitAnswer_.value_or(suggestion);
        suitAnswer_.reset();
        return answer;
    }
    Options CurrentOptions() override { return options; }
    void Pause(int) override {}

  private:
    std::optional<int> suitAnswer_;
};

}  // namespace lumo
