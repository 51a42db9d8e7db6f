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

    // A round in progress with `players` human seats, seat `current` to move, every hand empty,
    // an empty stock and an empty pile; lay cards out with the helpers below.
    explicit Table(int players = 3, int current = 1);

    void Hand(int seat, std::initializer_list<int> cards);  // into slots 1, 2, ...
    void PutInSlot(int seat, int slot, int card);
    void Pile(std::initializer_list<int> cards);   // bottom first
    void Stock(std::initializer_list<int> cards);  // next card to draw first
    // Every card not placed yet goes to the end of the stock, so that all 36 are in play.
    void StockRest();
    void Computers(std::initializer_list<int> seats);

    int Holding(int seat) const { return state.HandCount[seat]; }
    int SlotOf(int seat, int card) const;
    int ImageOf(int seat, int card) const { return HandImage(seat, SlotOf(seat, card)); }
    void Click(int seat, int card) { engine.HandCardClicked(ImageOf(seat, card)); }
    std::vector<int> HandCards(int seat) const;
};

}  // namespace lumo::testing
