// The table's numbered pictures: 1..64 the hand places (picture k of seat s shows its hand slot
// k - 1 - 16 (s - 1)), then the stock, the pile and the ordered suit.
#pragma once

#include "model/game_state.h"

namespace lumo {

inline constexpr int kStockImage = 65;
inline constexpr int kPileImage = 66;
inline constexpr int kSuitImage = 67;
inline constexpr int kLastImage = kSuitImage;
inline constexpr int kLastHandImage = kHandSlots * kSeats;

constexpr int HandImage(int seat, int slot) {
    return kHandSlots * (seat - 1) + slot + 1;
}
constexpr bool IsHandImage(int image) {
    return image >= 1 && image <= kLastHandImage;
}
constexpr int SeatOfImage(int image) {
    return (image - 1) / kHandSlots + 1;
}
constexpr int SlotOfImage(int image) {
    return (image - 1) % kHandSlots;
}

}  // namespace lumo
