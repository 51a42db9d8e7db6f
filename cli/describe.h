// The game as text for the terminal (UTF-8): names, cards, the table in one line.
#pragma once

#include <ostream>
#include <string>

#include "model/game_state.h"
#include "storage/settings_file.h"

namespace lumo::cli {

// Control characters written out as "\x1b": a stored name can neither move the cursor, retitle
// the terminal nor begin a line of its own.
std::string TerminalSafe(const std::string& text);
std::string SeatLabel(const GameState& s, int seat);  // "место 2 (Лумоша)"
std::string Letters(int losses);                      // the first letters of «ЛУМО»
std::string HandText(const GameState& s, int seat);   // "6♠ В♣ Т♥", or "пусто"
std::string SuitSign(int suit);                       // "♠" .. "♥"
// Whose turn, the pile top, the stock, the cards held: what changes from move to move.
std::string TableLine(const GameState& s);

// Everything a saved game holds.
void DescribeGame(const GameState& s, const Options& options, std::ostream& out);

}  // namespace lumo::cli
