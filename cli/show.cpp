/*
 * Loads one saved game into a fresh state and options and prints their description; a wrong count
 * of names or a failed load throws before anything is printed.
 */
#include "cli/arguments.h"
#include "cli/cli.h"
#include "cli/describe.h"
#include "storage/saved_game.h"

namespace lumo::cli {

void Show(const std::vector<std::string>& given, std::ostream& out) {
    const std::vector<std::string> args = NamesOnly(given);
    if (args.size() != 1) throw Failure("show: нужен ровно один файл игры");
    GameState state;
    Options options;
    const FileResult loaded = LoadGameFile(args[0], state, options);
    if (!loaded) throw Failure(loaded.reason);
    DescribeGame(state, options, out);
}

}  // namespace lumo::cli
