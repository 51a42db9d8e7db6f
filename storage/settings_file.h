// "lumo.ini": the player setup and the options from one run to the next, 116 bytes with no
// header; the same record opens every saved game.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/game_state.h"
#include "model/options.h"
#include "storage/byte_io.h"
#include "storage/file_io.h"

namespace lumo {

inline constexpr size_t kSettingsRecordSize = 116;
inline constexpr const char* kSettingsFileName = "lumo.ini";
inline constexpr int kNameFieldSize = 11;  // a length byte and 10 characters
inline constexpr int32_t kMaxAnimDelay = 10000;

// Appends the 116 bytes. Names longer than 10 bytes keep their first 10.
void WriteSettingsRecord(ByteWriter& out, const GameState& state, const Options& options);
std::vector<uint8_t> EncodeSettings(const GameState& state, const Options& options);

// Takes what the record holds, as far as it goes: a field cut by the end keeps the state's
// value, an option word past the end counts as unchecked, and a value out of its range (player
// count, name index, name length, kind, closed flag, pause, back design) gives the default the
// dialogs start with. Never fails.
void DecodeSettings(std::span<const uint8_t> bytes, GameState& state, Options& options);

// For a saved game, whose setup must agree with its cards: the whole record with every value in
// range, or the reason why not. Reads into the given state and options only on success.
std::string ReadSettingsRecordStrict(ByteReader& in, GameState& state, Options& options);

// A missing file is reported as FileStatus::Missing and changes nothing. One that is no regular
// file or cannot be read is Unreadable, one longer than the record or holding a value out of its
// range is Damaged; each changes nothing, and the reason says why.
FileResult ReadSettingsFile(const std::string& path, GameState& state, Options& options);
FileResult WriteSettingsFile(const std::string& path, const GameState& state,
                             const Options& options);

}  // namespace lumo
