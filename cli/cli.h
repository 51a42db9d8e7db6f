// The command-line front end: "show", "play", "simulate" and "stats" over the engine and a table
// with no window.
#pragma once

#include <array>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ai/expert_player.h"
#include "model/computer_level.h"

namespace lumo::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 2;

// Runs one command line (without the program name). Results go to `out`; a failure is one line
// on `err` and the exit status 2, and so is a result that could not be written to `out`.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// A failure that ends the command with status 2: bad usage, a file that cannot be read or
// written, an action the table does not allow.
class Failure : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

void Show(const std::vector<std::string>& args, std::ostream& out);
void Play(const std::vector<std::string>& args, std::ostream& out);
void Simulate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
void Stats(const std::vector<std::string>& args, std::ostream& out);
void Serve(const std::vector<std::string>& args, std::ostream& out);
void Join(const std::vector<std::string>& args, std::ostream& out);

// Whole games of computer seats. A round still running after `movesPerRoundLimit` moves is
// stopped, counted, and its game's seed reported on `err`.
inline constexpr long kMovesPerRoundLimit = 100000;
struct SimulationResult {
    long long rounds = 0, cards = 0, stuckRounds = 0;
    std::array<long long, 5> roundWins{}, losses{};  // by seat 1..4
    double seconds = 0;
};
// How the seats play: each seat's level (by seat 1..4), and the expert's play-outs a decision.
inline constexpr int kMostExpertPlayouts = 1'000'000;
struct SimulationSeats {
    SeatLevels levels = kClassicSeats;
    int expertPlayouts = kExpertPlayouts;
};
// The games are shared out over `jobs` threads, with the same result for any number of them.
SimulationResult SimulateGames(int players, int games, unsigned long long seed,
                               long movesPerRoundLimit, std::ostream& err,
                               const SimulationSeats& seats = {}, int jobs = 1);
// Threads for the games when not told: one per core of the machine.
inline constexpr int kMostSimulationJobs = 1024;
int DefaultSimulationJobs();
// "--level" values, "1=easy" or "1=easy,3=strong", given to simulate with `players` seats, over
// `levels`: each seat in play named at most once, by these and by `taken` (seats already given
// a level by another key). Throws Failure for anything else.
void ParseSeatLevels(const std::string& text, int players, SeatLevels& levels,
                     std::array<bool, 5>& taken);

// Argument helpers shared by the commands.
int ParseInt(const std::string& text, const std::string& what, int low, int high);
// A seed from the system's random source, for a run that reports the seed it was not given.
unsigned long long SystemSeed();
unsigned long long ParseSeed(const std::string& text);

}  // namespace lumo::cli
