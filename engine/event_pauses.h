// How long the table rests around an event as it is shown, by the pauses of timings.h.
#pragma once

#include <optional>

#include "model/move.h"
#include "model/timings.h"

namespace lumo {

// A card drawn by force, or a jack that follows by itself, comes after a move's pause.
inline bool PausesBefore(const Event& e) {
    return (e.kind == Event::Kind::CardDrawn && e.forced) ||
           (e.kind == Event::Kind::CardLaid && e.automatic);
}

// Dealt cards arrive at the deal's own pace and the up-card rests a move's pause; nothing follows
// any other event.
inline std::optional<int> PauseAfter(const Event& e, int movePauseMs) {
    if (e.kind == Event::Kind::CardDealt) return DealStepMs(movePauseMs);
    if (e.kind == Event::Kind::UpCardTurned) return movePauseMs;
    return std::nullopt;
}

}  // namespace lumo
