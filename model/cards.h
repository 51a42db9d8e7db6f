// The card catalogue: every card is an id 1..36, four blocks of nine ranks, one block per suit.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace lumo {

inline constexpr int kCardCount = 36;

// Suits.
inline constexpr int kSpades = 1;
inline constexpr int kClubs = 2;
inline constexpr int kDiamonds = 3;
inline constexpr int kHearts = 4;

// Value codes: number cards carry their number, the court cards and the ace a code of their own.
inline constexpr int kJack = 2;
inline constexpr int kQueen = 3;
inline constexpr int kKing = 4;
inline constexpr int kAce = 11;

namespace detail {
inline constexpr std::array<int, 9> kRankValues = {6, 7, 8, 9, 10, kJack, kQueen, kKing, kAce};

// Suit and value by id, 0 at index 0: looked up on every move the rules and the computer weigh.
constexpr std::array<int8_t, kCardCount + 1> MakeSuits() {
    std::array<int8_t, kCardCount + 1> suits{};
    for (int id = 1; id <= kCardCount; ++id)
        suits[id] = static_cast<int8_t>((id - 1) / 9 + 1);
    return suits;
}
constexpr std::array<int8_t, kCardCount + 1> MakeValues() {
    std::array<int8_t, kCardCount + 1> values{};
    for (int id = 1; id <= kCardCount; ++id)
        values[id] = static_cast<int8_t>(kRankValues[(id - 1) % 9]);
    return values;
}
inline constexpr std::array<int8_t, kCardCount + 1> kSuits = MakeSuits();
inline constexpr std::array<int8_t, kCardCount + 1> kValues = MakeValues();
}  // namespace detail

// Suit and value straight from the id; 0 for anything that is not a card, so that an empty hand
// slot is never taken for a jack and never matches a suit or a value.
constexpr int CardSuit(int id) {
    return static_cast<unsigned>(id) <= kCardCount ? detail::kSuits[id] : 0;
}
constexpr int CardValue(int id) {
    return static_cast<unsigned>(id) <= kCardCount ? detail::kValues[id] : 0;
}
constexpr int CardId(int suit, int value) {
    for (int r = 0; r < 9; ++r)
        if (detail::kRankValues[r] == value) return (suit - 1) * 9 + r + 1;
    return 0;
}
constexpr bool IsJack(int id) {
    return CardValue(id) == kJack;
}
constexpr bool IsKingOfHearts(int id) {
    return CardValue(id) == kKing && CardSuit(id) == kHearts;
}

// Points a card left in a hand is worth at the end of a round (a nine counts nothing).
constexpr int CardPoints(int id) {
    const int v = CardValue(id);
    return v == 9 ? 0 : v;
}

// Readable name of a card for logs and the command line, e.g. "10♠", "Д♥" (UTF-8).
std::string CardLabel(int id);
// Its parts: the rank ("10", "Д") and the sign of a suit 1..4 ("♠"; "?" for anything else).
std::string RankLabel(int id);
std::string SuitSign(int suit);

}  // namespace lumo
