#include "storage/saved_game.h"

#include "storage/byte_io.h"

namespace lumo {

bool MayDrawToStore(const GameState& s) {
    const bool humanToMove =
        s.CurrentPlayer >= 1 && s.CurrentPlayer <= kSeats && s.PlayerKind[s.CurrentPlayer] == 0;
    if (humanToMove && !s.RoundOver) return s.IsStockArmed();
    return s.MayDraw;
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
        for (int slot = 1; slot <= kHandSlots; ++slot)
            out.Int32(s.Hands[seat][slot]);
    for (int seat = 1; seat <= kSeats; ++seat)
        out.Int32(s.HandCount[seat]);
    for (int seat = 1; seat <= kSeats; ++seat)
        out.Int32(s.Scores[seat]);
    for (int seat = 1; seat <= kSeats; ++seat)
        out.Int32(s.Losses[seat]);
    out.Byte(MayDrawToStore(s) ? 1 : 0);
    out.Byte(s.RoundOver ? 1 : 0);
    out.Int32(s.OrderedSuit);
    out.Int32(static_cast<int32_t>(s.ScoreHistory.size()));
    for (const ScoreRow& row : s.ScoreHistory)
        for (int32_t entry : row)
            out.Int32(entry);
    return out.Take();
}

std::string CheckSavedGame(const GameState& s) {
    if (std::string problem = CheckCardPlacement(s); !problem.empty()) return problem;
    for (int seat = 1; seat <= kSeats; ++seat)
        if (s.Losses[seat] < 0 || s.Losses[seat] > 4)
            return "место " + std::to_string(seat) + ": букв " + std::to_string(s.Losses[seat]) +
                   " вне 0..4";
    return {};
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
        for (int slot = 1; slot <= kHandSlots; ++slot)
            in.Int32(s.Hands[seat][slot]);
    for (int seat = 1; seat <= kSeats; ++seat)
        in.Int32(s.HandCount[seat]);
    for (int seat = 1; seat <= kSeats; ++seat)
        in.Int32(s.Scores[seat]);
    for (int seat = 1; seat <= kSeats; ++seat)
        in.Int32(s.Losses[seat]);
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
    s.MayDraw = mayDraw == 1;
    s.RoundOver = roundOver == 1;
    // Entries above the top of the pile mean nothing in the file; the game keeps them empty.
    for (int i = 0; i < kCardCount; ++i)
        if (i >= s.PileCount && s.PileCount >= 0) s.Pile[i] = 0;

    problem = CheckSavedGame(s);
    if (!problem.empty()) return problem;

    s.ScoreHistory.assign(static_cast<size_t>(rows), ScoreRow{});
    for (ScoreRow& row : s.ScoreHistory)
        for (int32_t& entry : row)
            in.Int32(entry);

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
