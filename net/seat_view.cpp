#include "net/seat_view.h"

#include <algorithm>

#include "ai/strong_player.h"
#include "model/seen_by_seat.h"

namespace lumo::net {

namespace {

// The cards left in the hands count at a round's end, and every seat sees them.
bool SeesHand(const GameState& state, int viewer, int seat, const SeatMask& privateHands) {
    return seat == viewer || (state.HandOpen(seat) && !privateHands[seat]) ||
           state.phase == Phase::RoundOver || state.phase == Phase::GameOver;
}

}  // namespace

SeatView ViewOf(const GameState& s, int seat, long long step, const SeatMask& privateHands) {
    SeatView v;
    v.step = step;
    v.seat = seat;
    v.playerCount = s.PlayerCount;
    v.phase = s.phase;
    v.currentPlayer = s.CurrentPlayer;
    v.orderedSuit = s.OrderedSuit;
    for (int i = 0; i < s.PlayerCount; ++i) {
        const int other = SeatInPlay(s.PlayerCount, i);
        uint32_t usedSlots = 0;
        for (int slot = 0; slot < kHandSlots; ++slot)
            if (s.Hands[other][slot] != 0) usedSlots |= 1u << slot;
        v.handSlots[other] = usedSlots;
        v.handCount[other] = std::popcount(usedSlots);
        v.handOpen[other] = SeesHand(s, seat, other, privateHands);
        if (v.handOpen[other]) v.hands[other] = s.Hands[other];
    }
    v.pile.assign(s.Pile.begin(), s.Pile.begin() + std::clamp(s.PileCount, 0, kCardCount));
    v.stockLeft = std::max(s.StockLeft(), 0);
    for (int other = 1; other <= kSeats; ++other) {
        v.scores[other] = s.Scores[other];
        v.letters[other] = s.Letters[other];
    }
    v.historyRows = static_cast<int>(s.ScoreHistory.size());
    return v;
}

// The same filter as a seat's own memory reads the table through, and the hands that lie open
// on the host's screen for their person alone.
Event EventForSeat(const Event& event, int seat, const GameState& state,
                   const SeatMask& privateHands) {
    Event seen = AsSeenBy(event, seat, state);
    const bool intoHand =
        event.kind == Event::Kind::CardDealt || event.kind == Event::Kind::CardDrawn;
    if (intoHand && event.card != 0 && event.seat != seat && event.seat >= 1 &&
        event.seat <= kSeats && privateHands[event.seat])
        seen.card = kHiddenCard;
    return seen;
}

std::vector<int> UnseenCards(const SeatView& view) {
    std::array<bool, kCardCount + 1> seen{};
    for (int card : view.pile)
        seen[card] = true;
    for (int other = 1; other <= kSeats; ++other)
        if (view.handOpen[other])
            for (int card : view.hands[other])
                seen[card] = true;
    std::vector<int> unseen;
    for (int card = 1; card <= kCardCount; ++card)
        if (!seen[card]) unseen.push_back(card);
    return unseen;
}

Hand HandInView(const SeatView& v, int seat) {
    if (v.handOpen[seat]) return v.hands[seat];
    Hand hand{};
    for (int slot = 0; slot < kHandSlots; ++slot)
        if (v.handSlots[seat] >> slot & 1u) hand[slot] = kHiddenCard;
    return hand;
}

GameState TableFromView(const SeatView& v, const std::vector<ScoreRow>& history, uint64_t seed) {
    GameState s;
    s.PlayerCount = v.playerCount;
    s.MovePause = 0;
    s.phase = v.phase;
    s.CurrentPlayer = v.currentPlayer;
    s.OrderedSuit = v.orderedSuit;
    for (int seat = 1; seat <= kSeats; ++seat) {
        s.PlayerKind[seat] = 1;
        s.CardsClosed[seat] = v.handOpen[seat] ? 0 : 1;
        s.Scores[seat] = v.scores[seat];
        s.Letters[seat] = v.letters[seat];
    }
    s.ScoreHistory = history;
    // The reader refuses a view of more cards than the deck; the table is bounded all the same.
    const size_t pileCount = std::min(v.pile.size(), s.Pile.size());
    s.PileCount = static_cast<int32_t>(pileCount);
    std::copy_n(v.pile.begin(), pileCount, s.Pile.begin());

    // The seat's own hand and the open hands as they are; every other occupied slot and every
    // place of the stock still to draw is a place for a card the seat cannot see.
    for (int i = 0; i < v.playerCount; ++i) {
        const int seat = SeatInPlay(v.playerCount, i);
        s.Hands[seat] = HandInView(v, seat);
        s.HandCount[seat] = v.handCount[seat];
    }
    // The stock still to draw, from position 1 on; what was drawn of it is gone anyway.
    const int left = std::min(v.stockLeft, kCardCount);
    for (int p = 1; p <= left; ++p)
        s.Stock[p] = kHiddenCard;
    s.StockSize = left;
    s.StockPos = left > 0 ? 1 : 0;
    return DealUnseenCards(s, v.seat, seed);
}

}  // namespace lumo::net
