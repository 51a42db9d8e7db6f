#include "cli/cli.h"

#include <cerrno>
#include <charconv>
#include <chrono>

#include "cli/describe.h"
#include "storage/file_io.h"

namespace lumo::cli {

namespace {

const char* const kUsage =
    "использование:\n"
    "  lumo-cli show GAME.lsf\n"
    "  lumo-cli play GAME.lsf [--out OUT.lsf] [--coin random|0|1] [--seed N] [--all-computer]\n"
    "                ACTION...   (card ID [SUIT] | stock | pass | deal | run)\n"
    "  lumo-cli simulate [--players 2|3|4] [--games K] [--seed N] [--strong SEATS] [--json]\n"
    "                (SEATS: места сильного игрока через запятую, например 1 или 1,3)\n"
    "  lumo-cli stats [FILE]   (статистика игр; без FILE — из папки данных игры)\n";

}  // namespace

int ParseInt(const std::string& text, const std::string& what, int low, int high) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        throw Failure(what + ": «" + text + "» — нужно целое от " + std::to_string(low) + " до " +
                      std::to_string(high));
    return value;
}

unsigned long long ClockSeed() {
    return static_cast<unsigned long long>(
        std::chrono::system_clock::now().time_since_epoch().count());
}

unsigned long long ParseSeed(const std::string& text) {
    unsigned long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        throw Failure("--seed: «" + text + "» — нужно неотрицательное целое");
    return value;
}

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        if (args.empty()) throw Failure("не задана команда (show, play, simulate, stats, help)");
        const std::string& command = args[0];
        const std::vector<std::string> rest(args.begin() + 1, args.end());
        if (command == "show") {
            Show(rest, out);
        } else if (command == "play") {
            Play(rest, out);
        } else if (command == "simulate") {
            Simulate(rest, out, err);
        } else if (command == "stats") {
            Stats(rest, out);
        } else if (command == "help" || command == "--help" || command == "-h") {
            out << kUsage;
        } else {
            throw Failure("неизвестная команда «" + command + "»");
        }
        // A result that did not reach its reader (a full disk, a closed pipe) is a failure.
        errno = 0;
        out.flush();
        if (!out) {
            const int error = errno;
            throw Failure("не удалось вывести результат" +
                          (error != 0 ? ": " + SystemErrorText(error) : std::string()));
        }
        return kExitOk;
    } catch (const Failure& failure) {
        // The message may quote a file name or an argument as given.
        err << "lumo-cli: " << TerminalSafe(failure.what()) << "\n";
        return kExitFailure;
    }
}

}  // namespace lumo::cli
