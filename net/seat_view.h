// What one seat of a table may see, the one filter between the host's game and a guest: its own
// hand, the hands that lie open (and every hand at a round's end), the pile, and only the counts
// of the closed hands and of the stock. And, on the guest's side, a whole table for its computer
// player built from that view.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "model/game_state.h"
#include "model/move.h"
#include "net/protocol.h"

namespace lumo::net {

// Seats whose hands no other seat sees, whether or not they lie open on the host's screen: the
// hand of a person at the host's own table is face up for that person only.
using SeatMask = std::array<bool, kSeats + 1>;

// The view of `seat` on the host's table; `step` counts the host's changes of it. Once a round
// is scored every hand lies open.
SeatView ViewOf(const GameState& state, int seat, long long step,
                const SeatMask& privateHands = {});

// The event as `seat` may see it: a card dealt or drawn into a hand that `seat` cannot see is
// kHiddenCard. `state` is the host's table (which hands lie open).
Event EventForSeat(const Event& event, int seat, const GameState& state,
                   const SeatMask& privateHands = {});

// The hand of `seat` as the view shows it: an open hand's cards, and kHiddenCard in each taken
// slot of a closed one.
Hand HandInView(const SeatView& view, int seat);

// A table that agrees with everything the view shows, for the guest's computer player: the
// seat's own hand, the open hands and the pile as they are, and the cards the seat cannot see
// dealt from `seed` into the closed hands' occupied slots and into the stock. Never the real
// hidden cards, which the guest does not have.
GameState TableFromView(const SeatView& view, const std::vector<ScoreRow>& history, uint64_t seed);

// The cards of a view the seat cannot see, in card order.
std::vector<int> UnseenCards(const SeatView& view);

}  // namespace lumo::net
