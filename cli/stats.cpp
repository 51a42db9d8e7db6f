#include <algorithm>
#include <filesystem>
#include <iomanip>
#include <sstream>

#include "cli/arguments.h"
#include "cli/cli.h"
#include "cli/describe.h"
#include "storage/file_places.h"
#include "storage/statistics_file.h"

namespace lumo::cli {

namespace {

// The characters a UTF-8 text shows, not its bytes.
size_t ShownWidth(const std::string& text) {
    size_t shown = 0;
    for (const unsigned char c : text)
        if ((c & 0xc0) != 0x80) ++shown;
    return shown;
}

std::string Padded(const std::string& text, size_t width) {
    const size_t shown = ShownWidth(text);
    return text + std::string(width > shown ? width - shown : 0, ' ');
}

}  // namespace

// "stats [FILE]": the statistics the window keeps, from the folder it would use when started
// here, or from the file given.
void Stats(const std::vector<std::string>& given, std::ostream& out) {
    const std::vector<std::string> args = NamesOnly(given);
    if (args.size() > 1) throw Failure("stats: можно указать только один файл статистики");
    const std::string path =
        args.empty() ? PlacesFor(std::filesystem::current_path().string()).Statistics() : args[0];
    Statistics statistics;
    const FileResult read = ReadStatisticsFile(path, statistics);
    // Only the game's own file may be missing yet; one named here was meant to be there.
    if (read.status == FileStatus::Missing && !args.empty()) throw Failure(read.reason);
    if (read.status == FileStatus::Missing || (read && statistics.players.empty())) {
        out << "Статистики пока нет («" << TerminalSafe(path) << "»).\n";
        return;
    }
    if (!read) throw Failure(read.reason);
    size_t nameWidth = 5;
    std::vector<std::string> names;
    for (const PlayerStatistics& p : statistics.players) {
        names.push_back(TerminalSafe(p.name));
        nameWidth = std::max(nameWidth, ShownWidth(names.back()));
    }
    std::ostringstream table;
    table << Padded("Игрок", nameWidth + 2) << "Игр  Проиграно  Выиграно раундов  "
          << "Наименьший счёт  Наибольший счёт\n";
    for (size_t i = 0; i < names.size(); ++i) {
        const PlayerStatistics& p = statistics.players[i];
        table << Padded(names[i], nameWidth + 2) << std::left << std::setw(5) << p.games
              << std::setw(11) << p.lost << std::setw(18) << p.roundsWon
              << Padded(ResultText(p.lowestResult), 17) << ResultText(p.highestResult) << "\n";
    }
    out << table.str();
}

}  // namespace lumo::cli
