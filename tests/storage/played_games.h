// Games the engine really played, caught at the moments a game can be saved: every move
// boundary of the computer seats, and every decision of a human seat before and after it draws.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/engine.h"
#include "model/game_state.h"
#include "storage/settings_file.h"

namespace lumo::testing {

struct SavedMoment {
    GameState state;
    Options options;
};

// Plays from the first deal to a seat's fourth letter. A human seat to move lays the first card
// it may lay, else draws, else passes; `atDecision` runs before each of its moves and before each
// deal; a person's jack orders the suggested suit. `stop` is asked as each computer turn begins
// (it never stops the game here, it only watches).
void PlayToTheEnd(Engine& engine, const GameState& s, const std::function<void()>& atDecision,
                  const std::function<bool()>& stop = {});

// One game of `players` seats, seat 1 human when `human`, seat 3 with its cards face down; every
// `every`-th moment is kept.
std::vector<SavedMoment> PlayedMoments(int players, bool human, uint64_t seed, int every = 1);

}  // namespace lumo::testing
