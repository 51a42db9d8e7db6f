// Names as the table shows them. Typed names are kept as Windows-1251 bytes, as the files store
// them; the screen and the terminal speak UTF-8.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace lumo {

inline constexpr int kNameLength = 10;  // characters a stored name keeps
inline const std::array<const char*, 3> kComputerNames = {"Лумик", "Лумоша", "Лумоний"};

std::string Cp1251ToUtf8(std::string_view bytes);
// Empty when the text holds a character that Windows-1251 cannot store.
std::optional<std::string> Utf8ToCp1251(std::string_view text);

// The computer name of a list index (the first one for an index outside the list).
std::string ComputerName(int index);

struct GameState;
// The name a seat goes by when no players dialog is at hand: its computer name, or the stored
// typed name in UTF-8.
std::string StoredSeatName(const GameState& state, int seat);

// The form of a Russian noun that goes with a count: `one` for 1, 21, 101 (карта), `few` for 2-4,
// 22-24 (карты), `many` for the rest and for 11-14 (карт).
const char* RussianPlural(long long count, const char* one, const char* few, const char* many);

}  // namespace lumo
