// What the engine asks of a table that shows the game: to show each event, to pause between
// them, and the few answers only the table can give (a person's suit, the options).
#pragma once

#include <functional>

#include "model/move.h"
#include "model/options.h"

namespace lumo {

class TableView {
  public:
    virtual ~TableView() = default;

    // One event of the game, shown before the call returns. The engine applies a whole move
    // before it shows its events one by one, so the state may already be ahead of the event:
    // what to show is in the event.
    virtual void Show(const Event& event) = 0;

    // The suit a person orders after a jack, 1..4; the suggestion is the computer's choice.
    virtual int AskSuit(int suggestion) = 0;

    // The options as the player set them.
    virtual Options CurrentOptions() = 0;

    virtual void Pause(int milliseconds) = 0;

    // True once the user asked to stop (a close, the end of the game): a chain of computer moves
    // stops at the next move boundary.
    virtual bool StopRequested() { return false; }

    // Runs a long computation of the engine (the strong player's look-ahead) and returns when it
    // is done. The work touches nothing but its own copy of the table, so a window may run it on
    // another thread and keep painting meanwhile; here it simply runs.
    virtual void RunLongWork(const std::function<void()>& work) { work(); }
};

}  // namespace lumo
