// Every timing of the table in one place. The pause of a move is the speed the player chose;
// the rest are fixed.
#pragma once

namespace lumo {

inline constexpr int kFlashMs = 80;        // a refused card shows the blank card this long
inline constexpr int kPeekMs = 200;        // a face-down card shown by the peek
inline constexpr int kSpeedStepMs = 100;   // one step of the speed slider adds this to a pause
inline constexpr int kCreditsStepMs = 20;  // the about box's credits move one pixel this often

// The pause of a move (the game state's AnimDelay) for a position of the speed slider, and back.
constexpr int MovePauseMs(int sliderPosition) {
    return sliderPosition * kSpeedStepMs;
}
constexpr int SliderPositionOf(int movePauseMs) {
    return movePauseMs / kSpeedStepMs;
}

// Dealt cards arrive three times as fast as moves are made.
constexpr int DealStepMs(int movePauseMs) {
    return movePauseMs / 3;
}

}  // namespace lumo
