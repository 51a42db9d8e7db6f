// Saved games ("*.lsf", the automatic "auto.lsf"): the settings record, then the game field by
// field, then the score history; 734 + 16 × rows bytes, no header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/game_state.h"
#include "storage/file_io.h"
#include "storage/settings_file.h"

namespace lumo {

inline constexpr size_t kSavedGameFixedSize = 734;
inline constexpr size_t kHistoryRowSize = 16;
// Far more rounds than any game lasts; a larger count is damage, and the reader never allocates
// or reads beyond it.
inline constexpr int32_t kMaxHistoryRows = 1'000'000;
inline constexpr size_t kMaxSavedGameSize = kSavedGameFixedSize + kHistoryRowSize * kMaxHistoryRows;
inline constexpr const char* kAutoSaveFileName = "auto.lsf";

// The MayDraw byte: for a human seat to move in a round in progress it tells whether the seat may
// still draw (the stock is offered), so that a restored turn can neither draw twice nor pass
// without drawing. Otherwise it is the computer's own mark as it stands.
bool MayDrawToStore(const GameState& state);
// The RoundOver byte: no round runs.
bool RoundOverToStore(const GameState& state);

std::vector<uint8_t> EncodeSavedGame(const GameState& state, const Options& options);

// A whole, consistent game or nothing: on failure the reason is returned and neither the state
// nor the options have changed. On success every stored field is replaced and the phase follows
// from them: a scored round, the dealer's empty pile, or the seat to move with or without the
// stock offered.
std::string DecodeSavedGame(std::span<const uint8_t> bytes, GameState& state, Options& options);

// What is wrong with the stored part of a game, or an empty string: the cards, letters and scores
// of a game in progress, and a score history that play can write (see saved_game.cpp).
std::string CheckSavedGame(const GameState& state);

FileResult LoadGameFile(const std::string& path, GameState& state, Options& options);
FileResult SaveGameFile(const std::string& path, const GameState& state, const Options& options);

}  // namespace lumo
