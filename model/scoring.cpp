/*
 * Turns the cards left in hands into points, and points into scores, letters and a winner.
 * ScoreOfRound prices each hand and passes the points to ScoreOfPoints, which runs ScoreSeat for
 * each seat in play and collects the outcome in a RoundScore. The state is only read here, so the
 * caller must store that outcome before ResultOfGame, which reads letters and scores from the
 * state.
 */
#include "model/scoring.h"

#include "model/cards.h"

namespace lumo {

namespace {

// Points of the cards left in a hand; a hand of nothing but jacks costs 18 more for each.
int32_t HandValue(const GameState& s, int seat) {
    int32_t value = 0;
    int held = 0;
    int jacks = 0;
    // Every slot, without a branch on the cards: an empty one counts nothing.
    for (int slot = 0; slot < kHandSlots; ++slot) {
        const int card = s.Hands[seat][slot];
        value += CardPoints(card);
        held += card != 0;
        jacks += IsJack(card);
    }
    // Two jacks and nothing else add 36 to their card points; one other card in the hand cancels
    // the whole surcharge.
    if (held >= 1 && jacks == held) value += 18 * held;
    return value;
}

}  // namespace

RoundScore ScoreOfRound(const GameState& s, int jackRunLength) {
    int multiplier = 1;
    int queenBonus = 0;
    if (jackRunLength > 0) {
        // A run of three jacks multiplies the other hands by 6. The top card is not looked at in
        // this case, so the two multipliers never combine.
        multiplier = 2 * jackRunLength;
    } else {
        const int top = s.TopCard();
        if (IsJack(top)) multiplier = 2;
        if (CardValue(top) == kQueen) queenBonus = CardSuit(top) == kSpades ? -20 : -10;
    }

    std::array<int32_t, kSeats + 1> points{};
    for (int column = 0; column < s.PlayerCount; ++column) {
        const int seat = SeatInPlay(s.PlayerCount, column);
        const int32_t hand = HandValue(s, seat);
        // With an empty hand and a queen on top, the points of the seat that went out are
        // negative, which lowers its score.
        points[seat] = seat == s.CurrentPlayer ? hand + queenBonus : hand * multiplier;
    }
    return ScoreOfPoints(s, points);
}

RoundScore ScoreOfPoints(const GameState& s, const std::array<int32_t, kSeats + 1>& points) {
    RoundScore result;
    result.scores = s.Scores;
    result.letters = s.Letters;
    for (int column = 0; column < s.PlayerCount; ++column) {
        const int seat = SeatInPlay(s.PlayerCount, column);
        result.points[seat] = points[seat];
        const SeatAfterRound after =
            ScoreSeat(result.scores[seat], result.letters[seat], points[seat]);
        // Only a letter gained in this round counts, so a seat that already had four does not end
        // the game again.
        if (after.letters > result.letters[seat] && after.letters >= kLettersToLose) {
            result.fourthLetter[seat] = true;
            result.gameOver = true;
        }
        result.row[column] = after.entry;
        result.scores[seat] = after.score;
        result.letters[seat] = after.letters;
    }
    return result;
}

// A score past the limit costs a letter and starts again from nothing; a score of exactly the
// limit starts again too, without a letter.
SeatAfterRound ScoreSeat(int32_t score, int32_t letters, int32_t points) {
    if (points == 0) return {score, score, letters};
    score += points;
    // From 95, 10 points make 105: the entry is -1000 for a first letter and the score restarts at
    // 0. From 95, 5 points reach exactly 100 and give 0 with no letter.
    if (score > kScoreLimit) return {LetterEntry(letters + 1), 0, letters + 1};
    if (score == kScoreLimit) score = 0;
    return {score, score, letters};
}

std::string LettersTaken(int count) {
    static const char* const kWord[kLettersToLose] = {"Л", "У", "М", "О"};
    std::string letters;
    for (int i = 0; i < count && i < kLettersToLose; ++i)
        letters += kWord[i];
    return letters;
}

int GameResult::LoserCount() const {
    int count = 0;
    for (bool l : lost)
        count += l;
    return count;
}

GameResult ResultOfGame(const GameState& s) {
    GameResult result;
    int bestLosses = kLettersToLose, bestScore = 4 * kScoreLimit;
    result.winner = 1;
    for (int i = 0; i < s.PlayerCount; ++i) {
        const int seat = SeatInPlay(s.PlayerCount, i);
        const int losses = s.Letters[seat];
        const int score = s.Scores[seat];
        result.lost[seat] = losses >= kLettersToLose;
        // On a full tie the seat to move replaces an earlier seat, and a later equal seat cannot
        // replace it; between other equal seats the first in column order stays.
        const bool better = losses < bestLosses || (losses == bestLosses && score < bestScore) ||
                            (losses == bestLosses && score == bestScore && seat == s.CurrentPlayer);
        if (better) {
            result.winner = seat;
            bestLosses = losses;
            bestScore = score;
        }
    }
    return result;
}

}  // namespace lumo
