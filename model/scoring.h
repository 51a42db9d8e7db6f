// How a round scores: what the cards left in each hand cost, the letters a score past 100 costs,
// and the end of the game at the fourth letter. Pure arithmetic on the game state.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "model/game_state.h"

namespace lumo {

inline constexpr int kLettersToLose = 4;  // Л, У, М, О
inline constexpr int kScoreLimit = 100;   // a score past it costs a letter

// A score history entry of -1000 × n stands for the n-th letter of the word.
constexpr int32_t LetterEntry(int letter) {
    return -1000 * letter;
}
constexpr int LetterOfEntry(int32_t entry) {
    return entry <= -1000 ? -entry / 1000 : 0;
}

// The first `count` letters of the word, as a player reads what a seat has taken: "ЛУ" for two,
// "" for none; never more than the word's four.
std::string LettersTaken(int count);

struct RoundScore {
    std::array<int32_t, kSeats + 1> points{};     // by seat: what the round cost it
    ScoreRow row{};                               // the new score history row, by column
    std::array<int32_t, kSeats + 1> scores{};     // running scores after the round
    std::array<int32_t, kSeats + 1> letters{};    // letters after the round
    std::array<bool, kSeats + 1> fourthLetter{};  // by seat: the round cost it the last letter
    bool gameOver = false;
};

// What a round that cost a seat `points` leaves it, from the score and letters it had: its entry
// in the round's score history row, its score and its letters.
struct SeatAfterRound {
    int32_t entry = 0;
    int32_t score = 0;
    int32_t letters = 0;
};
SeatAfterRound ScoreSeat(int32_t score, int32_t letters, int32_t points);

// The round just ended with the seat to move going out (or holding only what a run of jacks left).
// jackRunLength > 0: it went out laying that many jacks in a row, which multiplies the others'
// points by twice that; otherwise a jack on the pile doubles them and a queen on the pile takes
// 10 (20 for the queen of spades) off the points of the player who went out.
RoundScore ScoreOfRound(const GameState& state, int jackRunLength);

// What a round that cost each seat in play `points` leaves the table: its score history row, the
// scores and letters after it, and whether it ends the game.
RoundScore ScoreOfPoints(const GameState& state, const std::array<int32_t, kSeats + 1>& points);

// How a game ended: who lost (every seat that took its fourth letter, which can be more than one
// in the same round) and who won (the fewest letters, then the lowest score, then the seat that
// went out last). Read from the state as the last round left it.
struct GameResult {
    std::array<bool, kSeats + 1> lost{};
    int winner = 0;
    int LoserCount() const;
};
GameResult ResultOfGame(const GameState& state);

}  // namespace lumo
