// What one seat may see of the table: its own hand, the hands that lie open, and of a closed
// hand only that a card went in. The one filter for whoever shows a seat the game: the computer
// players' memories, the host that sends a guest its events, the guest's own table.
#pragma once

#include "model/game_state.h"
#include "model/move.h"

namespace lumo {

// A card that is there but that the seat cannot see: never a card of the deck, nor an empty slot.
inline constexpr int kHiddenCard = -1;
constexpr bool IsHidden(int card) {
    return card == kHiddenCard;
}

// The hand of `owner` lies face down to `viewer` (any other seat, when its hand is closed).
bool HandClosedTo(const GameState& table, int owner, int viewer);

// The event as `seat` saw it: a card dealt or drawn into another seat's closed hand shows as
// kHiddenCard. `table` is the game as it stands after the event's move, read only for what every
// seat sees (which hands lie open).
Event AsSeenBy(const Event& event, int seat, const GameState& table);

}  // namespace lumo
