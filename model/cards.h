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

// Picture ids that are not card faces.
inline constexpr int kPictureEmpty = 37;
inline constexpr int kPictureBack = 38;
inline constexpr int kPictureBackDimmed = 39;

namespace detail {
inline constexpr std::array<int, 9> kRankValues = {6, 7, 8, 9, 10, kJack, kQueen, kKing, kAce};
}

// Suit and value straight from the id; 0 for anything that is not a card, so that an empty hand
// slot is never taken for a jack and never matches a suit or a value.
constexpr int CardSuit(int id) {
    return id >= 1 && id <= kCardCount ? (id - 1) / 9 + 1 : 0;
}
constexpr int CardValue(int id) {
    return id >= 1 && id <= kCardCount ? detail::kRankValues[(id - 1) % 9] : 0;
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

// "CARD" followed by the suit and the value code: "CARD12" is the jack of spades.
std::string CardPictureName(int id);

// The resource name a card-sized picture shows: a face for 1..36, "EMPTY" for 37, otherwise the
// back of the design (the dimmed one for 39). A design outside 1..4 falls back to design 1.
std::string PictureResourceName(int pictureId, int backDesign);

// Readable name of a card for logs and the command line, e.g. "10♠", "Д♥" (UTF-8).
std::string CardLabel(int id);

}  // namespace lumo
