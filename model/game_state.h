// The one record of a game: the seats, the cards, whose turn it is and what it may do, and the
// scores. A plain value: copy it to look ahead, and change it only through the rules (rules.h).
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "model/cards.h"

namespace lumo {

inline constexpr int kSeats = 4;
inline constexpr int kHandSlots = 16;

// A hand's cards by slot 0..15; 0 is an empty slot. A card keeps its slot while it is held.
using Hand = std::array<int32_t, kHandSlots>;

using ScoreRow = std::array<int32_t, 4>;

// Where the game stands. Between two moves it is one of these; OrderSuit lasts only from a jack
// to the suit its player orders.
enum class Phase : uint8_t {
    NoGame,     // nothing dealt yet, or the game was given up
    ToMove,     // the seat to move lays a card or draws: the stock is offered to it
    Drawn,      // it drew for this turn (or the stock had nothing left): it lays a card or passes
    MustLay,    // the dealer took the up-card jack: any card goes on the empty pile, nothing else
    OrderSuit,  // the seat that laid a jack orders the suit to follow
    RoundOver,  // the round is scored; the next deal waits
    GameOver,   // a seat took its fourth letter
};

constexpr bool IsRoundRunning(Phase phase) {
    return phase == Phase::ToMove || phase == Phase::Drawn || phase == Phase::MustLay ||
           phase == Phase::OrderSuit;
}
constexpr bool IsGameRunning(Phase phase) {
    return phase != Phase::NoGame && phase != Phase::GameOver;
}

struct GameState {
    GameState();

    // The seats, by number 1..4 (index 0 unused).
    int32_t PlayerCount = 2;
    std::array<int32_t, kSeats + 1> PlayerKind{};   // 0 a person, 1 the computer
    std::array<int32_t, kSeats + 1> CardsClosed{};  // 1: the hand lies face down
    std::array<int32_t, kSeats + 1> ComputerNameIndex{};
    std::array<std::string, kSeats + 1> PlayerNames;  // Windows-1251 bytes, at most 10
    // Kept with the game in its files: the pause of a move and the design of the backs.
    int32_t MovePause = 300;  // milliseconds
    int32_t BackDesign = 1;

    // The cards.
    std::array<int32_t, kCardCount> Pile{};       // bottom first
    std::array<int32_t, kCardCount + 1> Stock{};  // [1..36]; drawn from StockPos on
    std::array<Hand, kSeats + 1> Hands{};         // [seat][slot]
    std::array<int32_t, kSeats + 1> HandCount{};
    int32_t PileCount = 0;
    int32_t StockPos = 0;  // 0: no stock left to draw
    int32_t StockSize = 0;
    int32_t OrderedSuit = 0;  // 1..4 while a jack's order holds, else 0

    // The turn.
    int32_t CurrentPlayer = 1;
    Phase phase = Phase::NoGame;
    // A computer seat's own mark that it has not drawn yet in its turn: set as each of its turns
    // starts, cleared when it draws. The saved-game format keeps it whenever no person is to move.
    bool ComputerMayDraw = false;

    // The score.
    std::array<int32_t, kSeats + 1> Scores{};
    std::array<int32_t, kSeats + 1> Letters{};  // letters taken
    std::vector<ScoreRow> ScoreHistory;

    int TopCard() const { return PileCount > 0 ? Pile[PileCount - 1] : 0; }
    int StockLeft() const { return StockPos == 0 ? 0 : StockSize - StockPos + 1; }
    int NextStockCard() const { return StockPos == 0 ? 0 : Stock[StockPos]; }
    // The slot of `seat`'s hand that holds `card` (0: the first empty slot), or -1.
    int SlotOf(int seat, int card) const {
        // Every slot, without a branch on the cards, which no predictor guesses.
        uint32_t found = 0;
        for (int slot = 0; slot < kHandSlots; ++slot)
            found |= static_cast<uint32_t>(Hands[seat][slot] == card) << slot;
        return found == 0 ? -1 : std::countr_zero(found);
    }
    // The seat kinds and hand looks as the files keep them (0 or 1), read by name.
    bool IsComputer(int seat) const { return PlayerKind[seat] == 1; }
    bool IsPerson(int seat) const { return PlayerKind[seat] == 0; }
    bool HandClosed(int seat) const { return CardsClosed[seat] == 1; }
    bool HandOpen(int seat) const { return CardsClosed[seat] == 0; }
    bool RoundRunning() const { return IsRoundRunning(phase); }
    bool GameRunning() const { return IsGameRunning(phase); }
};

// Seats in play in table order: 1, 3 with two players; 1..3 with three; 1..4 with four.
constexpr int SeatInPlay(int playerCount, int i) {
    return playerCount == 2 && i == 1 ? 3 : i + 1;
}
constexpr bool IsSeatInPlay(int playerCount, int seat) {
    return playerCount == 2 ? (seat == 1 || seat == 3) : seat >= 1 && seat <= playerCount;
}

// The seat k places after current in the play order (k = 0: current itself). Two players sit at
// seats 1 and 3 and take turns.
constexpr int SeatAfter(int playerCount, int current, int k) {
    if (playerCount == 2) return k % 2 == 0 ? current : (current == 1 ? 3 : 1);
    // Within two rounds of the table (every move of the game) without a division.
    const int i = current - 1 + k;
    if (i >= 0 && i < 2 * playerCount) return (i < playerCount ? i : i - playerCount) + 1;
    return i % playerCount + 1;
}

// What is wrong with where the cards lie, or an empty string: the seat to move in play, pile and
// stock positions in range, every card 1..36 in exactly one place among the hands (of seats in
// play), the pile and the part of the stock still to draw, hand counts that agree, an ordered
// suit only on a jack. Said in Russian: a refused saved game shows it to the player.
std::string CheckCardPlacement(const GameState& s);

// The same, and what holds between any two moves of a round: an empty pile exactly while the
// dealer must lay on it, nothing above the pile's top.
std::string CheckRoundInvariants(const GameState& s);

}  // namespace lumo
