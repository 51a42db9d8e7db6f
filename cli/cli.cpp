/*
 * Turns one command line into one call of a command and an exit status. RunCli takes the first
 * word as the command, has SpelledOut bring the rest into a single form and passes that to the
 * command's function. Bad usage comes back as a thrown Failure, caught in one place and printed on
 * err, while other exceptions pass through. The number parsers throw the same Failure, so their
 * callers use the result unchecked.
 */
#include "cli/cli.h"

#include <cerrno>
#include <charconv>

#include "cli/arguments.h"
#include "cli/describe.h"
#include "model/random_source.h"
#include "storage/file_io.h"

namespace lumo::cli {

// from_chars skips no spaces and takes no plus sign, and the test of `end` refuses leftovers:
// "12x" stops at the x. Empty text and a number too big for int come back as an error. Both bounds
// are allowed values.
int ParseInt(const std::string& text, const std::string& what, int low, int high) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        throw Failure(what + ": «" + text + "» — нужно целое от " + std::to_string(low) + " до " +
                      std::to_string(high));
    return value;
}

unsigned long long SystemSeed() {
    const SeedWords words = SystemSeedWords();
    // The cast comes before the shift, so the first word moves up 32 bits without losing any.
    return static_cast<unsigned long long>(words[0]) << 32 | words[1];
}

unsigned long long ParseSeed(const std::string& text) {
    unsigned long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // For an unsigned type from_chars takes no minus sign, so "-1" is refused and does not wrap
    // round.
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        throw Failure("--seed: «" + text + "» — нужно неотрицательное целое");
    return value;
}

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        if (args.empty())
            throw Failure(
                "не задана команда (show, play, simulate, stats, serve, join); справка: lumo-cli "
                "--help");
        const std::string& command = args[0];
        const std::vector<std::string> rest(args.begin() + 1, args.end());
        const CommandSpelling* spelling = FindCommand(command);
        if (command == "help" || command == "--help" || command == "-h") {
            if (rest.empty()) {
                out << OverallUsage();
            } else {
                spelling = FindCommand(rest[0]);
                if (spelling == nullptr || rest.size() > 1)
                    throw Failure("help: нет такой команды «" + rest[0] + "»");
                out << spelling->usage;
            }
        } else if (command == "--version") {
            out << VersionLine();
        } else if (spelling == nullptr) {
            throw Failure("неизвестная команда «" + command + "»; справка: lumo-cli --help");
        } else if (const auto spelled = SpelledOut(*spelling, rest); !spelled) {
            // An empty result means that help was asked for, so the command itself does not run.
            out << spelling->usage;
        } else if (command == "show") {
            Show(*spelled, out);
        } else if (command == "play") {
            Play(*spelled, out);
        } else if (command == "simulate") {
            Simulate(*spelled, out, err);
        } else if (command == "serve") {
            Serve(*spelled, out);
        } else if (command == "join") {
            Join(*spelled, out);
        } else {
            // Whatever FindCommand knows and no branch above names ends up here, so a new command
            // needs its own branch.
            Stats(*spelled, out);
        }
        // A result that did not reach its reader (a full disk, a closed pipe) is a failure.
        errno = 0;
        out.flush();
        if (!out) {
            // Read at once, before building the message can change errno.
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
