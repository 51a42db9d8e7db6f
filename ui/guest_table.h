// A table hosted on another computer, as this window draws it when it sits there as a guest.
// The host's seats are turned so that the guest's own seat is where this window's player
// always sits (seat 1, at the bottom), the seat's view becomes a game state that holds no card
// the seat may not see, and the host's events are played onto that state one by one, so the
// window shows them as it shows the moves of its own game.
#pragma once

#include <array>
#include <vector>

#include "model/game_state.h"
#include "model/move.h"
#include "model/seen_by_seat.h"
#include "net/protocol.h"

namespace lumo {

// The seat the guest takes in its own window.
inline constexpr int kGuestSeat = 1;

// The host's seat numbers and this window's: turned round the table in play order, so that the
// order of play stays as it is.
class SeatTurn {
  public:
    SeatTurn() = default;
    SeatTurn(int playerCount, int hostSeat);

    int PlayerCount() const { return playerCount_; }
    // This window's seat of a host's seat in play, and back; 0 for a seat not in play.
    int Local(int hostSeat) const;
    int Host(int localSeat) const;
    // A score history row, by column, from the host's order into this window's.
    ScoreRow LocalRow(const ScoreRow& hostRow) const;
    template <class T>
    std::array<T, kSeats + 1> LocalBySeat(const std::array<T, kSeats + 1>& bySeat) const {
        std::array<T, kSeats + 1> local{};
        for (int seat = 1; seat <= kSeats; ++seat)
            if (const int to = Local(seat); to != 0) local[to] = bySeat[seat];
        return local;
    }
    bool operator==(const SeatTurn&) const = default;

  private:
    int playerCount_ = 2;
    int hostSeat_ = 1;
};

// The table the view shows, in this window's seats: the seat's own hand and the open hands as
// they are, kHiddenCard in each taken slot of a face-down hand, nothing in the stock but its
// count. Only the guest's own seat is a person's: no other seat waits for a click here.
GameState SeenTable(const net::SeatView& view, const std::vector<ScoreRow>& history,
                    const SeatTurn& turn);

// The host's event in this window's seats.
Event LocalEvent(const Event& hostEvent, const SeatTurn& turn);

// Plays an event (in this window's seats) onto a seen table as it happened at the host, by the
// rules' own step for a table that sees what one seat sees (ApplyEvent): a card dealt or drawn
// into a face-down hand becomes kHiddenCard in the table and in the event, a card shown or taken
// into such a hand stays hidden in the table, a scored round adds its row to the score history.
// False, with the table untouched, for an event that does not fit the table: a host out of step
// or a hostile one, which the next view sets right.
bool PlaySeenEvent(GameState& table, Event& event);

// At a round's end the host's view shows every hand. The face-down hands of `table` (which has
// played the round's score already) take the cards `seen` shows in their places, and `seen`
// keeps them face down as `table` has them, for the next deal; the window shows them face up as
// it shows its own at a round's end. Whether a hand took cards.
bool TakeRoundEndHands(GameState& table, GameState& seen);

// Whether two seen tables hold the same game: the cards and counts, the turn, the scores and
// the history.
bool SameSeenTable(const GameState& a, const GameState& b);

}  // namespace lumo
