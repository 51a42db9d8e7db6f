#include "ai/seat_memory.h"

#include "model/legality.h"
#include "model/seen_by_seat.h"

namespace lumo {

namespace {

// The memory is kept by card and by slot: an event that names neither is not remembered.
bool IsCardAndSlot(int card, int slot) {
    return card >= 1 && card <= kCardCount && slot >= 0 && slot < kHandSlots;
}

}  // namespace

void SeatMemory::Reset() {
    pile_.clear();
    stockKnown_ = false;
    stock_.clear();
    stockNext_ = 0;
    orderedSuit_ = 0;
    holder_.fill(0);
    slot_.fill(0);
    notHeld_.fill(0);
    drewThisTurn_.fill(false);
    toMove_ = 0;
}

void SeatMemory::Forget(const GameState& table) {
    Reset();
    for (int i = 0; i < table.PileCount; ++i)
        pile_.push_back(static_cast<int8_t>(table.Pile[i]));
    stockKnown_ = table.RoundRunning() && table.StockPos == 0;  // nothing to draw is known
    orderedSuit_ = table.OrderedSuit;
    toMove_ = table.CurrentPlayer;
}

void SeatMemory::Observe(const Event& shown, const GameState& table) {
    const Event e = AsSeenBy(shown, seat_, table);
    const int seat = e.seat;
    switch (e.kind) {
        case Event::Kind::NewGame:
        case Event::Kind::NewRound:
        case Event::Kind::GameAbandoned:
            Reset();
            break;
        case Event::Kind::UpCardTurned:
            pile_.push_back(e.card);
            break;
        case Event::Kind::UpJackTaken:
            if (!pile_.empty()) pile_.pop_back();
            if (HandClosedTo(table, seat, seat_) && IsCardAndSlot(e.card, e.slot)) {
                holder_[e.card] = static_cast<int8_t>(seat);
                slot_[e.card] = e.slot;
            }
            break;
        case Event::Kind::CardDrawn: {
            if (e.card == 0) break;  // the hand was full or the stock had nothing
            if (stockKnown_ && stockNext_ < stock_.size()) {
                const int card = stock_[stockNext_++];
                if (HandClosedTo(table, seat, seat_) && IsCardAndSlot(card, e.slot)) {
                    holder_[card] = static_cast<int8_t>(seat);
                    slot_[card] = e.slot;
                    notHeld_[seat] &= ~(uint64_t{1} << card);
                }
            } else if (HandClosedTo(table, seat, seat_)) {
                // A card the seat cannot see: it may be any of those the hand was known to lack.
                notHeld_[seat] = 0;
            }
            break;
        }
        case Event::Kind::StockClosed:
            if (seat >= 1 && seat <= kSeats) drewThisTurn_[seat] = true;
            break;
        case Event::Kind::StockRanOut:
            stockKnown_ = true;
            stock_.clear();
            stockNext_ = 0;
            break;
        case Event::Kind::StockRefilled:
            // The pile under its top card, in the order it was laid, is what will be drawn.
            if (pile_.size() == static_cast<size_t>(e.count) + 1) {
                stock_.assign(pile_.begin(), pile_.end() - 1);
                stockKnown_ = true;
            } else {
                stock_.clear();
                stockKnown_ = false;
            }
            stockNext_ = 0;
            if (!pile_.empty()) pile_.erase(pile_.begin(), pile_.end() - 1);
            break;
        case Event::Kind::CardLaid:
            pile_.push_back(e.card);
            if (IsCardAndSlot(e.card, 0)) holder_[e.card] = 0;
            orderedSuit_ = 0;
            if (seat >= 1 && seat <= kSeats) drewThisTurn_[seat] = false;
            break;
        case Event::Kind::SuitOrdered:
            orderedSuit_ = e.suit;
            break;
        case Event::Kind::MovesAgain:
            if (seat >= 1 && seat <= kSeats) drewThisTurn_[seat] = false;
            break;
        case Event::Kind::TurnPassed:
            // The seat that drew for its turn and laid nothing passed: nothing it held fitted.
            if (toMove_ >= 1 && toMove_ <= kSeats && drewThisTurn_[toMove_] &&
                HandClosedTo(table, toMove_, seat_) && !pile_.empty()) {
                uint64_t fitting = 0;
                const Cover cover(pile_.back(), orderedSuit_);
                for (int card = 1; card <= kCardCount; ++card)
                    if (cover.Fits(card)) fitting |= uint64_t{1} << card;
                notHeld_[toMove_] |= fitting;
            }
            drewThisTurn_.fill(false);
            toMove_ = seat;
            break;
        case Event::Kind::CardDealt:
        case Event::Kind::CardShown:
        case Event::Kind::RoundScored:
        case Event::Kind::GameOver:
        case Event::Kind::TableRestored:
            break;
    }
}

SeatMemory::Knowledge SeatMemory::KnownOf(const GameState& table) const {
    Knowledge known;
    // A memory that no longer agrees with the pile on the table knows nothing.
    if (table.PileCount < 0 || table.PileCount > kCardCount ||
        pile_.size() != static_cast<size_t>(table.PileCount))
        return known;
    for (int i = 0; i < table.PileCount; ++i)
        if (pile_[i] != table.Pile[i]) return known;

    if (stockKnown_ && stock_.size() - stockNext_ == static_cast<size_t>(table.StockLeft())) {
        known.stockKnown = true;
        known.stock.assign(stock_.begin() + static_cast<std::ptrdiff_t>(stockNext_), stock_.end());
    }
    for (int card = 1; card <= kCardCount; ++card) {
        const int seat = holder_[card];
        const int slot = slot_[card];
        // Which slots hold a card is there for every seat to see.
        if (seat == 0 || !HandClosedTo(table, seat, seat_) || table.Hands[seat][slot] == 0)
            continue;
        known.holder[card] = static_cast<int8_t>(seat);
        known.slot[card] = static_cast<int8_t>(slot);
    }
    for (int seat = 1; seat <= kSeats; ++seat)
        if (HandClosedTo(table, seat, seat_)) known.notHeld[seat] = notHeld_[seat];
    return known;
}

}  // namespace lumo
