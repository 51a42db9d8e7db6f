// What the engine tells those who watch a table: each event of the game as it happens. A window,
// the network host, the headless front ends and a test's recorder subscribe alike; none of them
// is asked anything back, and pacing the events is each one's own business.
#pragma once

#include "model/move.h"

namespace lumo {

class TableView {
  public:
    virtual ~TableView() = default;

    // One event of the game. The engine applies a whole move before it tells its events one by
    // one, so the state may already be ahead of the event: what to show is in the event.
    virtual void Show(const Event& event) = 0;
};

}  // namespace lumo
