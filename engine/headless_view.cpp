/*
 * Answers the table's questions for a seat name and a suit without a window.
 */
#include "engine/headless_view.h"

#include "model/names.h"

namespace lumo {

std::string HeadlessView::SeatName(int seat) {
    return StoredSeatName(state_, seat);
}

// A preset answer serves one call, then is cleared; without one the suggestion is returned.
int HeadlessView::AskSuit(int suggestion) {
    const int answer = suitAnswer_.value_or(suggestion);
    suitAnswer_.reset();
    return answer;
}

}  // namespace lumo
