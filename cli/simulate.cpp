// Whole games of computer seats with no pauses: how the computer players fare against each other,
// and how fast the engine runs.
#include <chrono>
#include <iomanip>
#include <sstream>

#include "cli/cli.h"
#include "engine/engine.h"
#include "engine/headless_view.h"

namespace lumo::cli {

namespace {

struct SimulateArgs {
    int players = 3;
    int games = 100;
    unsigned long long seed = 0;
    bool json = false;
};

SimulateArgs ParseSimulate(const std::vector<std::string>& args) {
    SimulateArgs a;
    a.seed = ClockSeed();
    for (size_t i = 0; i < args.size(); ++i) {
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw Failure(args[i] + ": нет значения");
            return args[++i];
        };
        if (args[i] == "--players")
            a.players = ParseInt(value(), "--players", 2, 4);
        else if (args[i] == "--games")
            a.games = ParseInt(value(), "--games", 1, 100'000'000);
        else if (args[i] == "--seed")
            a.seed = ParseSeed(value());
        else if (args[i] == "--json")
            a.json = true;
        else
            throw Failure("simulate: неизвестный ключ «" + args[i] + "»");
    }
    return a;
}

// Counts what happens on the table, and stops a round that runs too long.
class SimulationView : public HeadlessView {
  public:
    SimulationView(const GameState& s, std::array<long long, kSeats + 1>& roundWins, long limit)
        : HeadlessView(s), s_(s), roundWins_(roundWins), limit_(limit) {}

    bool stuck = false;

    // Each scored round adds its row here, while the seat that went out is still the one to move.
    void ScoreTableFillFirstRow() override { ++roundWins_[s_.CurrentPlayer]; }
    void ScoreTableAddRow() override { ++roundWins_[s_.CurrentPlayer]; }

    bool StopRequested() override {
        if (s_.ScoreHistory.size() != rows_) {
            rows_ = s_.ScoreHistory.size();
            moves_ = 0;
        }
        if (++moves_ > limit_) stuck = true;
        return stuck;
    }

  private:
    const GameState& s_;
    std::array<long long, kSeats + 1>& roundWins_;
    long limit_;
    size_t rows_ = 0;
    long moves_ = 0;
};

}  // namespace

SimulationResult SimulateGames(int players, int games, unsigned long long seed,
                               long movesPerRoundLimit, std::ostream& err) {
    SimulationResult r;
    const auto start = std::chrono::steady_clock::now();
    for (int game = 0; game < games; ++game) {
        const unsigned long long gameSeed = seed + static_cast<unsigned long long>(game);
        GameState s;
        s.PlayerCount = players;
        s.PlayerKind = {0, 1, 1, 1, 1};
        s.AnimDelay = 0;
        SimulationView view(s, r.roundWins, movesPerRoundLimit);
        view.options = {true, true, true};
        GeneratorSource random(gameSeed);
        Engine engine(s, view, random);
        engine.DealRound();  // one deal, and the computers play every round after it

        r.rounds += static_cast<long long>(s.ScoreHistory.size());
        r.cards += view.cardsLaid;
        if (view.stuck || !s.GameOver) {
            ++r.stuckRounds;
            err << "lumo-cli: раунд не окончен за " << movesPerRoundLimit << " ходов: --players "
                << players << " --games 1 --seed " << gameSeed << "\n";
            continue;
        }
        for (int seat = 1; seat <= kSeats; ++seat)
            if (s.Losses[seat] >= 4) ++r.losses[seat];
    }
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return r;
}

void Simulate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const SimulateArgs a = ParseSimulate(args);
    const SimulationResult r = SimulateGames(a.players, a.games, a.seed, kMovesPerRoundLimit, err);
    const double perSecond = r.seconds > 0 ? a.games / r.seconds : 0.0;
    const double meanRounds = static_cast<double>(r.rounds) / a.games;

    std::ostringstream text;
    text << std::fixed;
    if (a.json) {
        text << "{\"players\":" << a.players << ",\"games\":" << a.games << ",\"seed\":" << a.seed
             << ",\"rounds\":" << r.rounds << ",\"mean_rounds_per_game\":" << std::setprecision(3)
             << meanRounds << ",\"cards_played\":" << r.cards << ",\"seats\":[";
        for (int i = 0; i < a.players; ++i) {
            const int seat = SeatInPlay(a.players, i);
            text << (i ? "," : "") << "{\"seat\":" << seat
                 << ",\"round_wins\":" << r.roundWins[seat] << ",\"game_losses\":" << r.losses[seat]
                 << "}";
        }
        text << "],\"stuck_rounds\":" << r.stuckRounds
             << ",\"wall_seconds\":" << std::setprecision(6) << r.seconds
             << ",\"games_per_second\":" << std::setprecision(1) << perSecond << "}\n";
    } else {
        text << "игр: " << a.games << ", игроков: " << a.players << ", зерно: " << a.seed << "\n"
             << "раундов: " << r.rounds << ", в среднем за игру: " << std::setprecision(2)
             << meanRounds << "\n"
             << "карт сыграно: " << r.cards << "\n";
        for (int i = 0; i < a.players; ++i) {
            const int seat = SeatInPlay(a.players, i);
            text << "место " << seat << ": выиграно раундов " << r.roundWins[seat]
                 << ", проиграно игр " << r.losses[seat] << "\n";
        }
        text << "незаконченных раундов: " << r.stuckRounds << "\n"
             << "время: " << std::setprecision(3) << r.seconds
             << " с, игр в секунду: " << std::setprecision(1) << perSecond << "\n";
    }
    out << text.str();
}

}  // namespace lumo::cli
