// How long a table rests around a move and its events as it plays them out, by the pauses of
// timings.h: the one home of pacing for the window's own table, a guest's table and the
// headless loop's listeners. The engine itself never waits.
#pragma once

#include <optional>

#include "model/move.h"
#include "model/timings.h"

namespace lumo {

// A pause of no length is a pause all the same: the table takes in what waits meanwhile.
struct EventPauses {
    std::optional<int> before;
    std::optional<int> after;
};

// A card drawn by force, or a jack that follows by itself, comes after a move's pause.
inline bool PausesBefore(const Event& e) {
    return (e.kind == Event::Kind::CardDrawn && e.forced) ||
           (e.kind == Event::Kind::CardLaid && e.automatic);
}

// Dealt cards arrive at the deal's own pace; the up-card and the card a computer shows from its
// closed hand before laying it rest a move's pause. Nothing follows any other event.
inline std::optional<int> PauseAfter(const Event& e, int movePauseMs) {
    if (e.kind == Event::Kind::CardDealt) return DealStepMs(movePauseMs);
    if (e.kind == Event::Kind::UpCardTurned || e.kind == Event::Kind::CardShown) return movePauseMs;
    return std::nullopt;
}

// The pauses around an event of the table's own moves, as the events themselves tell them.
inline EventPauses PausesAround(const Event& e, int movePauseMs) {
    return {PausesBefore(e) ? std::optional<int>(movePauseMs) : std::nullopt,
            PauseAfter(e, movePauseMs)};
}

// What the table waits for before a computer's move: a move's pause, and before a card a second
// one, which a card of a closed hand spends shown in its place (the CardShown's own pause). The
// suit it orders with its jack follows the jack at once. The pass after a draw in vain and the
// deal of a table of computers wait one move's pause (`first`).
struct MovePauses {
    std::optional<int> first;
    std::optional<int> second;
};
inline MovePauses PausesBeforeComputerMove(const Move& move, bool closedHand, int movePauseMs) {
    if (move.kind == Move::Kind::OrderSuit) return {};
    const bool showsCard = move.kind == Move::Kind::Lay && closedHand;
    if (move.kind == Move::Kind::Lay && !showsCard) return {movePauseMs, movePauseMs};
    return {movePauseMs, std::nullopt};
}
inline int PauseBeforeAutomaticMove(int movePauseMs) {
    return movePauseMs;
}

// The pauses around an event of a game played elsewhere (a guest's table), which knows the moves
// only by their events: besides the events' own, another seat's draw or card comes after a
// move's pause, as a computer's does at a table of the window's own, and so does a card shown
// (its card then follows after the shown card's pause). `previous` is the event shown before it;
// `ownSeat` the seat played at this screen.
inline EventPauses PausesAroundSeen(const Event& e, const Event& previous, int ownSeat,
                                    int movePauseMs) {
    using Kind = Event::Kind;
    const bool other = e.seat != ownSeat;
    const bool before =
        PausesBefore(e) ||
        (other && (e.kind == Kind::CardDrawn ||
                   (e.kind == Kind::CardLaid && previous.kind != Kind::CardShown))) ||
        e.kind == Kind::CardShown ||
        // Another seat that drew passes after a pause, as the computer does.
        (e.kind == Kind::TurnPassed && previous.kind == Kind::StockClosed &&
         previous.seat != ownSeat);
    return {before ? std::optional<int>(movePauseMs) : std::nullopt, PauseAfter(e, movePauseMs)};
}

}  // namespace lumo
