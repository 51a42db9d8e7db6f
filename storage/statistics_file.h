// The statistics of played games, per player name: a small UTF-8 text file of its own, one line
// per player, written as every file of the game is (a whole new file renamed over the old one).
#pragma once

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

// A missing file is FileStatus::Missing and leaves the statistics empty.
FileResult ReadStatisticsFile(const std::string& path, Statistics& statistics);
FileResult WriteStatisticsFile(const std::string& path, const Statistics& statistics);
// Renames a damaged file out of the way ("statistics.damaged", or with a number when that name
// is taken) and tells the new name in `asidePath`.
FileResult SetStatisticsAside(const std::string& path, std::string& asidePath);

}  // namespace lumo
