/*
 * Decides which hands are face down to a viewer and masks the card in a copy of the event, leaving
 * the original whole.
 */
#include "model/seen_by_seat.h"

namespace lumo {

bool HandClosedTo(const GameState& table, int owner, int viewer) {
    // The range check comes first, so seat 0 never reaches the table.
    return owner != viewer && owner >= 1 && owner <= kSeats && table.HandClosed(owner);
}

Event AsSeenBy(const Event& event, int seat, const GameState& table) {
    Event seen = event;
    const bool intoHand =
        event.kind == Event::Kind::CardDealt || event.kind == Event::Kind::CardDrawn;
    if (intoHand && event.card != 0 && HandClosedTo(table, event.seat, seat))
        seen.card = kHiddenCard;
    return seen;
}

}  // namespace lumo
