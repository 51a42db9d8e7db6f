/*
 * Keeps per-player totals of ended games in a small text file. SeatResultsOfGame turns a final
 * game state into seat results, and AddGame folds those into the totals. EncodeStatistics and
 * DecodeStatistics must agree on the order of fields, since they are the two ends of one format.
 * Recording a game takes the lock, opens the file, adds the game and writes, in that order, and
 * holds the lock until it returns; totals read before locking could miss a game that another
 * window had just written.
 */
#include "storage/statistics_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <string_view>
#include <thread>
#include <unordered_set>

#include "model/scoring.h"

namespace lumo {

namespace {

// Compared whole with the first line on reading, so changing it makes existing files be refused.
constexpr const char* kHeader = "lumo-statistics 1";
// Counted in bytes after unescaping: a name of two-byte Cyrillic letters may have up to 100 of
// them.
constexpr size_t kMaxNameBytes = 200;
// Two counts at this limit add up to 2,000,000,000, which still fits int32_t, so AddGame can add
// first and cap afterwards.
constexpr int32_t kMaxCount = 1'000'000'000;
// Wide enough for any result StoredResult gives and for the plain scores of older files.
constexpr int32_t kResultBound = 1'000'000;
static_assert(kResultBound > kLettersToLose * kResultLetterStep + kResultLetterStep / 2);

// Tabs, line ends, backslashes and other control bytes of a name are written as escapes, so a
// name is always one field of one line.
std::string Escape(const std::string& name) {
    std::string out;
    // Unsigned, because a UTF-8 byte from 0x80 up would be negative as a signed char and pass for
    // a control byte below 0x20.
    for (const unsigned char c : name) {
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c < 0x20 || c == 0x7f) {
            // Four characters such as \x1b and the closing zero.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Undoes Escape. A raw control byte, an unfinished or unknown escape, an empty name and one over
// the limit all give false, and `name` may then hold a part of the text.
bool Unescape(const std::string& field, std::string& name) {
    name.clear();
    for (size_t i = 0; i < field.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(field[i]);
        if (c < 0x20 || c == 0x7f) return false;
        if (c != '\\') {
            name += static_cast<char>(c);
            continue;
        }
        if (++i >= field.size()) return false;
        if (field[i] == '\\') {
            name += '\\';
        } else if (field[i] == 't') {
            name += '\t';
        } else if (field[i] == 'n') {
            name += '\n';
        } else if (field[i] == 'x' && i + 2 < field.size()) {
            unsigned value = 0;
            const char* first = field.data() + i + 1;
            // from_chars stops quietly at the first character that is no digit, so the end is
            // checked too: \x1g would otherwise pass as 1.
            const auto [end, error] = std::from_chars(first, first + 2, value, 16);
            if (error != std::errc() || end != first + 2) return false;
            name += static_cast<char>(value);
            i += 2;
        } else {
            return false;
        }
    }
    return !name.empty() && name.size() <= kMaxNameBytes;
}

// The whole field must be one number within the inclusive bounds: "12a", " 12" and a number too
// big for int32_t are refused. On failure `value` may already have been changed.
bool ParseNumber(const std::string& text, int32_t low, int32_t high, int32_t& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size() &&
           value >= low && value <= high;
}

// Keeps empty parts, so n separators give n + 1 parts. Empty text gives one empty part, which is
// why a caller may use front() unchecked.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string::npos;
         at = text.find(separator, start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

}  // namespace

int32_t StoredResult(FinalResult result) {
    // Half a step less one, 499, keeps the ranges of neighbouring letter counts apart: one letter
    // reaches 1499 at most and two letters start at 1501. Two letters with −10 are stored as 1990.
    constexpr int32_t kScoreReach = kResultLetterStep / 2 - 1;
    return std::clamp(result.letters, 0, kLettersToLose) * kResultLetterStep +
           std::clamp(result.score, -kScoreReach, kScoreReach);
}

FinalResult ResultOfStored(int32_t stored) {
    // Below half a step: no letters, and any plain score of an older file as it was.
    if (stored < kResultLetterStep / 2) return {0, stored};
    // Adding half a step rounds to the nearest letter count, so a score below zero comes back
    // right: 1990 gives 2490 / 1000 = 2 letters, and 1990 − 2000 = −10.
    const int letters = (stored + kResultLetterStep / 2) / kResultLetterStep;
    return {letters, stored - letters * kResultLetterStep};
}

std::string ResultText(int32_t stored) {
    const FinalResult result = ResultOfStored(stored);
    if (result.letters == 0) return std::to_string(result.score);
    if (result.letters > kLettersToLose) return std::to_string(stored);
    return LettersTaken(result.letters) + " " + std::to_string(result.score);
}

std::vector<SeatResult> SeatResultsOfGame(const GameState& state,
                                          const std::array<int32_t, kSeats + 1>& roundsWon,
                                          const SeatLevels& levels,
                                          const std::array<std::string, kSeats + 1>& personNames) {
    const GameResult result = ResultOfGame(state);
    std::vector<SeatResult> seats;
    for (int column = 0; column < state.PlayerCount; ++column) {
        // Columns run over the players in the game, while the arrays here are indexed by the seat
        // that SeatInPlay gives.
        const int seat = SeatInPlay(state.PlayerCount, column);
        // A level not named in this chain is counted under kComputerRecordName.
        std::string name = state.IsPerson(seat)                    ? personNames[seat]
                           : levels[seat] == ComputerLevel::Strong ? kStrongComputerRecordName
                           : levels[seat] == ComputerLevel::Easy   ? kEasyComputerRecordName
                           : levels[seat] == ComputerLevel::Expert ? kExpertComputerRecordName
                                                                   : kComputerRecordName;
        seats.push_back({std::move(name), StoredResult({state.Letters[seat], state.Scores[seat]}),
                         roundsWon[seat], result.lost[seat]});
    }
    return seats;
}

void Statistics::AddGame(const std::vector<SeatResult>& seats) {
    // The seats gathered by name first: a name plays a game once, however many seats it took.
    struct NameInGame {
        std::string name;
        bool lost;
        int32_t roundsWon, lowest, highest;
    };
    std::vector<NameInGame> names;
    for (const SeatResult& seat : seats) {
        auto in = std::find_if(names.begin(), names.end(),
                               [&](const NameInGame& n) { return n.name == seat.name; });
        if (in == names.end()) {
            names.push_back({seat.name, seat.lost, std::min(seat.roundsWon, kMaxCount),
                             seat.finalResult, seat.finalResult});
            continue;
        }
        in->lost = in->lost || seat.lost;
        // Both sides are capped before the addition, so the sum cannot overflow.
        in->roundsWon = std::min(in->roundsWon + std::min(seat.roundsWon, kMaxCount), kMaxCount);
        in->lowest = std::min(in->lowest, seat.finalResult);
        in->highest = std::max(in->highest, seat.finalResult);
    }
    for (const NameInGame& played : names) {
        auto found = std::find_if(players.begin(), players.end(),
                                  [&](const PlayerStatistics& p) { return p.name == played.name; });
        if (found == players.end()) {
            // The extremes start from this game's results. Starting from 0 would leave a false
            // lowest of 0 for a player whose one result is 2037.
            players.push_back({played.name, 0, 0, 0, played.lowest, played.highest});
            // push_back may move the whole vector, so the iterator is taken anew.
            found = players.end() - 1;
        }
        // Games and losses share one cap and a loss comes with a game, so losses cannot overtake
        // games, which DecodeStatistics would refuse.
        found->games = std::min(found->games + 1, kMaxCount);
        if (played.lost) found->lost = std::min(found->lost + 1, kMaxCount);
        found->roundsWon = std::min(found->roundsWon + played.roundsWon, kMaxCount);
        found->lowestResult = std::min(found->lowestResult, played.lowest);
        found->highestResult = std::max(found->highestResult, played.highest);
    }
}

// The pointer leads into `players`, so adding a player may leave it dangling. An unknown name
// gives nullptr.
const PlayerStatistics* Statistics::Find(const std::string& name) const {
    for (const PlayerStatistics& p : players)
        if (p.name == name) return &p;
    return nullptr;
}

// With no players the text is the header line alone, which DecodeStatistics accepts as empty
// statistics.
std::vector<uint8_t> EncodeStatistics(const Statistics& statistics) {
    std::string text = std::string(kHeader) + "\n";
    for (const PlayerStatistics& p : statistics.players) {
        text += Escape(p.name);
        for (const int32_t n : {p.games, p.lost, p.roundsWon, p.lowestResult, p.highestResult}) {
            text += '\t';
            text += std::to_string(n);
        }
        text += "\n";
    }
    return {text.begin(), text.end()};
}

// Builds the record in `read` and hands it over at the end, so a failure at any line leaves
// `statistics` untouched.
std::string DecodeStatistics(std::span<const uint8_t> bytes, Statistics& statistics) {
    const std::string text(bytes.begin(), bytes.end());
    if (text.empty() || text.back() != '\n') return "файл статистики оборван";
    // The last line end is dropped first, or Split would give an empty extra line that fails the
    // field count.
    std::vector<std::string> lines = Split(text.substr(0, text.size() - 1), '\n');
    if (lines.front() != kHeader) return "это не файл статистики ЛУМО";
    Statistics read;
    read.players.reserve(lines.size() - 1);
    std::unordered_set<std::string> names;
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::string where = "строка " + std::to_string(i + 1) + " файла статистики";
        const std::vector<std::string> fields = Split(lines[i], '\t');
        PlayerStatistics p;
        if (fields.size() != 6 || !Unescape(fields[0], p.name)) return where + " неверна";
        // The order matters: the games just parsed bound the losses, and the lowest result bounds
        // the highest from below. Five games with six losses are refused. Games start at 1, as a
        // player enters the record by playing.
        if (!ParseNumber(fields[1], 1, kMaxCount, p.games) ||
            !ParseNumber(fields[2], 0, p.games, p.lost) ||
            !ParseNumber(fields[3], 0, kMaxCount, p.roundsWon) ||
            !ParseNumber(fields[4], -kResultBound, kResultBound, p.lowestResult) ||
            !ParseNumber(fields[5], p.lowestResult, kResultBound, p.highestResult))
            return where + ": число вне допустимых пределов";
        // AddGame and Find stop at the first match, so a second line of the same name would never
        // be reached.
        if (!names.insert(p.name).second) return where + " повторяет имя игрока";
        read.players.push_back(std::move(p));
    }
    statistics = std::move(read);
    return {};
}

FileResult ReadStatisticsFile(const std::string& path, Statistics& statistics) {
    std::vector<uint8_t> bytes;
    bool longer = false;
    FileResult result = ReadFileBytes(path, kMaxStatisticsFileSize, bytes, longer);
    if (!result) return result;
    // An oversized file is reported as damaged without being decoded.
    const std::string problem =
        longer ? std::string("файл статистики слишком велик") : DecodeStatistics(bytes, statistics);
    if (!problem.empty())
        return FileResult::Failure(FileStatus::Damaged, "«" + path + "»: " + problem);
    return {};
}

FileResult WriteStatisticsFile(const std::string& path, const Statistics& statistics) {
    const std::vector<uint8_t> bytes = EncodeStatistics(statistics);
    // Checked before ReplaceFile is called, so a record over the limit does not touch the existing
    // file.
    if (bytes.size() > kMaxStatisticsFileSize)
        return FileResult::Failure(FileStatus::Unwritable,
                                   "«" + path + "»: статистика достигла предельного размера (" +
                                       std::to_string(kMaxStatisticsFileSize >> 20) + " МиБ)");
    return ReplaceFile(path, bytes);
}

namespace {

// An exclusive advisory lock on "<statistics>.lock", held while the object lives. The lock file
// itself stays: removing it would let a third window lock a new file while the second holds the
// old one.
class StatisticsLock {
  public:
    StatisticsLock() = default;
    ~StatisticsLock() {
        if (fd_ >= 0) ::close(fd_);  // closing lets the lock go
    }
    StatisticsLock(const StatisticsLock&) = delete;
    StatisticsLock& operator=(const StatisticsLock&) = delete;

    // Tries until the lock is had or `waitMs` has passed; even a wait of 0 makes one try. Call it
    // once per object, as `fd_` holds a single descriptor. After a failure the destructor still
    // closes what was opened.
    FileResult Take(const std::string& path, int waitMs) {
        const std::string name = path + ".lock";
        auto failure = [&](const std::string& why) {
            return FileResult::Failure(FileStatus::Unwritable,
                                       "не удалось занять «" + name + "»: " + why);
        };
        // O_NOFOLLOW refuses a symbolic link in the lock's place. O_CLOEXEC matters because a
        // flock lock belongs to the open file: a program started meanwhile would inherit it and
        // keep it held.
        fd_ = ::open(name.c_str(),
                     O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd_ < 0) return failure(SystemErrorText(errno));
        struct stat info {};
        if (::fstat(fd_, &info) != 0) return failure(SystemErrorText(errno));
        if (!S_ISREG(info.st_mode)) return failure("это не обычный файл");
        // The steady clock does not jump when the system time is changed, so the wait keeps its
        // length.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
        for (;;) {
            if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return {};
            // A lock held elsewhere or an interrupting signal is worth another try; other errors
            // would not pass by waiting.
            if (errno != EWOULDBLOCK && errno != EINTR) return failure(SystemErrorText(errno));
            if (std::chrono::steady_clock::now() >= until)
                return failure("статистику сейчас записывает другое окно ЛУМО");
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

  private:
    int fd_ = -1;
};

}  // namespace

OpenedStatistics OpenStatistics(const std::string& path) {
    OpenedStatistics opened;
    const FileResult read = ReadStatisticsFile(path, opened.statistics);
    // A missing file is no failure: the outcome stays Read with empty statistics, and the first
    // recorded game creates the file.
    if (read || read.status == FileStatus::Missing) return opened;
    opened.statistics = {};
    opened.reason = read.reason;
    opened.outcome = SetAsideIfDamaged(path, read, opened.asidePath, opened.reason)
                         ? OpenedStatistics::Outcome::StartedAfresh
                         : OpenedStatistics::Outcome::NotRead;
    return opened;
}

RecordedGame RecordGameInStatisticsFile(const std::string& path,
                                        const std::vector<SeatResult>& seats, int lockWaitMs) {
    RecordedGame recorded;
    StatisticsLock lock;
    recorded.result = lock.Take(path, lockWaitMs);
    if (!recorded.result) return recorded;
    recorded.opened = OpenStatistics(path);
    // The statistics are empty here when the file was not read, so writing them would replace the
    // old totals with this one game.
    if (!recorded.opened.Writable()) {
        recorded.result = FileResult::Failure(FileStatus::Unreadable, recorded.opened.reason);
        return recorded;
    }
    recorded.opened.statistics.AddGame(seats);
    recorded.result = WriteStatisticsFile(path, recorded.opened.statistics);
    return recorded;
}

// Writes an empty record without reading the old one. The lock keeps a game being recorded at that
// moment from writing the old totals back afterwards.
FileResult ClearStatisticsFile(const std::string& path, int lockWaitMs) {
    StatisticsLock lock;
    const FileResult locked = lock.Take(path, lockWaitMs);
    if (!locked) return locked;
    return WriteStatisticsFile(path, {});
}

}  // namespace lumo
