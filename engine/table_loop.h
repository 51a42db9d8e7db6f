// The plain loop of a front end that keeps no clock (the command line, the simulator, a served
// table, the tests): whom does the table wait for → that seat's decision → play it, until the
// table waits for a person, for a deal by hand, or for nobody.
#pragma once

#include <functional>
#include <optional>

#include "engine/engine.h"
#include "engine/event_pauses.h"

namespace lumo {

struct PlayOnHooks {
    // Asked as each computer turn begins and on both sides of the pause before a deal the table
    // makes by itself; true stops the run there. A stop keeps the queued deal: the game may go on
    // after it.
    std::function<bool()> stop;
    // Each pause the loop itself takes before a move (a computer's, the automatic pass and
    // deal), in order; the pauses around the events are the listeners' own (event_pauses.h).
    std::function<void(int milliseconds)> pause;
    // Runs a computer's decision; by default here and now. A window runs a search elsewhere and
    // keeps painting meanwhile.
    std::function<Move(const ComputerDecision&)> decide;
    // Takes a decision that searches to be thought elsewhere (true): the run stops there, and
    // whoever took it plays its move when it is back and runs on from there.
    std::function<bool(const ComputerDecision&)> handOff = {};
};

// The computer seats move while it is their turn, one after another; the options pass for a
// person who drew in vain, and a table of computers deals its next round.
inline void PlayOn(Engine& engine, const PlayOnHooks& hooks = {}) {
    const auto stop = [&] { return hooks.stop && hooks.stop(); };
    const auto pause = [&](std::optional<int> ms) {
        if (hooks.pause && ms) hooks.pause(*ms);
    };
    const GameState& s = engine.State();
    for (;;) {
        const NextUp next = engine.Next();
        switch (next.kind) {
            case NextUp::Kind::Computer: {
                if (engine.TurnBegins() && stop()) return;
                const ComputerDecision decision = engine.Decide();
                if (hooks.handOff && decision.Searches() && hooks.handOff(decision)) return;
                const Move move = hooks.decide ? hooks.decide(decision) : decision.Run();
                const MovePauses pauses =
                    PausesBeforeComputerMove(move, s.HandClosed(next.seat), s.MovePause);
                pause(pauses.first);
                pause(pauses.second);
                engine.Play(move);
                break;
            }
            case NextUp::Kind::AutoPass:
                pause(PauseBeforeAutomaticMove(s.MovePause));
                engine.Play(Move::Pass());
                break;
            case NextUp::Kind::AutoDeal:
                if (stop()) return;
                pause(PauseBeforeAutomaticMove(s.MovePause));
                if (stop()) return;
                engine.Play(Move::Deal());
                break;
            case NextUp::Kind::Person:
            case NextUp::Kind::Deal:
            case NextUp::Kind::Nobody:
                return;
        }
    }
}

}  // namespace lumo
