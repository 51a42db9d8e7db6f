#pragma once

#include "ai/chain_search.h"
#include "model/random_source.h"

namespace lumo {

// The suit a seat orders with a jack: its most frequent suit, jacks not counted. Ties go through
// the coin in suit order, so the last tied suit is the likeliest.
int ChooseSuit(const Hand& hand, RandomSource& coins);

}  // namespace lumo
