// What one seat remembers of the round it plays, beyond what lies on the table now: a player who
// pays attention knows more than the table shows.
//
// - The stock, once the pile has been turned into it, holds the pile's cards in the order they
//   were laid: from then on the seat knows every card still to draw, and so every card another
//   seat draws from it.
// - The dealer who takes the up-card jack holds that jack until it is laid.
// - A seat that drew and then passed held no card that fitted the pile at that moment (the
//   classic player never passes otherwise, and the look-ahead players seldom do); that stays
//   known until it takes a card the seat cannot see.
//
// The memory is built only from the events as the seat saw them at the table (AsSeenBy): the
// value of a card dealt or drawn into another seat's closed hand is never read.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "model/game_state.h"
#include "model/move.h"

namespace lumo {

class SeatMemory {
  public:
    explicit SeatMemory(int seat = 0) : seat_(seat) {}

    int Seat() const { return seat_; }

    // One event of the table, in the order the table showed them; `table` is the game as it
    // stands after the event's move, read only for what every seat sees (the player count, which
    // hands lie open).
    void Observe(const Event& event, const GameState& table);
    // Nothing is remembered any more (a game taken up from a file): the seat knows only what
    // `table` shows now, and remembers from there.
    void Forget(const GameState& table);

    // What the seat knows of the hidden cards of `table` (the game as it stands now), as far as
    // the memory agrees with it; nothing where it does not.
    struct Knowledge {
        // By card 1..36: the seat whose closed hand is known to hold it, and the slot (0: not
        // known to be in any hand).
        std::array<int8_t, kCardCount + 1> holder{};
        std::array<int8_t, kCardCount + 1> slot{};
        // The cards still to draw, in order from the next, when every one is known.
        bool stockKnown = false;
        std::vector<int8_t> stock;
        // By seat: cards its closed hand is known not to hold (bit c for card c).
        std::array<uint64_t, kSeats + 1> notHeld{};
    };
    Knowledge KnownOf(const GameState& table) const;

  private:
    void Reset();

    int seat_;
    std::vector<int8_t> pile_;  // the pile as the seat saw it, bottom first
    bool stockKnown_ = false;
    std::vector<int8_t> stock_;  // when known: every card still to draw, the next first
    size_t stockNext_ = 0;
    int orderedSuit_ = 0;
    std::array<int8_t, kCardCount + 1> holder_{};
    std::array<int8_t, kCardCount + 1> slot_{};
    std::array<uint64_t, kSeats + 1> notHeld_{};
    // By seat: it drew for its turn and has laid nothing since.
    std::array<bool, kSeats + 1> drewThisTurn_{};
    int toMove_ = 0;
};

}  // namespace lumo
