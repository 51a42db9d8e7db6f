// The statistics of played games, per player: a small UTF-8 text file of its own, one line per
// player, written as every file of the game is (a whole new file renamed over the old one).
// A person is kept under the name it plays by; the computer under the kind of game it plays,
// whatever the names of its seats.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/computer_level.h"
#include "model/game_state.h"
#include "storage/file_io.h"

namespace lumo {

// The names the computer's seats are kept under. Longer than any name a person can type, so a
// person is never counted as the computer.
inline constexpr const char* kComputerRecordName = "Обычный компьютер";
inline constexpr const char* kStrongComputerRecordName = "Сильный компьютер";
inline constexpr const char* kEasyComputerRecordName = "Лёгкий компьютер";
inline constexpr const char* kExpertComputerRecordName = "Компьютер-эксперт";

// A final result ranks by the letters of the word first and the score second. It is kept in one
// number that sorts the same way, letters × 1000 + score, so the loser's four letters are the
// worst whatever its score. A plain score, as older files hold, is a result without letters.
// The score is kept within ±499 (a game's score stays below 100, and a queen laid last takes
// only 10 or 20 below zero).
inline constexpr int32_t kResultLetterStep = 1000;
struct FinalResult {
    int letters = 0;
    int32_t score = 0;
    bool operator==(const FinalResult&) const = default;
};
int32_t StoredResult(FinalResult result);
FinalResult ResultOfStored(int32_t stored);
// As the statistics show a result: the letters, then the score ("ЛУ 37"); the score alone when
// there are no letters ("37"), and the number as it is when it holds more letters than the word.
std::string ResultText(int32_t stored);

struct PlayerStatistics {
    std::string name;  // UTF-8, as the players dialog shows it, or a computer record name
    int32_t games = 0;
    int32_t lost = 0;
    int32_t roundsWon = 0;
    int32_t lowestResult = 0;  // the best and worst final results of its games, as StoredResult
    int32_t highestResult = 0;
    bool operator==(const PlayerStatistics&) const = default;
};

// One seat of a game that ended, under the name it is counted by.
struct SeatResult {
    std::string name;
    int32_t finalResult = 0;  // as StoredResult
    int32_t roundsWon = 0;
    bool lost = false;
};

// The seats in play of a game that ended, as the statistics count them: a person under
// `personNames[seat]`, a computer seat under the record name of the level it played at, each
// with its letters and score as the last round left them.
std::vector<SeatResult> SeatResultsOfGame(const GameState& state,
                                          const std::array<int32_t, kSeats + 1>& roundsWon,
                                          const SeatLevels& levels,
                                          const std::array<std::string, kSeats + 1>& personNames);

struct Statistics {
    std::vector<PlayerStatistics> players;  // in the order they first played
    bool operator==(const Statistics&) const = default;

    // Adds one ended game. A name counts the game once however many seats played under it: it
    // lost when one of them lost, it won the rounds they all won, and each seat's final result
    // may be its lowest or highest.
    void AddGame(const std::vector<SeatResult>& seats);
    const PlayerStatistics* Find(const std::string& name) const;
};

std::vector<uint8_t> EncodeStatistics(const Statistics& statistics);
// "" when the bytes hold a whole, consistent record (then taken into `statistics`), else the
// reason why not.
std::string DecodeStatistics(std::span<const uint8_t> bytes, Statistics& statistics);

// The largest statistics file, for the reader and the writer alike: a record that would grow past
// it is never written, so the game never writes a file it would then refuse.
inline constexpr size_t kMaxStatisticsFileSize = 1 << 20;

// A missing file is FileStatus::Missing and leaves the statistics empty.
FileResult ReadStatisticsFile(const std::string& path, Statistics& statistics);
FileResult WriteStatisticsFile(const std::string& path, const Statistics& statistics);

// The statistics as the window uses them. A damaged file is set aside and the statistics start
// afresh; a file that is there but was not read whole (it cannot be opened or read, or it is
// damaged and could not be set aside) is left exactly as it is and must not be written over.
struct OpenedStatistics {
    enum class Outcome {
        Read,           // read whole, or there is no file yet
        StartedAfresh,  // the damaged file was renamed to `asidePath`
        NotRead,        // the file stays where it was, unread
    };
    Outcome outcome = Outcome::Read;
    Statistics statistics;
    std::string reason;  // why the file was not taken, one line; "" when it was
    std::string asidePath;
    bool Writable() const { return outcome != Outcome::NotRead; }
};
OpenedStatistics OpenStatistics(const std::string& path);

// Reading, adding and writing happen under an advisory lock on "statistics.lock" beside the file,
// so that two windows ending games at once both count. The wait for another holder is short.
inline constexpr int kStatisticsLockWaitMs = 3000;

struct RecordedGame {
    OpenedStatistics opened;  // its statistics with the game added (written when result is ok)
    // Not ok: the game was not counted, and the file is as it was. Damaged: the file was not read
    // whole; Unwritable: the lock could not be had, the record would pass the size limit, or the
    // new file could not be written.
    FileResult result;
};
RecordedGame RecordGameInStatisticsFile(const std::string& path,
                                        const std::vector<SeatResult>& seats,
                                        int lockWaitMs = kStatisticsLockWaitMs);
// Empties the statistics under the same lock.
FileResult ClearStatisticsFile(const std::string& path, int lockWaitMs = kStatisticsLockWaitMs);

}  // namespace lumo
