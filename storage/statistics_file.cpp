#include "storage/statistics_file.h"

#include <sys/stat.h>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>

namespace lumo {

namespace {

constexpr const char* kHeader = "lumo-statistics 1";
constexpr size_t kMaxFileSize = 1 << 20;
constexpr size_t kMaxNameBytes = 200;
constexpr int32_t kMaxCount = 1'000'000'000;
constexpr int32_t kScoreBound = 1'000'000;

// Tabs, line ends, backslashes and other control bytes of a name are written as escapes, so a
// name is always one field of one line.
std::string Escape(const std::string& name) {
    std::string out;
    for (const unsigned char c : name) {
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c < 0x20 || c == 0x7f) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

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

bool ParseNumber(const std::string& text, int32_t low, int32_t high, int32_t& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size() &&
           value >= low && value <= high;
}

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

void Statistics::AddGame(const std::vector<SeatResult>& seats) {
    for (const SeatResult& seat : seats) {
        auto found = std::find_if(players.begin(), players.end(),
                                  [&](const PlayerStatistics& p) { return p.name == seat.name; });
        if (found == players.end()) {
            players.push_back({seat.name, 0, 0, 0, seat.finalScore, seat.finalScore});
            found = players.end() - 1;
        }
        found->games = std::min(found->games + 1, kMaxCount);
        if (seat.lost) found->lost = std::min(found->lost + 1, kMaxCount);
        found->roundsWon = std::min(found->roundsWon + seat.roundsWon, kMaxCount);
        found->lowestScore = std::min(found->lowestScore, seat.finalScore);
        found->highestScore = std::max(found->highestScore, seat.finalScore);
    }
}

const PlayerStatistics* Statistics::Find(const std::string& name) const {
    for (const PlayerStatistics& p : players)
        if (p.name == name) return &p;
    return nullptr;
}

std::vector<uint8_t> EncodeStatistics(const Statistics& statistics) {
    std::string text = std::string(kHeader) + "\n";
    for (const PlayerStatistics& p : statistics.players) {
        text += Escape(p.name);
        for (const int32_t n : {p.games, p.lost, p.roundsWon, p.lowestScore, p.highestScore})
            text += "\t" + std::to_string(n);
        text += "\n";
    }
    return {text.begin(), text.end()};
}

std::string DecodeStatistics(std::span<const uint8_t> bytes, Statistics& statistics) {
    const std::string text(bytes.begin(), bytes.end());
    if (text.empty() || text.back() != '\n') return "файл статистики оборван";
    std::vector<std::string> lines = Split(text.substr(0, text.size() - 1), '\n');
    if (lines.front() != kHeader) return "это не файл статистики ЛУМО";
    Statistics read;
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::string where = "строка " + std::to_string(i + 1) + " файла статистики";
        const std::vector<std::string> fields = Split(lines[i], '\t');
        PlayerStatistics p;
        if (fields.size() != 6 || !Unescape(fields[0], p.name)) return where + " неверна";
        if (!ParseNumber(fields[1], 1, kMaxCount, p.games) ||
            !ParseNumber(fields[2], 0, p.games, p.lost) ||
            !ParseNumber(fields[3], 0, kMaxCount, p.roundsWon) ||
            !ParseNumber(fields[4], -kScoreBound, kScoreBound, p.lowestScore) ||
            !ParseNumber(fields[5], p.lowestScore, kScoreBound, p.highestScore))
            return where + ": число вне допустимых пределов";
        if (read.Find(p.name) != nullptr) return where + " повторяет имя игрока";
        read.players.push_back(std::move(p));
    }
    statistics = std::move(read);
    return {};
}

FileResult ReadStatisticsFile(const std::string& path, Statistics& statistics) {
    std::vector<uint8_t> bytes;
    bool longer = false;
    FileResult result = ReadFileBytes(path, kMaxFileSize, bytes, longer);
    if (!result) return result;
    const std::string problem =
        longer ? std::string("файл статистики слишком велик") : DecodeStatistics(bytes, statistics);
    if (!problem.empty())
        return FileResult::Failure(FileStatus::Damaged, "«" + path + "»: " + problem);
    return {};
}

FileResult WriteStatisticsFile(const std::string& path, const Statistics& statistics) {
    const std::vector<uint8_t> bytes = EncodeStatistics(statistics);
    return ReplaceFile(path, bytes);
}

FileResult SetStatisticsAside(const std::string& path, std::string& asidePath) {
    for (int n = 1; n < 1000; ++n) {
        asidePath = path + ".damaged" + (n == 1 ? std::string() : "-" + std::to_string(n));
        struct stat info {};
        if (::lstat(asidePath.c_str(), &info) == 0) continue;
        if (std::rename(path.c_str(), asidePath.c_str()) == 0) return {};
        return FileResult::Failure(FileStatus::Unwritable,
                                   "«" + path + "»: " + SystemErrorText(errno));
    }
    return FileResult::Failure(FileStatus::Unwritable,
                               "«" + path + "»: слишком много отложенных копий");
}

}  // namespace lumo
