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

// A card that moves glides to its place within the pause that follows the move, never beyond
// it, so motion costs a game no time. It takes three quarters of the pause, and the card rests
// in its place for the rest; at a slow speed it glides no longer than kGlideLongestMs. A glide
// shorter than two frames would only flicker and is left out, as it is at speed 0.
inline constexpr int kGlideFrameMs = 15;
inline constexpr int kGlideLongestMs = 250;
inline constexpr int kGlideShortestMs = 2 * kGlideFrameMs;
constexpr int GlideMs(int pauseMs) {
    const int glide = pauseMs * 3 / 4 < kGlideLongestMs ? pauseMs * 3 / 4 : kGlideLongestMs;
    return glide < kGlideShortestMs ? 0 : glide;
}

}  // namespace lumo
