// The move log: what happened at the table, told in plain Russian lines as the game's events come
// in. One line per move (a card laid and what it did, a draw, a pass, a suit ordered), one per
// deal, a summary when a round is scored and a line of its own for each letter taken.
//
// Only what every seat saw is named: a card dealt or drawn never is, so the whole table's log
// tells a person no more than its own seat's log tells a guest, whose events hide those cards.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "model/game_state.h"
#include "model/move.h"

namespace lumo {

using SeatNames = std::array<std::string, kSeats + 1>;  // by seat 1..4, UTF-8

class MoveStory {
  public:
    // Who sits where, and the scores and letters the game stands at: a game taken up from a file
    // goes on from its own, a new one from nothing once its NewGame is told.
    void SetTable(const GameState& state, const SeatNames& names);

    // The next event of the game. It rewrites the last line (the move under way takes in what
    // its card did) or adds lines after it; the lines before stay as they were.
    void Tell(const Event& event);

    const std::vector<std::string>& Lines() const { return lines_; }

  private:
    std::string Name(int seat) const;
    // A new line for a move, which takes in the parts of what follows from it.
    void StartLine(std::string head);
    void AddPart(std::string part);
    void EndLine();
    void Rewrite();

    void ForcedDraw(const Event& e);
    void AutomaticJack(const Event& e);
    void TurnPassed(const Event& e);
    void RoundScored(const Event& e);
    void GameOver(const Event& e);

    SeatNames names_;
    int playerCount_ = 2;
    std::array<int, kSeats + 1> scores_{};
    std::array<int, kSeats + 1> letters_{};
    int roundsScored_ = 0;
    int mover_ = 1;

    std::vector<std::string> lines_;
    // The move under way: its opening words and what followed from it, joined by dashes.
    bool open_ = false;
    bool dealing_ = false;
    std::string head_;
    std::vector<std::string> parts_;
    int forcedPart_ = -1;
    int forcedSeat_ = 0;
    int forcedCards_ = 0;
    int jacksPart_ = -1;
    std::vector<int> automaticJacks_;
    int lastLaid_ = 0;
};

}  // namespace lumo
