// How a round scores: what the cards left in each hand cost, the letters a score past 100 costs,
// and the end of the game at the fourth letter. Pure arithmetic on the game state.
#pragma once

#include <array>
#include <cstdint>

#include "model/game_state.h"

namespace lumo {

inline constexpr int kLettersToLose = 4;  // Л, У, М, О
inline constexpr int kScoreLimit = 100;   // a score past it costs a letter
// From this many rows on the score table shows a scroll bar and its columns narrow.
inline constexpr int kScoreRowsBeforeNarrowing = 25;

// A score history entry of -1000 × n stands for the n-th letter of the word.
constexpr int32_t LetterEntry(int letter) {
    return -1000 * letter;
}
constexpr int LetterOfEntry(int32_t entry) {
    return entry <= -1000 ? -entry / 1000 : 0;
}

struct RoundScore {
    std::array<int32_t, kSeats + 1> points{};     // by seat: what the round cost it
    ScoreRow row{};                               // the new score history row, by column
    std::array<int32_t, kSeats + 1> scores{};     // running scores after the round
    std::array<int32_t, kSeats + 1> losses{};     // letters after the round
    std::array<bool, kSeats + 1> fourthLetter{};  // by seat: the round cost it the last letter
    bool gameOver = false;
};

// The round just ended with the seat to move going out (or holding only what a run of jacks left).
// jackRunLength > 0: it went out laying that many jacks in a row, which multiplies the others'
// points by twice that; otherwise a jack on the pile doubles them and a queen on the pile takes
// 10 (20 for the queen of spades) off the points of the player who went out.
RoundScore ScoreOfRound(const GameState& state, int jackRunLength);

}  // namespace lumo
