// The table's status line: why a card may not be laid, and what a laid card does, in the words
// of the rules page.
#pragma once

#include <string>

#include "model/game_state.h"
#include "model/move.h"

namespace lumo {

// Why the seat to move may not lay `card` from its hand now; "" when it may, or when there is
// nothing to tell (no round under way, a suit still to be ordered).
std::string WhyRefused(const GameState& state, int card);

// What a card does as it is laid with this many players; "" for a card that only covers the
// pile.
std::string WhatCardDoes(int card, int playerCount);

// One line, in plain words, on why `move` is the one to make for `seat`, which is to move in
// `state`: what the card does, or why to draw or pass; for a jack with the move's suit, the suit
// to order after it.
std::string WhyAdvised(const GameState& state, int seat, const Move& move);

// The suit a jack ordered.
std::string SuitOrderedText(int suit);

}  // namespace lumo
