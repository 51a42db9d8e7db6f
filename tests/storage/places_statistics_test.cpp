// Where the files live (a portable start folder, the XDG folders and their defaults) and the
// statistics file: what a game adds, the way back from the bytes, and damaged files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>

#include "engine/engine.h"
#include "engine/headless_view.h"
#include "engine/table_loop.h"
#include "model/scoring.h"
#include "storage/file_places.h"
#include "storage/statistics_file.h"

namespace lumo {
namespace {

namespace fs = std::filesystem;

class Places : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("lumo-places-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "start");
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
            if (const char* value = std::getenv(name)) saved_.emplace_back(name, value);
    }
    void TearDown() override {
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
            ::unsetenv(name);
        for (const auto& [name, value] : saved_)
            ::setenv(name.c_str(), value.c_str(), 1);
        fs::remove_all(dir_);
    }
    static void Set(const char* name, const std::optional<std::string>& value) {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    fs::path dir_;
    std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_F(Places, FoldersFollowTheStartFolderOrTheUsersFolders) {
    struct Case {
        const char* what;
        bool iniInStart;
        std::optional<std::string> config, data;  // under the test folder when set
        std::string wantConfig, wantData;         // under the test folder
    };
    const Case cases[] = {
        {"both variables set", false, "cfg", "dat", "cfg/lumo", "dat/lumo"},
        {"unset: the defaults under home", false, std::nullopt, std::nullopt, "home/.config/lumo",
         "home/.local/share/lumo"},
        {"empty: the defaults", false, "", "", "home/.config/lumo", "home/.local/share/lumo"},
        {"lumo.ini in the start folder wins", true, "cfg", "dat", "start", "start"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Set("HOME", Path("home"));
        Set("XDG_CONFIG_HOME",
            c.config ? std::optional(c.config->empty() ? "" : Path(*c.config)) : std::nullopt);
        Set("XDG_DATA_HOME",
            c.data ? std::optional(c.data->empty() ? "" : Path(*c.data)) : std::nullopt);
        const std::string ini = Path("start/lumo.ini");
        if (c.iniInStart) std::ofstream(ini).put('x');
        const FilePlaces places = PlacesFor(Path("start"));
        EXPECT_EQ(places.configFolder, Path(c.wantConfig));
        EXPECT_EQ(places.dataFolder, Path(c.wantData));
        EXPECT_EQ(places.portable, c.iniInStart);
        EXPECT_EQ(places.Settings(), Path(c.wantConfig + "/lumo.ini"));
        EXPECT_EQ(places.ExtraSettings(), Path(c.wantConfig + "/lumo-extra.ini"));
        EXPECT_EQ(places.AutoSave(), Path(c.wantData + "/auto.lsf"));
        EXPECT_EQ(places.AutoSave(3), Path(c.wantData + "/auto-3.lsf"));
        EXPECT_EQ(places.Statistics(), Path(c.wantData + "/statistics"));
        fs::remove(ini);
    }
}

TEST_F(Places, ARelativeVariableIsPassedOver) {
    Set("HOME", Path("home"));
    Set("XDG_CONFIG_HOME", "relative/cfg");
    Set("XDG_DATA_HOME", "relative/dat");
    EXPECT_EQ(UserConfigFolder(), Path("home/.config/lumo"));
    EXPECT_EQ(UserDataFolder(), Path("home/.local/share/lumo"));
}

TEST_F(Places, FoldersAreMadeAsNeeded) {
    EXPECT_TRUE(MakeFolders(Path("a/b/c/lumo")));
    EXPECT_TRUE(fs::is_directory(Path("a/b/c/lumo")));
    EXPECT_TRUE(MakeFolders(Path("a/b/c/lumo")));  // already there
    std::ofstream(Path("file")).put('x');
    EXPECT_FALSE(MakeFolders(Path("file/lumo")));
}

Statistics TwoGames() {
    Statistics s;
    s.AddGame({{"Маша", 37, 3, false}, {"Лумик", 105, 1, true}, {"Лумик", -10, 2, false}});
    s.AddGame({{"Лумик", 80, 4, false}, {"Маша", 120, 0, true}});
    return s;
}

// Two seats under one name are one player's game: it lost if either lost, won the rounds both
// won, and both results reach its lowest and highest.
TEST_F(Places, ANameCountsAGameOnceWhateverItsSeats) {
    const Statistics s = TwoGames();
    ASSERT_EQ(s.players.size(), 2u);
    EXPECT_EQ(s.players[0], (PlayerStatistics{"Маша", 2, 1, 3, 37, 120}));
    EXPECT_EQ(s.players[1], (PlayerStatistics{"Лумик", 2, 1, 7, -10, 105}));
}

// Letters first, the score second: the stored number sorts as the results rank, comes back as
// it went in, and reads as the score table writes the letters.
TEST_F(Places, FinalResultsRankByLettersThenScore) {
    struct Case {
        FinalResult result;
        const char* text;
    };
    const Case ranked[] = {
        {{0, -20}, "-20"},   {{0, 0}, "0"},      {{0, 99}, "99"},
        {{1, -10}, "Л -10"}, {{1, 0}, "Л 0"},    {{2, 37}, "ЛУ 37"},
        {{3, 99}, "ЛУМ 99"}, {{4, 0}, "ЛУМО 0"}, {{4, 15}, "ЛУМО 15"},
    };
    int32_t before = INT32_MIN;
    for (const Case& c : ranked) {
        SCOPED_TRACE(c.text);
        const int32_t stored = StoredResult(c.result);
        EXPECT_GT(stored, before);
        before = stored;
        EXPECT_EQ(ResultOfStored(stored), c.result);
        EXPECT_EQ(ResultText(stored), c.text);
    }
    // The plain scores of older files are results without letters, far below zero too; a number
    // past the word's letters, which the game never writes, is shown as it stands.
    EXPECT_EQ(ResultOfStored(-700), (FinalResult{0, -700}));
    EXPECT_EQ(ResultText(-700), "-700");
    EXPECT_EQ(ResultText(9000), "9000");
}

GameState Ended(int players, std::array<int32_t, kSeats + 1> kind,
                std::array<int32_t, kSeats + 1> letters, std::array<int32_t, kSeats + 1> scores) {
    GameState s;
    s.PlayerCount = players;
    s.PlayerKind = kind;
    s.ComputerNameIndex = {0, 0, 0, 0, 0};  // every computer seat named «Лумик»
    s.Letters = letters;
    s.Scores = scores;
    s.phase = Phase::GameOver;
    return s;
}

// What one ended game adds: persons by their names, the computer once per kind of game its
// seats played, whatever they are called; the loser's four letters its worst result.
TEST_F(Places, AnEndedGameCountsPersonsByNameAndTheComputerByKind) {
    const std::array<std::string, kSeats + 1> names = {"", "Маша", "Петя", "Оля", "Гена"};
    const std::array<int32_t, kSeats + 1> rounds = {0, 3, 1, 2, 4};
    struct Case {
        const char* what;
        GameState state;
        std::array<bool, kSeats + 1> strong;
        std::vector<PlayerStatistics> want;
        std::array<bool, kSeats + 1> easy{};
    };
    const std::string classic = kComputerRecordName, strong = kStrongComputerRecordName,
                      easy = kEasyComputerRecordName;
    const Case cases[] = {
        {"a person and two classic computers, one of them the loser",
         Ended(3, {0, 0, 1, 1, 0}, {0, 1, 4, 2, 0}, {0, 37, 0, 12, 0}),
         {},
         {{"Маша", 1, 0, 3, 1037, 1037}, {classic, 1, 1, 3, 2012, 4000}}},
        {"the same computers playing strong",
         Ended(3, {0, 0, 1, 1, 0}, {0, 1, 4, 2, 0}, {0, 37, 0, 12, 0}),
         {false, false, true, true, false},
         {{"Маша", 1, 0, 3, 1037, 1037}, {strong, 1, 1, 3, 2012, 4000}}},
        {"four computers of both kinds; the person-less table",
         Ended(4, {0, 1, 1, 1, 1}, {0, 0, 4, 1, 3}, {0, 55, 0, -10, 99}),
         {false, true, false, true, false},
         {{strong, 1, 0, 5, 55, 990}, {classic, 1, 1, 5, 3099, 4000}}},
        {"an easy, a strong and a classic computer beside a person",
         Ended(4, {0, 0, 1, 1, 1}, {0, 1, 4, 2, 0}, {0, 37, 0, 12, 50}),
         {false, false, false, true, false},
         {{"Маша", 1, 0, 3, 1037, 1037},
          {easy, 1, 1, 1, 4000, 4000},
          {strong, 1, 0, 2, 2012, 2012},
          {classic, 1, 0, 4, 50, 50}},
         {false, false, true, false, false}},
        {"two persons at seats 1 and 3; the loser without a score",
         Ended(2, {0, 0, 1, 0, 1}, {0, 4, 0, 0, 0}, {0, 0, 0, 64, 0}),
         {},
         {{"Маша", 1, 1, 3, 4000, 4000}, {"Оля", 1, 0, 2, 64, 64}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Statistics s;
        SeatLevels levels = kClassicSeats;
        for (int seat = 1; seat <= kSeats; ++seat)
            if (c.strong[seat] || c.easy[seat])
                levels[seat] = c.strong[seat] ? ComputerLevel::Strong : ComputerLevel::Easy;
        s.AddGame(SeatResultsOfGame(c.state, rounds, levels, names));
        EXPECT_EQ(s.players, c.want);
    }
}

// Whole games the engine played: whoever lost has the worst result of the table, and the winner
// the best.
TEST_F(Places, TheLoserOfAPlayedGameHasItsWorstResult) {
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        GameState s;
        s.PlayerCount = static_cast<int32_t>(seed % 3 + 2);
        s.PlayerKind = {0, 1, 1, 1, 1};
        s.MovePause = 0;
        HeadlessView view;
        GeneratorSource random(seed);
        Engine engine(s, view, random);
        engine.Play(Move::Deal());
        PlayOn(engine);
        ASSERT_EQ(s.phase, Phase::GameOver);
        const std::vector<SeatResult> seats = SeatResultsOfGame(s, {}, kClassicSeats, {});
        const GameResult result = ResultOfGame(s);
        int32_t worstOfOthers = INT32_MIN, bestOfLosers = INT32_MAX, best = INT32_MAX, winner = 0;
        for (int column = 0; column < s.PlayerCount; ++column) {
            const int seat = SeatInPlay(s.PlayerCount, column);
            const SeatResult& r = seats.at(static_cast<size_t>(column));
            EXPECT_EQ(r.lost, result.lost[seat]);
            if (r.lost)
                bestOfLosers = std::min(bestOfLosers, r.finalResult);
            else
                worstOfOthers = std::max(worstOfOthers, r.finalResult);
            best = std::min(best, r.finalResult);
            if (seat == result.winner) winner = r.finalResult;
        }
        EXPECT_GE(bestOfLosers, StoredResult({kLettersToLose, 0}));
        EXPECT_GT(bestOfLosers, worstOfOthers);
        EXPECT_EQ(winner, best);
    }
}

TEST_F(Places, StatisticsComeBackExactly) {
    Statistics s = TwoGames();
    s.AddGame({{"A\tB\n\\C\x1b", 5, 1, false}, {std::string("Ж\x7f", 3), 0, 0, true}});
    Statistics back;
    const std::vector<uint8_t> bytes = EncodeStatistics(s);
    ASSERT_EQ(DecodeStatistics(bytes, back), "");
    EXPECT_EQ(back, s);

    const std::string path = Path("statistics");
    ASSERT_TRUE(WriteStatisticsFile(path, s).ok());
    Statistics read;
    ASSERT_TRUE(ReadStatisticsFile(path, read).ok());
    EXPECT_EQ(read, s);
    Statistics none;
    EXPECT_EQ(ReadStatisticsFile(Path("missing"), none).status, FileStatus::Missing);
    EXPECT_TRUE(none.players.empty());
}

TEST_F(Places, DamagedStatisticsAreRefusedWhole) {
    const std::string good = "lumo-statistics 1\nМаша\t2\t1\t3\t37\t120\n";
    const char* damaged[] = {
        "",
        "lumo-statistics 2\n",
        "lumo-statistics 1\nМаша\t2\t1\t3\t37\t120",     // cut before the line end
        "lumo-statistics 1\nМаша\t2\t1\t3\t37\n",        // a field short
        "lumo-statistics 1\nМаша\t2\t3\t3\t37\t120\n",   // more lost than played
        "lumo-statistics 1\nМаша\t2\t1\t3\t121\t120\n",  // lowest over highest
        "lumo-statistics 1\nМаша\t0\t0\t3\t37\t120\n",   // no games
        "lumo-statistics 1\nМаша\t2\t1\tx\t37\t120\n",   // not a number
        "lumo-statistics 1\n\t2\t1\t3\t37\t120\n",       // no name
        "lumo-statistics 1\nA\\q\t2\t1\t3\t37\t120\n",   // unknown escape
        "lumo-statistics 1\nМаша\t2\t1\t3\t37\t120\nМаша\t2\t1\t3\t37\t120\n",  // twice
    };
    Statistics s = TwoGames();
    const Statistics before = s;
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        const std::string t = text;
        EXPECT_NE(DecodeStatistics({reinterpret_cast<const uint8_t*>(t.data()), t.size()}, s), "");
        EXPECT_EQ(s, before);
    }
    EXPECT_EQ(DecodeStatistics({reinterpret_cast<const uint8_t*>(good.data()), good.size()}, s),
              "");
}

TEST_F(Places, ADamagedFileIsSetAsideUnderAFreeName) {
    const std::string path = Path("statistics");
    std::string aside;
    for (const char* want : {"statistics.damaged", "statistics.damaged-2"}) {
        std::ofstream(path) << "garbage\n";
        Statistics s;
        EXPECT_EQ(ReadStatisticsFile(path, s).status, FileStatus::Damaged);
        ASSERT_TRUE(SetFileAside(path, aside).ok());
        EXPECT_EQ(aside, Path(want));
        EXPECT_FALSE(fs::exists(path));
        EXPECT_TRUE(fs::exists(aside));
    }
}

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::vector<SeatResult> kOneGame = {{"Маша", 37, 3, false}, {"Лумик", 105, 1, true}};

// Runs `step` on a thread of its own that has given up the superuser's power to read and write
// past the permission bits (capabilities are held per thread), so that a mode-000 file is as
// closed to it under root as under a plain account.
void AsAnyUser(const std::function<void()>& step) {
    std::thread([&] {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
        ASSERT_EQ(::syscall(SYS_capget, &header, data), 0) << std::strerror(errno);
        for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
            data[CAP_TO_INDEX(capability)].effective &= ~CAP_TO_MASK(capability);
        ASSERT_EQ(::syscall(SYS_capset, &header, data), 0) << std::strerror(errno);
        step();
    }).join();
}

// A file that is there but was not read whole is never written over: the game goes uncounted
// and the bytes stay as they were.
TEST_F(Places, AFileNotReadWholeIsNeverWrittenOver) {
    struct Case {
        const char* what;
        std::function<std::string(const fs::path&)> make;  // gives the statistics path
        bool unreadable = false;
    };
    const std::string damaged = "lumo-statistics 1\nМаша\t2\t9\t3\t37\t120\n";
    const Case cases[] = {
        {"damaged, every aside name taken",
         [&](const fs::path& dir) {
             for (int n = 1; n < 1000; ++n)
                 std::ofstream(dir / ("statistics.damaged" +
                                      (n == 1 ? std::string() : "-" + std::to_string(n))));
             return (dir / "statistics").string();
         }},
        // The folder's path leaves room for the file and its lock, not for the aside name.
        {"damaged, the aside name too long",
         [&](const fs::path& dir) {
             fs::path deep = dir;
             const size_t wanted = 4078;
             while (deep.string().size() < wanted) {
                 const size_t left = wanted - deep.string().size() - 1;
                 deep /= std::string(std::min<size_t>(left, 200), 'd');
             }
             fs::create_directories(deep);
             return (deep / "statistics").string();
         }},
        {"unreadable", [&](const fs::path& dir) { return (dir / "statistics").string(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path dir = dir_ / std::to_string(&c - cases);
        fs::create_directories(dir);
        const std::string path = c.make(dir);
        const std::string before =
            c.unreadable ? "lumo-statistics 1\nМаша\t2\t1\t3\t37\t120\n" : damaged;
        std::ofstream(path) << before;
        if (c.unreadable) {
            ASSERT_EQ(::chmod(path.c_str(), 0), 0);
        }
        AsAnyUser([&] {
            const RecordedGame recorded = RecordGameInStatisticsFile(path, kOneGame);
            EXPECT_FALSE(recorded.result.ok());
            EXPECT_EQ(recorded.opened.outcome, OpenedStatistics::Outcome::NotRead);
            EXPECT_NE(
                recorded.opened.reason.find(c.unreadable ? "нет прав" : "отложить его не удалось"),
                std::string::npos)
                << recorded.opened.reason;
        });
        EXPECT_TRUE(fs::exists(path));
        ::chmod(path.c_str(), 0600);
        EXPECT_EQ(Contents(path), before);
    }
}

TEST_F(Places, ADamagedFileSetAsideStartsAfreshWithTheGame) {
    const std::string path = Path("statistics");
    std::ofstream(path) << "garbage\n";
    const RecordedGame recorded = RecordGameInStatisticsFile(path, kOneGame);
    ASSERT_TRUE(recorded.result.ok()) << recorded.result.reason;
    EXPECT_EQ(recorded.opened.outcome, OpenedStatistics::Outcome::StartedAfresh);
    EXPECT_EQ(recorded.opened.asidePath, Path("statistics.damaged"));
    EXPECT_EQ(Contents(recorded.opened.asidePath), "garbage\n");
    Statistics s;
    ASSERT_TRUE(ReadStatisticsFile(path, s).ok());
    EXPECT_EQ(s.players.size(), 2u);
}

// Windows that end games at the same moment each count theirs; one that cannot have the lock
// in time counts nothing and says why.
TEST_F(Places, GamesEndingAtOnceAreAllCounted) {
    const std::string path = Path("statistics");
    constexpr int kWriters = 3, kGames = 10;
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w)
        writers.emplace_back([&] {
            for (int g = 0; g < kGames; ++g)
                EXPECT_TRUE(RecordGameInStatisticsFile(path, kOneGame, 30000).result.ok());
        });
    for (std::thread& t : writers)
        t.join();
    Statistics s;
    ASSERT_TRUE(ReadStatisticsFile(path, s).ok());
    ASSERT_NE(s.Find("Маша"), nullptr);
    EXPECT_EQ(s.Find("Маша")->games, kWriters * kGames);

    const int held = ::open((path + ".lock").c_str(), O_RDWR);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    const RecordedGame waited = RecordGameInStatisticsFile(path, kOneGame, 50);
    EXPECT_EQ(waited.result.status, FileStatus::Unwritable);
    EXPECT_NE(waited.result.reason.find("другое окно"), std::string::npos);
    EXPECT_EQ(ClearStatisticsFile(path, 50).status, FileStatus::Unwritable);
    ::close(held);
    ASSERT_TRUE(ReadStatisticsFile(path, s).ok());
    EXPECT_EQ(s.Find("Маша")->games, kWriters * kGames);
}

// The writer keeps to the reader's limit: a game that would push the file past it is not
// counted, and the file stays one the reader takes.
TEST_F(Places, TheWriterKeepsToTheReadersLimit) {
    const std::string path = Path("statistics");
    Statistics full;
    // Each line: the name, five numbers and their tabs, the line end.
    for (size_t size = 18; size < kMaxStatisticsFileSize - 300;) {
        full.players.push_back(
            {std::string(180, 'a') + std::to_string(full.players.size()), 1, 0, 0, 5, 5});
        size += full.players.back().name.size() + 11;
    }
    ASSERT_LT(EncodeStatistics(full).size(), kMaxStatisticsFileSize - 100);
    ASSERT_TRUE(WriteStatisticsFile(path, full).ok());
    const std::string before = Contents(path);
    const std::vector<SeatResult> newcomers = {{std::string(190, 'x'), 1, 0, false},
                                               {std::string(190, 'y'), 1, 0, true}};
    const RecordedGame recorded = RecordGameInStatisticsFile(path, newcomers);
    EXPECT_EQ(recorded.result.status, FileStatus::Unwritable);
    EXPECT_NE(recorded.result.reason.find("предельного размера"), std::string::npos);
    EXPECT_EQ(Contents(path), before);
    Statistics back;
    ASSERT_TRUE(ReadStatisticsFile(path, back).ok());
    EXPECT_EQ(back, full);
    // A game of names already there still fits.
    EXPECT_TRUE(
        RecordGameInStatisticsFile(path, {{full.players[0].name, 9, 1, false}}).result.ok());
}

}  // namespace
}  // namespace lumo
