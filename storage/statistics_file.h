// The statistics of played games, per player name: a small UTF-8 text file of its own, one line
// per player, written as every file of the game is (a whole new file renamed over the old one).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "storage/file_io.h"

namespace lumo {

struct PlayerStatistics {
    std::string name;  // UTF-8, as the players dialog shows it
    int32_t games = 0;
    int32_t lost = 0;
    int32_t roundsWon = 0;
    int32_t lowestScore = 0;  // of the final scores of its games
    int32_t highestScore = 0;
    bool operator==(const PlayerStatistics&) const = default;
};

// One seat of a game that ended.
struct SeatResult {
    std::string name;
    int32_t finalScore = 0;
    int32_t roundsWon = 0;
    bool lost = false;
};

struct Statistics {
    std::vector<PlayerStatistics> players;  // in the order they first played
    bool operator==(const Statistics&) const = default;

    // Adds one ended game; two seats under one name both count for that name.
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
