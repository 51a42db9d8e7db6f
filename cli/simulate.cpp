// Whole games of computer seats with no pauses: how the computer players fare against each other,
// and how fast the engine runs.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <iomanip>
#include <mutex>
#include <sstream>
#include <thread>

#include "ai/search_pool.h"
#include "cli/cli.h"
#include "engine/engine.h"
#include "engine/headless_view.h"
#include "engine/table_loop.h"

namespace lumo::cli {

namespace {

// The defaults describe a run with no keys but the seed, which ParseSimulate draws first. Seat
// texts wait here because --players may come after them on the command line.
struct SimulateArgs {
    int players = 3;
    int games = 100;
    unsigned long long seed = 0;
    bool json = false;
    int jobs = DefaultSimulationJobs();
    int expertBudget = kExpertPlayouts;
    std::string strongText;  // as given, checked against the seats in play once all are read
    std::vector<std::string> levelTexts;  // likewise
    SeatLevels levels = kClassicSeats;
};

using SeatFlags = std::array<bool, kSeats + 1>;

std::string SeatsInPlayText(int players) {
    return players == 2 ? "1 и 3" : "от 1 до " + std::to_string(players);
}

// The words of the levels, for the messages.
std::string LevelWords() {
    std::string words;
    for (ComputerLevel level : kComputerLevels)
        words += (words.empty() ? "" : "|") + std::string(LevelKeyword(level));
    return words;
}

// The items of a list given with commas; an empty text is one empty item.
std::vector<std::string> CommaItems(const std::string& text) {
    // "1,3," gives "1", "3" and "": what follows the last comma is an item even when nothing is
    // there, so the callers have to judge empty items.
    std::vector<std::string> items;
    size_t start = 0;
    for (size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
        items.push_back(text.substr(start, comma - start));
    items.push_back(text.substr(start));
    return items;
}

// A seat number 1..4, or 0 for anything else.
int SeatNumber(const std::string& text, const char* key) {
    // The failure becomes 0 so that the callers can answer with their own message, which quotes
    // the list and names the seats in play.
    try {
        return ParseInt(text, key, 1, 4);
    } catch (const Failure&) {
        return 0;
    }
}

// "1", "1,3": seats in play, each at most once.
SeatFlags ParseStrongSeats(const std::string& text, int players) {
    SeatFlags strong{};
    for (const std::string& item : CommaItems(text)) {
        const int seat = SeatNumber(item, "--strong");
        // The order of the tests matters: 0 is ruled out before it reaches IsSeatInPlay or the
        // array. With two players "1,2" fails because 2 is not in play, and "1,1" fails at its
        // second item.
        if (seat == 0 || !IsSeatInPlay(players, seat) || strong[seat])
            throw Failure("--strong: «" + text + "» — нужны разные места через запятую, при " +
                          std::to_string(players) + " игроках места " + SeatsInPlayText(players));
        strong[seat] = true;
    }
    return strong;
}

}  // namespace

// Handles the text of one --level key. The caller passes the same `taken` to every call, so a seat
// named in two keys is refused like one named twice in a single list. Items before a faulty one
// are already written to `levels` and `taken` when this throws.
void ParseSeatLevels(const std::string& text, int players, SeatLevels& levels,
                     std::array<bool, kSeats + 1>& taken) {
    for (const std::string& item : CommaItems(text)) {
        const size_t equals = item.find('=');
        // "1=easy" splits into "1" and "easy". Without an equals sign the position is npos, and
        // npos + 1 wraps to 0, which would take the whole item for the word; hence the separate
        // case.
        const std::string word = equals == std::string::npos ? "" : item.substr(equals + 1);
        const int seat = SeatNumber(item.substr(0, equals), "--level");
        const std::optional<ComputerLevel> level = LevelOfKeyword(word);
        // The form of the item is checked before its place at the table, so the seat is within
        // 1..4 when it is used as an index below.
        if (equals == std::string::npos || seat == 0 || !level)
            throw Failure("--level: «" + item + "» — нужно МЕСТО=" + LevelWords() +
                          ", например 1=easy");
        if (!IsSeatInPlay(players, seat) || taken[seat])
            throw Failure("--level: «" + text + "» — нужны разные места, при " +
                          std::to_string(players) + " игроках места " + SeatsInPlayText(players));
        levels[seat] = *level;
        taken[seat] = true;
    }
}

namespace {

SimulateArgs ParseSimulate(const std::vector<std::string>& args) {
    SimulateArgs a;
    // Drawn even if --seed replaces it later. Both reports print the seed, so a run started
    // without the key can still be repeated.
    a.seed = SystemSeed();
    for (size_t i = 0; i < args.size(); ++i) {
        // Steps `i` onto the value, so the loop goes on with the key after it. When nothing
        // follows, `i` has not moved and the message names the key itself.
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
        else if (args[i] == "--strong")
            a.strongText = value();
        else if (args[i] == "--level")
            a.levelTexts.push_back(value());
        else if (args[i] == "--json")
            a.json = true;
        else if (args[i] == "--jobs")
            a.jobs = ParseInt(value(), "--jobs", 1, kMostSimulationJobs);
        else if (args[i] == "--expert-budget")
            a.expertBudget = ParseInt(value(), "--expert-budget", 1, kMostExpertPlayouts);
        else
            throw Failure("simulate: неизвестный ключ «" + args[i] + "»");
    }
    // Seats made strong by --strong count as taken before the --level texts are read, so naming
    // one seat with both keys is refused, whichever came first.
    SeatFlags taken{};
    // An empty text alone could mean that the key was not given. Looking for the key itself sends
    // `--strong ""` to the check too, as one empty item.
    if (!a.strongText.empty() || std::find(args.begin(), args.end(), "--strong") != args.end()) {
        taken = ParseStrongSeats(a.strongText, a.players);
        for (int seat = 1; seat <= kSeats; ++seat)
            if (taken[seat]) a.levels[seat] = ComputerLevel::Strong;
    }
    for (const std::string& text : a.levelTexts)
        ParseSeatLevels(text, a.players, a.levels, taken);
    return a;
}

std::string LevelMark(ComputerLevel level) {
    // The classic level gets no mark. There is no default case, so a compiler that checks enum
    // switches can point here when a level is added.
    switch (level) {
        case ComputerLevel::Easy:
            return " (лёгкий)";
        case ComputerLevel::Strong:
            return " (сильный)";
        case ComputerLevel::Expert:
            return " (эксперт)";
        case ComputerLevel::Classic:
            break;
    }
    return "";
}

// Counts what happens on the table, and stops a round that runs too long.
class SimulationView : public HeadlessView {
  public:
    // Only references are kept: the state and both arrays must outlive the view. The arrays are
    // those of the caller's result, so the counts of successive games add up there directly.
    SimulationView(const GameState& s, std::array<long long, kSeats + 1>& roundWins,
                   std::array<long long, kSeats + 1>& losses, long limit)
        : s_(s), roundWins_(roundWins), losses_(losses), limit_(limit) {}

    // Once set it stays set, even if a new round starts the count of moves again.
    bool stuck = false;

    void Show(const Event& event) override {
        // The base view has to see each event as well: PlayGame reads `cardsLaid`, which is
        // inherited from it.
        HeadlessView::Show(event);
        if (event.kind == Event::Kind::RoundScored) ++roundWins_[event.seat];
        if (event.kind == Event::Kind::GameOver)
            for (int seat = 1; seat <= kSeats; ++seat)
                losses_[seat] += event.lost[seat];
    }

    // Asked at each computer turn and around each deal the table makes by itself.
    bool StopRequested() {
        // A new row of scores means a new round, and the count starts again, so the limit applies
        // to each round and not to the game.
        if (s_.ScoreHistory.size() != rows_) {
            rows_ = s_.ScoreHistory.size();
            moves_ = 0;
        }
        // The asking itself is what is counted. With a limit of 3, the fourth request within one
        // round stops the game.
        if (++moves_ > limit_) stuck = true;
        return stuck;
    }

  private:
    const GameState& s_;
    std::array<long long, kSeats + 1>& roundWins_;
    std::array<long long, kSeats + 1>& losses_;
    long limit_;
    // The number of score rows at the last request, to notice when a round has been scored since.
    size_t rows_ = 0;
    long moves_ = 0;
};

}  // namespace

namespace {

// One game of seed `gameSeed`, its counts added to `r`; false when a round of it was stopped.
bool PlayGame(int players, unsigned long long gameSeed, long movesPerRoundLimit,
              const SimulationSeats& seats, SearchPool* pool, SimulationResult& r) {
    // The state, view and random source are declared before the engine, which refers to them, and
    // so are destroyed after it.
    GameState s;
    s.PlayerCount = players;
    // Every seat in play has to be a computer, and autoDeal has to be on: otherwise
    // Engine::AfterScoring queues no next deal.
    s.PlayerKind = {0, 1, 1, 1, 1};
    s.MovePause = 0;
    SimulationView view(s, r.roundWins, r.losses, movesPerRoundLimit);
    // Each game has a random source of its own, so its course does not depend on the games played
    // before it or on the thread it runs on.
    GeneratorSource random(gameSeed);
    Engine engine(s, view, random);
    engine.SetOptions({true, true, true});
    engine.SetSeatLevels(seats.levels);
    engine.SetExpertSearchSize(ExpertSearchSize(seats.expertPlayouts));
    // Without a pool given here, an expert's search falls back on SearchPool::Machine().
    if (pool != nullptr) engine.SetSearchPool(*pool);
    engine.Play(Move::Deal());  // one deal, and the computers play every round after it
    PlayOn(engine, {.stop = [&view] { return view.StopRequested(); }, .pause = {}, .decide = {}});

    // A stopped game still adds the rounds it had scored and the cards it had laid.
    r.rounds += static_cast<long long>(s.ScoreHistory.size());
    r.cards += view.cardsLaid;
    // Play that ends in any phase but GameOver counts as stuck too, even if the limit was not
    // reached. A game adds at most one stuck round.
    const bool stuck = view.stuck || s.phase != Phase::GameOver;
    if (stuck) ++r.stuckRounds;
    return !stuck;
}

// Game 7 of a run from seed 100 is told as --games 1 --seed 107, since the first game of a run
// takes the run's seed unchanged.
std::string StuckLine(int players, long movesPerRoundLimit, unsigned long long gameSeed) {
    return "lumo-cli: раунд не окончен за " + std::to_string(movesPerRoundLimit) +
           " ходов: --players " + std::to_string(players) + " --games 1 --seed " +
           std::to_string(gameSeed) + "\n";
}

// `seconds` is not added: SimulateGames measures it once for the whole run. A new count in
// SimulationResult must be added here, or runs with several jobs lose it.
void AddCounts(SimulationResult& into, const SimulationResult& part) {
    into.rounds += part.rounds;
    into.cards += part.cards;
    into.stuckRounds += part.stuckRounds;
    for (int seat = 1; seat <= kSeats; ++seat) {
        into.roundWins[seat] += part.roundWins[seat];
        into.losses[seat] += part.losses[seat];
    }
}

}  // namespace

int DefaultSimulationJobs() {
    // hardware_concurrency() may return 0 when the number is unknown; the clamp makes that one
    // job.
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u,
                                       static_cast<unsigned>(kMostSimulationJobs)));
}

// Every count is a sum over the games and the stopped games are told in the order of their
// seeds, so the report is the same however the games were shared out.
SimulationResult SimulateGames(int players, int games, unsigned long long seed,
                               long movesPerRoundLimit, std::ostream& err,
                               const SimulationSeats& seats, int jobs) {
    SimulationResult r;
    const auto start = std::chrono::steady_clock::now();
    const auto seedOf = [seed](int game) { return seed + static_cast<unsigned long long>(game); };
    // No more threads than games: 8 jobs for 3 games become 3. The inner max keeps the upper bound
    // from falling below the lower one, which std::clamp does not allow.
    jobs = std::clamp(jobs, 1, std::max(1, games));
    // A single job plays on the calling thread and counts straight into `r`; its games run in seed
    // order, so stopped ones are reported at once.
    if (jobs == 1) {
        for (int game = 0; game < games; ++game)
            if (!PlayGame(players, seedOf(game), movesPerRoundLimit, seats, nullptr, r))
                err << StuckLine(players, movesPerRoundLimit, seedOf(game));
    } else {
        std::atomic<int> nextGame = 0;
        std::mutex lock;  // over `stuck` and `failure`
        std::vector<int> stuck;
        std::exception_ptr failure;
        // Each thread's counts on cache lines of their own: they change at every round.
        struct alignas(64) Part {
            SimulationResult counts;
        };
        // Sized once, before the threads start: each of them holds a reference to its element,
        // which a resize would break.
        std::vector<Part> parts(static_cast<size_t>(jobs));
        // Every core plays games already: an expert's deals stay on the thread of its game.
        SearchPool alone(1);
        auto work = [&](SimulationResult& part) {
            try {
                // fetch_add returns the value before the addition, so no two threads get the same
                // game. With 3 games the threads play 0, 1 and 2, and whoever draws 3 or more
                // leaves. A thread with short games simply takes more of them.
                for (int game; (game = nextGame.fetch_add(1)) < games;) {
                    if (PlayGame(players, seedOf(game), movesPerRoundLimit, seats, &alone, part))
                        continue;
                    // Only a stopped game needs the lock; the counts go to the thread's own part.
                    const std::lock_guard held(lock);
                    stuck.push_back(game);
                }
            } catch (...) {
                // An exception leaving a thread's function would end the program, so it is carried
                // out through `failure`. Moving the counter to the end lets the other threads
                // finish their current game and take no more. Only the first exception is kept.
                nextGame = games;
                const std::lock_guard held(lock);
                if (!failure) failure = std::current_exception();
            }
        };
        {
            // The closing brace of this block joins the threads. After it `parts`, `stuck` and
            // `failure` have no other users and are read without the lock.
            std::vector<std::jthread> threads;
            for (Part& part : parts)
                threads.emplace_back(work, std::ref(part.counts));
        }
        // Comes before the merging and the messages: a failed run returns no counts and names no
        // stopped games.
        if (failure) std::rethrow_exception(failure);
        for (const Part& part : parts)
            AddCounts(r, part.counts);
        std::sort(stuck.begin(), stuck.end());
        for (int game : stuck)
            err << StuckLine(players, movesPerRoundLimit, seedOf(game));
    }
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return r;
}

void Simulate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const SimulateArgs a = ParseSimulate(args);
    const SimulationResult r = SimulateGames(a.players, a.games, a.seed, kMovesPerRoundLimit, err,
                                             {a.levels, a.expertBudget}, a.jobs);
    const auto isStrong = [&](int seat) { return a.levels[seat] == ComputerLevel::Strong; };
    // Seats not in play keep the classic level, so going over all of them finds nothing extra. A
    // seat made strong through --level counts here as well.
    bool anyStrong = false;
    for (int seat = 1; seat <= kSeats; ++seat)
        anyStrong = anyStrong || isStrong(seat);
    // Reports of runs without levels stay as they were before the key existed.
    const bool showLevels = !a.levelTexts.empty();
    // The parser admits no fewer than one game, so only the measured time can be zero as a
    // divisor.
    const double perSecond = r.seconds > 0 ? a.games / r.seconds : 0.0;
    const double meanRounds = static_cast<double>(r.rounds) / a.games;

    // Built apart from `out`, so that the fixed notation and the precisions set below do not stay
    // on the caller's stream.
    std::ostringstream text;
    text << std::fixed;
    if (a.json) {
        text << "{\"players\":" << a.players << ",\"games\":" << a.games << ",\"seed\":" << a.seed
             << ",\"rounds\":" << r.rounds << ",\"mean_rounds_per_game\":" << std::setprecision(3)
             << meanRounds << ",\"cards_played\":" << r.cards << ",\"seats\":[";
        for (int i = 0; i < a.players; ++i) {
            // `i` counts the players and is not the seat: with two players the second one sits at
            // seat 3.
            const int seat = SeatInPlay(a.players, i);
            text << (i ? "," : "") << "{\"seat\":" << seat
                 << ",\"round_wins\":" << r.roundWins[seat]
                 << ",\"game_losses\":" << r.losses[seat];
            if (anyStrong) text << ",\"strong\":" << (isStrong(seat) ? "true" : "false");
            if (showLevels) text << ",\"level\":\"" << LevelKeyword(a.levels[seat]) << "\"";
            text << "}";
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
            text << "место " << seat << LevelMark(a.levels[seat]) << ": выиграно раундов "
                 << r.roundWins[seat] << ", проиграно игр " << r.losses[seat] << "\n";
        }
        text << "незаконченных раундов: " << r.stuckRounds << "\n"
             << "время: " << std::setprecision(3) << r.seconds
             << " с, игр в секунду: " << std::setprecision(1) << perSecond << "\n";
    }
    out << text.str();
}

}  // namespace lumo::cli
