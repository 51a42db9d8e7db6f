// A card by suit and value, short enough for tables of cases.
#pragma once

#include "model/cards.h"

namespace lumo::testing {

inline int C(int suit, int value) {
    return CardId(suit, value);
}

}  // namespace lumo::testing
