// A table in the middle of a round, laid out card by card, for the engine's tests.
#pragma once

#include <initializer_list>
#include <vector>

#include "card_short.h"
#include "engine/engine.h"
#include "recording_view.h"

namespace lumo::testing {

struct Table {
    GameState state;
    RecordingView view;
    ScriptedSource random;
    Engine engine{state, view, random};

    // A round in progress with `players` human seats, seat `current` to move and offered the
    // stock, every hand empty, an empty stock and an empty pile; lay cards out with the helpers
    // below.
    explicit Table(int players = 3, int current = 1);

    // Into slots 0, 1, ...; a 0 leaves its slot empty.
    void Hand(int seat, std::initializer_list<int> cards);
    void PutInSlot(int seat, int slot, int card);  // slot 0..15
    // Bottom first. An empty pile is the one the dealer emptied by taking the up-card jack: the
    // dealer must lay on it.
    void Pile(std::initializer_list<int> cards);
    void Stock(std::initializer_list<int> cards);  // next card to draw first
    // Every card not placed yet goes to the end of the stock, so that all 36 are in play.
    void StockRest();
    void Computers(std::initializer_list<int> seats);

    // The seat to move lays `card`, as a click on it would; false when the rules refuse it.
    bool Lay(int card) { return Play(Move::Lay(card)); }
    // Any move so, and what follows by itself (PlayAtTable).
    bool Play(const Move& move) { return PlayAtTable(engine, view, move); }
    // The computer seats move while it is their turn.
    void RunComputers() { RunOn(engine, view); }

    int Holding(int seat) const { return state.HandCount[seat]; }
    int SlotOf(int seat, int card) const;  // -1: not held
    std::vector<int> HandCards(int seat) const;
};

}  // namespace lumo::testing
