#include "storage/saved_game.h"

#include "model/scoring.h"
#include "storage/byte_io.h"

namespace lumo {

bool MayDrawToStore(const GameState& s) {
    const bool humanToMove =
        s.CurrentPlayer >= 1 && s.CurrentPlayer <= kSeats && s.IsPerson(s.CurrentPlayer);
    if (humanToMove && s.RoundRunning()) return s.phase == Phase::ToMove;
    return s.ComputerMayDraw;
}

bool RoundOverToStore(const GameState& s) {
    return s.phase == Phase::RoundOver || s.phase == Phase::GameOver || s.phase == Phase::NoGame;
}

std::vector<uint8_t> EncodeSavedGame(const GameState& s, const Options& options) {
    ByteWriter out;
    WriteSettingsRecord(out, s, options);
    out.Int32(s.CurrentPlayer);
    for (int i = 0; i < kCardCount; ++i)
        out.Int32(s.Pile[i]);
    for (int p = 1; p <= kCardCount; ++p)
        out.Int32(s.Stock[p]);
    out.Int32(s.PileCount);
    out.Int32(s.StockPos);
    out.Int32(s.StockSize);
    for (int seat = 1; seat <= kSeats; ++seat)
        for (int slot = 0; slot < kHandSlots; ++slot)
            out.Int32(s.Hands[seat][slot]);
    for (int seat = 1; seat <= kSeats; ++seat)
        out.Int32(s.HandCount[seat]);
    for (int seat = 1; seat <= kSeats; ++seat)
        out.Int32(s.Scores[seat]);
    for (int seat = 1; seat <= kSeats; ++seat)
        out.Int32(s.Letters[seat]);
    out.Byte(MayDrawToStore(s) ? 1 : 0);
    out.Byte(RoundOverToStore(s) ? 1 : 0);
    out.Int32(s.OrderedSuit);
    out.Int32(static_cast<int32_t>(s.ScoreHistory.size()));
    for (const ScoreRow& row : s.ScoreHistory)
        for (int32_t entry : row)
            out.Int32(entry);
    return out.Take();
}

namespace {

// What play can leave in the scores. After a round a score is at most 99: reaching 100 starts it
// again from 0, passing 100 costs a letter and also starts again from 0. It falls only for the
// seat that went out on a queen, by 10 or 20, so after r rounds it is at least -20 r. The score
// history holds the score after each round, or -1000 n in the round of a seat's n-th letter; the
// fourth letter ends the game, and a finished game is never saved.
constexpr int32_t kHighestScore = kScoreLimit - 1;
constexpr int64_t kLargestFallPerRound = 20;
constexpr int32_t kMostLettersInPlay = kLettersToLose - 1;

int64_t LowestScoreAfter(size_t rounds) {
    return -kLargestFallPerRound * static_cast<int64_t>(rounds);
}

bool ScoreReachable(int32_t score, size_t rounds) {
    return score <= kHighestScore && score >= LowestScoreAfter(rounds);
}

std::string ScoreRange(size_t rounds) {
    return std::to_string(LowestScoreAfter(rounds)) + ".." + std::to_string(kHighestScore);
}

std::string ColumnText(size_t row, size_t column) {
    return "история, строка " + std::to_string(row + 1) + ", столбец " + std::to_string(column + 1);
}

// A seat's letters stand in its column of the history in order, as many as it holds.
std::string CheckScoreHistory(const GameState& s) {
    const std::vector<ScoreRow>& history = s.ScoreHistory;
    for (size_t column = 0; column < ScoreRow().size(); ++column) {
        const int p = static_cast<int>(column);
        const int32_t letters = p < s.PlayerCount ? s.Letters[SeatInPlay(s.PlayerCount, p)] : 0;
        int32_t nextLetter = 1;
        for (size_t row = 0; row < history.size(); ++row) {
            const int32_t entry = history[row][column];
            // A value that reads both ways is taken as the letter: a score it really was would
            // still be a reachable score in every later row, so no real history is refused.
            if (nextLetter <= letters && entry == LetterEntry(nextLetter)) {
                ++nextLetter;
                continue;
            }
            if (ScoreReachable(entry, row + 1)) continue;
            return ColumnText(row, column) + ": запись " + std::to_string(entry) + " не счёт " +
                   ScoreRange(row + 1) +
                   (nextLetter <= letters ? " и не " + std::to_string(LetterEntry(nextLetter)) +
                                                " (буква " + std::to_string(nextLetter) + ")"
                                          : " и не буква");
        }
        if (nextLetter - 1 != letters)
            return "история, столбец " + std::to_string(column + 1) + ": букв " +
                   std::to_string(nextLetter - 1) + ", а у места " +
                   std::to_string(SeatInPlay(s.PlayerCount, p)) + " их " + std::to_string(letters);
    }
    return {};
}

}  // namespace

std::string CheckSavedGame(const GameState& s) {
    if (std::string problem = CheckCardPlacement(s); !problem.empty()) return problem;
    const size_t rounds = s.ScoreHistory.size();
    for (int seat = 1; seat <= kSeats; ++seat) {
        const std::string where = "место " + std::to_string(seat) + ": ";
        if (s.Letters[seat] < 0 || s.Letters[seat] > kMostLettersInPlay)
            return where + "букв " + std::to_string(s.Letters[seat]) +
                   " вне 0..3 (четвёртая буква кончает игру)";
        if (!ScoreReachable(s.Scores[seat], rounds))
            return where + "очки " + std::to_string(s.Scores[seat]) + " вне " + ScoreRange(rounds) +
                   " после " + std::to_string(rounds) + " раундов";
    }
    return CheckScoreHistory(s);
}

std::string DecodeSavedGame(std::span<const uint8_t> bytes, GameState& state, Options& options) {
    if (bytes.size() < kSavedGameFixedSize)
        return "файл короче сохранённой игры: " + std::to_string(bytes.size()) +
               " байт, нужно не меньше " + std::to_string(kSavedGameFixedSize);

    // Everything goes into a copy first; the caller's state changes only when all of it holds.
    GameState s = state;
    Options o = options;
    ByteReader in(bytes);
    std::string problem = ReadSettingsRecordStrict(in, s, o);
    if (!problem.empty()) return problem;

    // The fixed part is there whole, so none of these reads can fail.
    in.Int32(s.CurrentPlayer);
    for (int i = 0; i < kCardCount; ++i)
        in.Int32(s.Pile[i]);
    for (int p = 1; p <= kCardCount; ++p)
        in.Int32(s.Stock[p]);
    in.Int32(s.PileCount);
    in.Int32(s.StockPos);
    in.Int32(s.StockSize);
    for (int seat = 1; seat <= kSeats; ++seat)
        for (int slot = 0; slot < kHandSlots; ++slot)
            in.Int32(s.Hands[seat][slot]);
    for (int seat = 1; seat <= kSeats; ++seat)
        in.Int32(s.HandCount[seat]);
    for (int seat = 1; seat <= kSeats; ++seat)
        in.Int32(s.Scores[seat]);
    for (int seat = 1; seat <= kSeats; ++seat)
        in.Int32(s.Letters[seat]);
    uint8_t mayDraw = 0, roundOver = 0;
    in.Byte(mayDraw);
    in.Byte(roundOver);
    in.Int32(s.OrderedSuit);
    int32_t rows = 0;
    in.Int32(rows);

    if (rows < 0) return "число строк истории " + std::to_string(rows) + " отрицательно";
    if (rows > kMaxHistoryRows)
        return "число строк истории " + std::to_string(rows) + " больше " +
               std::to_string(kMaxHistoryRows);
    const size_t expected = kSavedGameFixedSize + kHistoryRowSize * static_cast<size_t>(rows);
    if (bytes.size() != expected)
        return "длина файла " + std::to_string(bytes.size()) + " байт, а при " +
               std::to_string(rows) + " строках истории должна быть " + std::to_string(expected);
    if (mayDraw > 1) return "байт MayDraw " + std::to_string(mayDraw) + " не 0 и не 1";
    if (roundOver > 1) return "байт RoundOver " + std::to_string(roundOver) + " не 0 и не 1";
    // The turn as the table left it: the stock offered to the seat to move or not, or the empty
    // pile of a dealer who took the up-card jack.
    s.ComputerMayDraw = mayDraw == 1;
    if (roundOver == 1)
        s.phase = Phase::RoundOver;
    else if (s.PileCount == 0)
        s.phase = Phase::MustLay;
    else
        s.phase = mayDraw == 1 ? Phase::ToMove : Phase::Drawn;
    // Entries above the top of the pile mean nothing in the file; the game keeps them empty.
    for (int i = 0; i < kCardCount; ++i)
        if (i >= s.PileCount && s.PileCount >= 0) s.Pile[i] = 0;

    s.ScoreHistory.assign(static_cast<size_t>(rows), ScoreRow{});
    for (ScoreRow& row : s.ScoreHistory)
        for (int32_t& entry : row)
            in.Int32(entry);

    problem = CheckSavedGame(s);
    if (!problem.empty()) return problem;

    state = std::move(s);
    options = o;
    return {};
}

FileResult LoadGameFile(const std::string& path, GameState& state, Options& options) {
    std::vector<uint8_t> bytes;
    bool longer = false;
    FileResult result = ReadFileBytes(path, kMaxSavedGameSize, bytes, longer);
    if (!result) return result;
    if (longer)
        return FileResult::Failure(FileStatus::Damaged,
                                   "«" + path + "»: файл длиннее любой сохранённой игры");
    std::string problem = DecodeSavedGame(bytes, state, options);
    if (!problem.empty())
        return FileResult::Failure(FileStatus::Damaged, "«" + path + "»: " + problem);
    return result;
}

FileResult SaveGameFile(const std::string& path, const GameState& state, const Options& options) {
    return ReplaceFile(path, EncodeSavedGame(state, options));
}

}  // namespace lumo
