// The game as text for the terminal (UTF-8): names, cards, the table in one line.
#pragma once

#include <ostream>
#include <string>

#include "model/game_state.h"
#include "storage/settings_file.h"

namespace lumo::cli {

// Control characters written out as "\x1b", and so are the two-byte C1 controls (U+0080 to
// U+009F) and any byte that is not part of a valid UTF-8 character: a stored name, a file name or
// an argument can neither move the cursor, retitle the terminal nor begin a line of its own.
std::string TerminalSafe(const std::string& text);

// A count with its noun in the right Russian form: 1 карта, 2 карты, 5 карт, 21 карта.
std::string CountOf(long long count, const char* one, const char* few, const char* many);
std::string SeatLabel(const GameState& s, int seat);  // "место 2 (Лумоша)"
std::string Letters(int losses);                      // the first letters of «ЛУМО»
std::string HandText(const GameState& s, int seat);   // "6♠ В♣ Т♥", or "пусто"
// Whose turn, the pile top, the stock, the cards held: what changes from move to move.
std::string TableLine(const GameState& s);

// Everything a saved game holds.
void DescribeGame(const GameState& s, const Options& options, std::ostream& out);

}  // namespace lumo::cli
