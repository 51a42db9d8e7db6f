// How well a computer seat plays, and the words the files and the command line write it with.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "model/game_state.h"

namespace lumo {

enum class ComputerLevel : unsigned char {
    Easy,     // a beginner: now and then a careless card, a jack spent early, a suit at random
    Classic,  // the player of the rules: the heaviest chain (cards laid in a row in one turn),
              // the most frequent suit
    Strong,   // looks ahead by playing the round out on guesses of the hidden cards
    Expert,   // looks ahead further, on guesses that keep what the seat remembers of the round
};

inline constexpr std::array<ComputerLevel, 4> kComputerLevels = {
    ComputerLevel::Easy, ComputerLevel::Classic, ComputerLevel::Strong, ComputerLevel::Expert};

// The level of each seat, by number 1..4 (index 0 unused); it matters for computer seats only.
using SeatLevels = std::array<ComputerLevel, kSeats + 1>;
inline constexpr SeatLevels kClassicSeats = {ComputerLevel::Classic, ComputerLevel::Classic,
                                             ComputerLevel::Classic, ComputerLevel::Classic,
                                             ComputerLevel::Classic};

// "easy", "classic", "strong", "expert".
constexpr std::string_view LevelKeyword(ComputerLevel level) {
    switch (level) {
        case ComputerLevel::Easy:
            return "easy";
        case ComputerLevel::Strong:
            return "strong";
        case ComputerLevel::Expert:
            return "expert";
        case ComputerLevel::Classic:
            break;
    }
    return "classic";
}

// The level a keyword names, exactly as LevelKeyword writes it; nothing for any other text.
constexpr std::optional<ComputerLevel> LevelOfKeyword(std::string_view word) {
    for (ComputerLevel level : kComputerLevels)
        if (LevelKeyword(level) == word) return level;
    return std::nullopt;
}

}  // namespace lumo
