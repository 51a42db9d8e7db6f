// What may be laid on what, what a laid card does, and which moves a seat has.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "model/cards.h"
#include "model/game_state.h"

namespace lumo {

inline constexpr int kAnyTop = -1;  // stands for the top card while the pile is empty

namespace detail {
inline constexpr uint64_t kAllCards = ((uint64_t{1} << kCardCount) - 1) << 1;
// By suit 0..4 and by value code 0..11: the cards of that suit or value (none for 0).
constexpr std::array<uint64_t, 5> MakeSuitCards() {
    std::array<uint64_t, 5> cards{};
    for (int card = 1; card <= kCardCount; ++card)
        cards[CardSuit(card)] |= uint64_t{1} << card;
    return cards;
}
constexpr std::array<uint64_t, kAce + 1> MakeValueCards() {
    std::array<uint64_t, kAce + 1> cards{};
    for (int card = 1; card <= kCardCount; ++card)
        cards[CardValue(card)] |= uint64_t{1} << card;
    return cards;
}
inline constexpr std::array<uint64_t, 5> kSuitCards = MakeSuitCards();
inline constexpr std::array<uint64_t, kAce + 1> kValueCards = MakeValueCards();
// By top card 0..36 (0: none) with no suit ordered: the cards that may go on it.
constexpr uint64_t CoveringCards(int top) {
    return kValueCards[kJack] | kSuitCards[CardSuit(top)] | kValueCards[CardValue(top)];
}
constexpr std::array<uint64_t, kCardCount + 1> MakeCoveringCards() {
    std::array<uint64_t, kCardCount + 1> cards{};
    for (int top = 0; top <= kCardCount; ++top)
        cards[top] = CoveringCards(top);
    return cards;
}
inline constexpr std::array<uint64_t, kCardCount + 1> kCoveringCards = MakeCoveringCards();
}  // namespace detail

// What a card must be to go on a top card (kAnyTop for an empty pile) while orderedSuit (<= 0:
// none) holds: worked out once as the set of cards that fit (bit c for card c), then asked of
// many cards without a branch.
class Cover {
  public:
    constexpr Cover(int top, int orderedSuit) : fits_(FittingCards(top, orderedSuit)) {}
    constexpr bool Fits(int card) const {
        return static_cast<unsigned>(card) <= kCardCount && (fits_ >> card & 1u);
    }

  private:
    static constexpr uint64_t FittingCards(int top, int orderedSuit) {
        using namespace detail;
        if (top == kAnyTop) return kAllCards;
        const uint64_t jacks = kValueCards[kJack];
        if (orderedSuit > 0) return jacks | (orderedSuit <= 4 ? kSuitCards[orderedSuit] : 0);
        return static_cast<unsigned>(top) <= kCardCount ? kCoveringCards[top] : CoveringCards(top);
    }

    uint64_t fits_;
};

// card may be laid on top (kAnyTop for an empty pile) while orderedSuit (<= 0: none) holds.
constexpr bool CanCover(int card, int top, int orderedSuit) {
    return Cover(top, orderedSuit).Fits(card);
}

// Aces, sevens and the king of hearts always; sixes with two players, eights with three.
constexpr bool ObligesAnotherMove(int suit, int value, int playerCount) {
    return value == kAce || value == 7 || (value == kKing && suit == kHearts) ||
           (value == 6 && playerCount == 2) || (value == 8 && playerCount == 3);
}
namespace detail {
constexpr uint64_t MakeObligingCards(int playerCount) {
    uint64_t cards = 0;
    for (int card = 1; card <= kCardCount; ++card)
        if (ObligesAnotherMove(CardSuit(card), CardValue(card), playerCount))
            cards |= uint64_t{1} << card;
    return cards;
}
// By player count 0..4.
inline constexpr std::array<uint64_t, kSeats + 1> kObligingCards = {
    MakeObligingCards(0), MakeObligingCards(1), MakeObligingCards(2), MakeObligingCards(3),
    MakeObligingCards(4)};
}  // namespace detail

// The cards that oblige another move with `playerCount` players (bit c for card c).
constexpr uint64_t ObligingCards(int playerCount) {
    return static_cast<unsigned>(playerCount) <= kSeats ? detail::kObligingCards[playerCount]
                                                        : detail::MakeObligingCards(playerCount);
}

constexpr bool CardObligesAnotherMove(int card, int playerCount) {
    return static_cast<unsigned>(card) <= kCardCount && (ObligingCards(playerCount) >> card & 1u);
}

// What a card does once it lies on the pile, whether laid or turned up by the deal.
struct CardEffect {
    bool movesAgain = false;  // its player moves again
    int draws = 0;            // the next seat draws this many first: 2 after a seven, 4 after K♥
    int advance = 1;          // otherwise the turn moves on this many seats: 2 past a six, 3 past
                              // an eight with four players
    bool ordersSuit = false;  // a jack: its player orders the suit to follow

    // A player who lays the last card of the hand goes out, unless the card makes somebody miss
    // a turn or its player move again.
    bool EndsRoundWhenLast() const { return !movesAgain && advance == 1; }
};

namespace detail {
constexpr CardEffect WorkOutEffect(int card, int playerCount) {
    CardEffect effect;
    const int v = CardValue(card);
    if (CardObligesAnotherMove(card, playerCount)) {
        effect.movesAgain = true;
        effect.advance = 0;
        if (v == 7) effect.draws = 2;
        if (IsKingOfHearts(card)) effect.draws = 4;
    } else if (v == 6) {
        effect.advance = 2;
    } else if (v == 8 && playerCount == 4) {
        effect.advance = 3;
    } else if (v == kJack) {
        effect.ordersSuit = true;
    }
    return effect;
}
// By player count 0..4 and card 0..36, looked up on every card laid without a branch on it.
using EffectTable = std::array<std::array<CardEffect, kCardCount + 1>, kSeats + 1>;
constexpr EffectTable MakeEffects() {
    EffectTable effects{};
    for (int players = 0; players <= kSeats; ++players)
        for (int card = 0; card <= kCardCount; ++card)
            effects[players][card] = WorkOutEffect(card, players);
    return effects;
}
inline constexpr EffectTable kEffects = MakeEffects();
}  // namespace detail

constexpr CardEffect EffectOf(int card, int playerCount) {
    if (static_cast<unsigned>(card) <= kCardCount && static_cast<unsigned>(playerCount) <= kSeats)
        return detail::kEffects[playerCount][card];
    return detail::WorkOutEffect(card, playerCount);
}

// The moves open to a seat: the hand cards it may lay, a draw from the stock, a pass. Only the
// seat to move in a round that runs has any: it draws while the stock is offered to it and passes
// once it drew; on the pile the dealer emptied it only lays, any card.
struct MoveList {
    uint32_t cardSlots = 0;  // bit k: the card in hand slot k may be laid
    bool draw = false;
    bool pass = false;

    bool MayLay(int slot) const { return slot >= 0 && slot < 16 && (cardSlots >> slot & 1u); }
    bool AnyCard() const { return cardSlots != 0; }
    int FirstSlot() const { return cardSlots == 0 ? -1 : std::countr_zero(cardSlots); }
    int CardCount() const { return std::popcount(cardSlots); }
    // Exactly one card may be laid.
    bool OneCard() const { return cardSlots != 0 && (cardSlots & (cardSlots - 1)) == 0; }
};

MoveList LegalMoves(const GameState& state, int seat);

// The top card a laid card must fit: kAnyTop on the pile the dealer emptied.
inline int TopForPlay(const GameState& state) {
    return state.phase == Phase::MustLay ? kAnyTop : state.TopCard();
}

}  // namespace lumo
