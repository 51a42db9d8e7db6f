#include "engine/headless_view.h"

#include "model/names.h"

namespace lumo {

std::string HeadlessView::SeatName(int seat) {
    if (state_.PlayerKind[seat] != 0) return ComputerName(state_.CompNameIndex[seat]);
    return Cp1251ToUtf8(state_.PlayerNames[seat]);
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
