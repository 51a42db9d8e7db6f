// Every timing of the table in one place. The pause of a move is the speed the player chose;
// the rest are fixed.
#pragma once

namespace lumo {

inline constexpr int kFlashMs = 80;        // a refused card shows the blank card this long
inline constexpr int kPeekMs = 200;        // a face-down card shown by the peek
inline constexpr int kSpeedStepMs = 100;   // one step of the speed slider adds this to a pause
inline constexpr int kCreditsStepMs = 20;  // the about box's credits move one pixel this often

// A guest's table held by a modal dialog of another window looks again this soon whether it
// has closed.
inline constexpr int kHeldLookAgainMs = 50;

// A guest whose connection to the host's table broke tries to take its seat back: first after
// kReconnectFirstMs, then each time after twice as long, never after more than
// kReconnectLongestMs, and gives up after kReconnectAttempts tries (some two minutes in all).
inline constexpr int kReconnectFirstMs = 500;
inline constexpr int kReconnectLongestMs = 8000;
inline constexpr int kReconnectAttempts = 20;
constexpr int ReconnectDelayMs(int attempt) {
    int delay = kReconnectFirstMs;
    for (int i = 0; i < attempt && delay < kReconnectLongestMs; ++i)
        delay *= 2;
    return delay < kReconnectLongestMs ? delay : kReconnectLongestMs;
}

// A served table whose guests have all dropped plays their seats with the computer, one move at
// a time this far apart (as a computer's card takes at the window's usual speed), so that the
// game does not run away from them while they come back.
inline constexpr int kAbsentSeatMoveMs = 600;
// A served table whose guests have all dropped waits this long for one of them to come back
// before it plays out its game.
inline constexpr int kGuestsReturnMs = 3 * 60 * 1000;

// The pause of a move (the game state's MovePause) for a position of the speed slider, and back.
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
