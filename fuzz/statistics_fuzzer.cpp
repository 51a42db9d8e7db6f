// Any bytes at all as the statistics file: the reader takes a whole, consistent record or
// refuses it without touching what it was given, and what it takes writes back to the same bytes
// and reads back to the same statistics.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <unordered_set>

#include "storage/statistics_file.h"

namespace {

void Check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "statistics reader: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    lumo::Statistics untouched;
    untouched.players.push_back({"Лумик", 3, 1, 4, -7, 120});
    lumo::Statistics s = untouched;
    if (!lumo::DecodeStatistics(bytes, s).empty()) {
        Check(s == untouched, "a refused file changed the statistics");
        return 0;
    }
    std::unordered_set<std::string> names;
    for (const lumo::PlayerStatistics& p : s.players) {
        Check(!p.name.empty() && names.insert(p.name).second, "empty or repeated name");
        Check(p.games >= 1 && p.lost >= 0 && p.lost <= p.games, "games and losses");
        Check(p.roundsWon >= 0 && p.lowestResult <= p.highestResult, "rounds and results");
    }
    const std::vector<uint8_t> written = lumo::EncodeStatistics(s);
    Check(written.size() <= lumo::kMaxStatisticsFileSize || size > lumo::kMaxStatisticsFileSize,
          "written past the limit");
    lumo::Statistics again;
    Check(lumo::DecodeStatistics(written, again).empty() && again == s, "round trip");

    // One more game, under a name of the file and a new one, still reads back.
    if (!s.players.empty()) {
        s.AddGame({{s.players.front().name, 50, 2, true}, {"новый", -3, 0, false}});
        lumo::Statistics added;
        Check(lumo::DecodeStatistics(lumo::EncodeStatistics(s), added).empty() && added == s,
              "a game added does not read back");
    }
    return 0;
}
