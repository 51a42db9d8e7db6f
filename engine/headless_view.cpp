#include "engine/headless_view.h"

#include "model/names.h"

namespace lumo {

std::string HeadlessView::SeatName(int seat) {
    return StoredSeatName(state_, seat);
}

int HeadlessView::AskSuit(int suggestion) {
    const int answer = suitAnswer_.value_or(suggestion);
    suitAnswer_.reset();
    return answer;
}

bool HeadlessView::OptionChecked(Option option) {
    switch (option) {
        case Option::AutoMove:
            return options.autoMove;
        case Option::AutoDeal:
            return options.autoDeal;
        case Option::AutoSave:
            return options.autoSave;
    }
    return false;
}

}  // namespace lumo
