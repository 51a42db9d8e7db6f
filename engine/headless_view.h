// A table with no window: for the command-line front end, the simulator, the benchmarks and the
// fuzzers. It only counts the cards laid.
#pragma once

#include "engine/table_view.h"

namespace lumo {

class HeadlessView : public TableView {
  public:
    // Cards laid on the pile so far.
    long long cardsLaid = 0;

    void Show(const Event& event) override {
        if (event.kind == Event::Kind::CardLaid) ++cardsLaid;
    }
};

}  // namespace lumo
