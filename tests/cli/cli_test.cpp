/*
 * Checks the command line program by handing a vector of words and two string streams to
 * cli::RunCli and comparing the exit status and both texts that come back. Tests of "play" save a
 * built position into a temporary directory, run the command on that file and, where the resulting
 * state matters, load the file it wrote. A few tests start the built program through the shell,
 * for its real exit status and for a full output device, and some call the simulation or the Qt
 * wrapper directly. The working directory and XDG_DATA_HOME belong to the whole process, so tests
 * that change them put them back before the temporary directory is removed. Messages are matched
 * as Russian text in UTF-8, mostly by pieces, so a changed wording has to be changed here too.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <unistd.h>
#include <QAbstractEventDispatcher>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

#include "cli/cli.h"
#include "cli/describe.h"
#include "cli/net_commands.h"
#include "engine/engine.h"
#include "engine/headless_view.h"
#include "model/names.h"
#include "storage/saved_game.h"
#include "storage/statistics_file.h"
#include "table_fixture.h"

namespace lumo {
namespace {

namespace fs = std::filesystem;
using testing::Table;

using testing::C;

// What one run leaves behind. The two streams are kept apart so that a test can require an error
// to leave the output empty, and a success to leave the error stream empty.
struct Outcome {
    int status;
    std::string out, err;
};

// Gives a test its own directory and helpers that go from a state to a file, from a file through a
// command, and back to a state.
class Cli : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test programs running side by side apart, and the test name does
        // the same for tests within one process.
        dir_ = fs::temp_directory_path() /
               ("lumo-cli-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process id can come round again after a run that died before TearDown, so leftovers
        // under the same name are cleared first. A stale out.lsf would otherwise break the checks
        // that nothing was written.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    // Runs the command inside the test process. The words start with the command itself, without a
    // program name, so an empty vector means a call with no arguments.
    Outcome Cmd(std::vector<std::string> args) {
        std::ostringstream out, err;
        const int status = cli::RunCli(args, out, err);
        return {status, out.str(), err.str()};
    }

    // Returns the path so that a call can go straight into the words of a command. The check is an
    // EXPECT because gtest's fatal ASSERT needs a function returning void; after a failed save the
    // path is still returned.
    std::string Save(const GameState& s, const std::string& name, Options options = {}) {
        EXPECT_TRUE(SaveGameFile(Path(name), s, options));
        return Path(name);
    }

    // Reads a result back through the storage code, so a file that was written but cannot be
    // loaded fails here with the loader's reason. The options in the file are read and dropped.
    GameState Load(const std::string& path) {
        GameState s;
        Options o;
        const FileResult r = LoadGameFile(path, s, o);
        EXPECT_TRUE(r) << r.reason;
        return s;
    }

    // Three human seats, seat 1 to move on the nine of spades.
    static Table Position() {
        // Seats count from 1, so in the arrays below index 0 is filler and index 4 belongs to a
        // seat that is empty with three players.
        Table t(3, 1);
        // Names are stored in the state as CP1251 bytes, while the expected texts in this file are
        // UTF-8. Finding "Аня" in the output therefore also tests the conversion back.
        t.state.PlayerNames[1] = Utf8ToCp1251("Аня").value();
        t.Pile({C(1, 9)});
        t.Hand(1, {C(1, 6), C(2, 6), C(3, kJack)});
        t.Hand(2, {C(2, 7), C(4, 10)});
        t.Hand(3, {C(4, 8)});
        // One card on the pile and 3 + 2 + 1 in the hands make 7, which leaves 29 of 36 for the
        // stock. That is the number "show" is expected to print.
        t.StockRest();
        t.state.Scores = {0, 45, 12, 99, 0};
        // Counts of letters, not the letters themselves: 1 for seat 1 is printed as "Л" and 2 for
        // seat 3 as "ЛУ".
        t.state.Letters = {0, 1, 0, 2, 0};
        t.state.ScoreHistory = {{-1000, 12, -1000}, {45, 12, -2000}};
        return t;
    }

    fs::path dir_;
};

TEST(Plural, CountsTakeTheRussianFormOfTheirNoun) {
    // The last digit picks the form, except that 11 to 14 at the end take the third one. So 21
    // gives "карта" and 104 gives "карты", but 111 ends in 11 and gives "карт".
    const std::pair<long long, const char*> cases[] = {
        {0, "0 карт"},    {1, "1 карта"},   {2, "2 карты"},    {4, "4 карты"},
        {5, "5 карт"},    {11, "11 карт"},  {12, "12 карт"},   {14, "14 карт"},
        {21, "21 карта"}, {22, "22 карты"}, {111, "111 карт"}, {104, "104 карты"},
    };
    for (const auto& [count, text] : cases)
        EXPECT_EQ(cli::CountOf(count, "карта", "карты", "карт"), text);
}

TEST_F(Cli, ShowPrintsTheWholeGame) {
    const std::string game = Save(Position().state, "game.lsf");
    const Outcome r = Cmd({"show", game});
    ASSERT_EQ(r.status, 0) << r.err;
    // The number in brackets after a card is the one the "card" action takes: 6♠ is 1, 6♣ is 10
    // and В♦ is 24. The tests below play these cards by those numbers.
    for (const char* piece :
         {"Игроков: 3", "место 1 (Аня): человек", "6♠(1) 6♣(10) В♦(24)", "сверху 9♠",
          "Колода: осталось 29", "очки 45, буквы Л", "буквы ЛУ", "История: 2 строки", "-2000"})
        EXPECT_NE(r.out.find(piece), std::string::npos) << piece << "\n" << r.out;
}

TEST_F(Cli, PlayLaysACardAndWritesTheResult) {
    const std::string game = Save(Position().state, "game.lsf");
    const Outcome r = Cmd({"play", game, "--out", Path("out.lsf"), "card", "1"});
    ASSERT_EQ(r.status, 0) << r.err;
    // With a start position of 0, rfind can match at index 0 and nowhere else, so this asks
    // whether the text begins with the piece.
    EXPECT_EQ(r.out.rfind("card 1: место 1 (Аня) кладёт 6♠", 0), 0u) << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << "one line per action";
    const GameState after = Load(Path("out.lsf"));
    EXPECT_EQ(after.TopCard(), C(1, 6));
    EXPECT_EQ(after.CurrentPlayer, 3);  // a six skips a seat with three players
    EXPECT_EQ(after.HandCount[1], 2);
}

// The command line is the table's input and nothing more: the same clicks on an engine of our
// own give the very same file.
TEST_F(Cli, PlayIsTheEngineItself) {
    // Seats 2 and 3 become computers here, so after the human's jack the program has moves of its
    // own to make, and both runs must agree on those as well.
    Table t = Position();
    t.state.PlayerKind = {0, 0, 1, 1, 0};
    const std::string game = Save(t.state, "game.lsf");
    // The coin and the seed must be the same two numbers that FixedCoinSource gets below. With
    // other values the computers could choose differently and the files would differ for a reason
    // that is no fault.
    ASSERT_EQ(Cmd({"play", game, "--seed", "7", "--coin", "1", "--out", Path("out.lsf"), "card",
                   "24", "2"})
                  .status,
              0);

    // The comparison starts from the saved file, not from t.state, so both sides begin with
    // exactly what the file holds, options included.
    GameState s;
    Options o;
    ASSERT_TRUE(LoadGameFile(game, s, o));
    HeadlessView view;
    FixedCoinSource random(1, 7);
    Engine engine(s, view, random);
    // The saved options go in before the table is restored and before the first move, so the whole
    // replay runs under them.
    engine.SetOptions(o);
    engine.RestoreTable();
    engine.Play(Move::Lay(C(3, kJack)));
    // The suggestion returned here is dropped. The suit comes from the command line's second
    // number, 2, which the next call orders.
    engine.SuitSuggestion();
    engine.Play(Move::OrderSuit(2));
    // Lets the computers at seats 2 and 3 answer until seat 1 is to move again.
    PlayOn(engine);
    std::ifstream in(Path("out.lsf"), std::ios::binary);
    // The empty braces stand for the end-of-stream iterator, so the whole file is read. The engine
    // worked on s itself, so encoding s now gives the bytes its game would be saved as.
    const std::vector<uint8_t> written{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(written, EncodeSavedGame(s, o));
    EXPECT_EQ(s.CurrentPlayer, 1) << "the computers moved and the turn came back";
}

// A jack takes a second number after its card, the ordered suit, from 1 to 4. The value 5 is among
// the refused cases of ErrorsWriteNothing.
TEST_F(Cli, JackTakesTheSuitAnswer) {
    const std::string game = Save(Position().state, "game.lsf");
    ASSERT_EQ(Cmd({"play", game, "--out", Path("out.lsf"), "card", "24", "4"}).status, 0);
    EXPECT_EQ(Load(Path("out.lsf")).OrderedSuit, 4);
}

// A card that is in the hand but does not fit is an answer of the game, told on the output with
// status 0. A card that is not in the hand at all, such as 36, is an error with status 2.
TEST_F(Cli, RefusedCardIsNoError) {
    const std::string game = Save(Position().state, "game.lsf");
    const Outcome r = Cmd({"play", game, "card", "10"});  // six of clubs on the nine of spades
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("не подходит"), std::string::npos) << r.out;
}

// A draw makes passing possible: the same "pass" without a draw before it is refused in
// ErrorsWriteNothing.
TEST_F(Cli, StockThenPass) {
    Table t = Position();
    const std::string game = Save(t.state, "game.lsf", Options{false, true, true});
    // The second "stock" is told as not offered and the run goes on to "pass". The hand therefore
    // grows by one card, from 3 to 4, and the turn moves to seat 2.
    const Outcome r = Cmd({"play", game, "--out", Path("out.lsf"), "stock", "stock", "pass"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("stock: место 1 (Аня) берёт карту"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("stock: колода сейчас не предлагается"), std::string::npos) << r.out;
    const GameState after = Load(Path("out.lsf"));
    EXPECT_EQ(after.HandCount[1], 4);
    EXPECT_EQ(after.CurrentPlayer, 2);
}

// Every error ends with status 2 and one line, and writes nothing.
TEST_F(Cli, ErrorsWriteNothing) {
    // The same position between two rounds, for a "pass" that has no round to belong to.
    Table between = Position();
    between.state.phase = Phase::RoundOver;
    const std::string game = Save(Position().state, "game.lsf");
    const std::string over = Save(between.state, "over.lsf");
    { std::ofstream(Path("short.lsf"), std::ios::binary) << std::string(700, '\0'); }
    // The cases naming an output share this one path, so its existence is checked after each of
    // them. If one case did write it, the cases after it would fail too, and the first failure is
    // the one to look at.
    const std::string out = Path("out.lsf");
    // The cases cover moves the table does not offer, malformed or unknown words, files that
    // cannot be read or written, and bad keys of "simulate". Seats depend on the number of
    // players: two players sit at 1 and 3, which is why "--strong 2" is refused for them, and
    // "--strong 4" is refused because three players are the default.
    const std::vector<std::vector<std::string>> cases = {
        {"play", game, "--out", out, "card", "36"},         // not in the hand
        {"play", game, "--out", out, "card", "1", "pass"},  // "Пас" is not offered
        {"play", game, "--out", out, "deal"},               // "Раздать" is not shown
        {"play", over, "--out", out, "pass"},
        {"play", game, "--out", out, "card", "37"},
        {"play", game, "--out", out, "card", "24", "5"},
        {"play", game, "--out", out, "card"},
        {"play", game, "--out", out, "jump"},
        {"play", game, "--coin", "2", "--out", out, "run"},
        {"play", game, "--seed", "-1", "--out", out, "run"},
        {"play", Path("none.lsf"), "--out", out, "run"},
        {"play", Path("short.lsf"), "--out", out, "run"},
        {"play", game, "--out", "", "run"},
        {"play"},
        {"show"},
        {"show", Path("short.lsf")},
        {"simulate", "--players", "5"},
        {"simulate", "--games", "0"},
        {"simulate", "--fast"},
        {"simulate", "--strong"},
        {"simulate", "--strong", ""},
        {"simulate", "--strong", "x"},
        {"simulate", "--strong", "1,"},
        {"simulate", "--strong", "1,1"},
        {"simulate", "--strong", "4"},
        {"simulate", "--players", "2", "--strong", "2"},
        {"simulate", "--players", "4", "--strong", "1,5"},
        {"dance"},
        {},
    };
    for (const auto& args : cases) {
        // The words joined again, so that a failure names the case it came from.
        std::string line;
        for (const auto& a : args)
            line += a + " ";
        const Outcome r = Cmd(args);
        EXPECT_EQ(r.status, 2) << line;
        // Counting line ends proves two things at once: the message is there and complete, and no
        // second line, such as a usage text, follows it.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << line << r.err;
        EXPECT_FALSE(fs::exists(out)) << line;
    }
}

// "deal" is refused while a round runs and accepted here, because the phase was set to RoundOver
// before saving.
TEST_F(Cli, DealBetweenRounds) {
    Table t = Position();
    t.state.phase = Phase::RoundOver;
    const std::string game = Save(t.state, "game.lsf");
    const Outcome r = Cmd({"play", game, "--seed", "3", "--out", Path("out.lsf"), "deal"});
    ASSERT_EQ(r.status, 0) << r.err;
    const GameState after = Load(Path("out.lsf"));
    EXPECT_TRUE(after.RoundRunning());
    // The two saved rows stay and the new round adds none until it ends. A fresh game would have
    // dropped them.
    EXPECT_EQ(after.ScoreHistory.size(), 2u);  // the game goes on
}

TEST_F(Cli, AllComputerRunPlaysOn) {
    // These options switch automatic dealing off, so the run has an end: one round. The seed fixes
    // how that round goes.
    const std::string game = Save(Position().state, "game.lsf", Options{true, false, true});
    const Outcome r =
        Cmd({"play", game, "--seed", "9", "--all-computer", "--out", Path("out.lsf"), "run"});
    ASSERT_EQ(r.status, 0) << r.err;
    const GameState after = Load(Path("out.lsf"));
    EXPECT_EQ(after.phase, Phase::RoundOver)
        << "without automatic dealing the computers stop after the round";
    // "--all-computer" turns seats 1 to 4 into computers, the empty fourth seat included, and the
    // change is kept in the written file. Index 0 is no seat and stays 0.
    EXPECT_EQ(after.PlayerKind, (std::array<int32_t, 5>{0, 1, 1, 1, 1}));
    // The two saved rows and one for the round just finished.
    EXPECT_EQ(after.ScoreHistory.size(), 3u);
}

TEST_F(Cli, SimulateCountsNoEndlessRounds) {
    const Outcome r = Cmd({"simulate", "--players", "4", "--games", "20", "--seed", "5", "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"games\":20"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"stuck_rounds\":0"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"games_per_second\":"), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "");
    // The same seed plays the same games.
    const Outcome again =
        Cmd({"simulate", "--players", "4", "--games", "20", "--seed", "5", "--json"});
    // The report is compared up to its first timing figure, since the clock differs between runs
    // even when the games do not.
    EXPECT_EQ(r.out.substr(0, r.out.find("wall")), again.out.substr(0, again.out.find("wall")));
}

// The strong seats are marked in the report; without --strong nothing is added to it.
TEST_F(Cli, SimulateMarksTheStrongSeats) {
    // The seats are given as "3,1" on purpose: the mark has to follow the seat number and not the
    // order in the list.
    const Outcome json = Cmd(
        {"simulate", "--players", "4", "--games", "1", "--seed", "2", "--strong", "3,1", "--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    for (const char* seat : {"\"seat\":1,", "\"seat\":3,"}) {
        // The search for the mark starts at the seat's own entry, so a mark belonging to an
        // earlier seat cannot satisfy it.
        const size_t at = json.out.find(seat);
        ASSERT_NE(at, std::string::npos) << json.out;
        // The text "strong":true with its quotes is 13 characters long, so it must stand directly
        // before the brace that closes the entry of this seat. A mark found in a later seat's
        // entry would lie beyond that brace and fail.
        EXPECT_EQ(json.out.find("\"strong\":true", at), json.out.find('}', at) - 13) << json.out;
    }
    EXPECT_NE(json.out.find("\"game_losses\":", json.out.find("\"seat\":2,")), std::string::npos);
    EXPECT_NE(json.out.find("\"strong\":false"), std::string::npos) << json.out;

    // Two players sit at seats 1 and 3, so 3 is a proper seat here and seat 2 does not appear.
    const Outcome text =
        Cmd({"simulate", "--players", "2", "--games", "1", "--seed", "2", "--strong", "3"});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("место 3 (сильный): выиграно раундов"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("место 1: выиграно раундов"), std::string::npos) << text.out;

    const Outcome classic = Cmd({"simulate", "--games", "1", "--seed", "2", "--json"});
    EXPECT_EQ(classic.out.find("strong"), std::string::npos) << classic.out;
}

// "--level SEAT=LEVEL", repeated or as a list, beside "--strong": each seat's level reaches the
// report, every seat in play is named at most once, and a word that names no level is refused.
TEST_F(Cli, SimulateTakesALevelPerSeat) {
    // Keys that must be accepted, with the levels the report should then show.
    struct Good {
        std::vector<std::string> keys;
        int players;
        std::vector<std::string> levels;  // by seat in play
    };
    // The levels are listed for the seats in play, in seat order. With two players these are seats
    // 1 and 3, so "--strong 3 --level 1=easy" gives easy, strong, and a seat that is not named
    // stays classic.
    const Good good[] = {
        {{"--level", "1=easy"}, 3, {"easy", "classic", "classic"}},
        {{"--level", "1=easy,3=strong"}, 3, {"easy", "classic", "strong"}},
        {{"--level", "2=classic", "--level=4=easy"}, 4, {"classic", "classic", "classic", "easy"}},
        {{"--strong", "3", "--level", "1=easy"}, 2, {"easy", "strong"}},
        {{"--level", "3=expert"}, 2, {"classic", "expert"}},
    };
    for (const Good& g : good) {
        std::vector<std::string> args = {
            "simulate", "--games", "2", "--seed", "3", "--players", std::to_string(g.players),
            "--json"};
        args.insert(args.end(), g.keys.begin(), g.keys.end());
        const Outcome r = Cmd(args);
        SCOPED_TRACE(g.keys.back());
        ASSERT_EQ(r.status, 0) << r.err;
        // The position moves forward through the report, so the levels must appear in seat order.
        // Without the step past each hit, two neighbouring "classic" seats would both match the
        // same place. The search after the loop then finds no level beyond the seats in play.
        size_t at = 0;
        for (const std::string& level : g.levels) {
            at = r.out.find("\"level\":\"" + level + "\"", at);
            ASSERT_NE(at, std::string::npos) << r.out;
            ++at;
        }
        EXPECT_EQ(r.out.find("\"level\"", at), std::string::npos) << r.out;
    }

    // Keys that must be refused, with a piece of the message that tells why.
    struct Bad {
        std::vector<std::string> keys;
        std::string reason;
    };
    // "5=easy" fails as a word, because no table has a seat 5, and gets the message on the form.
    // "4=easy" is well formed and fails later against the three players of the default table, with
    // a message of its own. A seat named twice is refused even with equal levels, and also when
    // "--strong" named it first.
    const Bad bad[] = {
        {{"--level", "1=hard"}, "--level: «1=hard» — нужно МЕСТО=easy|classic|strong|expert"},
        {{"--level", "1"}, "--level: «1» — нужно МЕСТО="},
        {{"--level", "=easy"}, "--level: «=easy» — нужно МЕСТО="},
        {{"--level", "5=easy"}, "--level: «5=easy» — нужно МЕСТО="},
        {{"--level", "4=easy"}, "при 3 игроках места от 1 до 3"},
        {{"--level", "1=easy,1=strong"}, "нужны разные места"},
        {{"--level", "2=easy", "--level", "2=easy"}, "нужны разные места"},
        {{"--strong", "2", "--level", "2=easy"}, "нужны разные места"},
        {{"--level"}, "--level: нет значения"},
    };
    for (const Bad& b : bad) {
        std::vector<std::string> args = {"simulate", "--games", "1"};
        args.insert(args.end(), b.keys.begin(), b.keys.end());
        const Outcome o = Cmd(args);
        EXPECT_EQ(o.status, 2) << b.keys.back();
        EXPECT_NE(o.err.find(b.reason), std::string::npos) << o.err;
        EXPECT_EQ(o.out, "");
    }

    // The text report names the easy seat as it names the strong one.
    const Outcome text = Cmd({"simulate", "--games", "1", "--seed", "2", "--level", "2=easy"});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("место 2 (лёгкий): выиграно раундов"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("место 1: выиграно раундов"), std::string::npos) << text.out;
}

// The games shared over threads give the very report of one thread, to the last figure; only
// the time differs.
TEST_F(Cli, SimulateReportsTheSameOnAnyNumberOfThreads) {
    // Cuts the report from its time figure to the end, so whatever is printed after the time is
    // not compared. The first key belongs to the text report and the second to the JSON one.
    const auto withoutTime = [](std::string text) {
        for (const char* key : {"время: ", "\"wall_seconds\""}) {
            const size_t at = text.find(key);
            if (at != std::string::npos) text.erase(at);
        }
        return text;
    };
    // 9 and 6 games do not divide evenly among four threads, so the threads cannot all get the
    // same share. Different levels and both report forms are covered as well.
    const std::vector<std::vector<std::string>> runs = {
        {"--players", "4", "--games", "40", "--seed", "5", "--json"},
        {"--players", "3", "--games", "9", "--seed", "7", "--level", "1=easy,3=strong"},
        {"--players", "2", "--games", "6", "--seed", "9", "--strong", "1", "--json"},
    };
    for (const auto& run : runs) {
        std::vector<std::string> one = {"simulate", "--jobs", "1"};
        one.insert(one.end(), run.begin(), run.end());
        std::vector<std::string> four = {"simulate", "--jobs=4"};
        four.insert(four.end(), run.begin(), run.end());
        const Outcome alone = Cmd(one);
        const Outcome shared = Cmd(four);
        ASSERT_EQ(alone.status, 0) << alone.err;
        ASSERT_EQ(shared.status, 0) << shared.err;
        EXPECT_EQ(withoutTime(shared.out), withoutTime(alone.out));
        // Guards the helper itself: if the time figure were renamed, nothing would be cut and this
        // check would say so, instead of leaving the comparison above to fail now and then.
        EXPECT_NE(withoutTime(alone.out), alone.out);
    }
    // Zero and 1025 lie outside the accepted range, and "x" is no number. The message has to name
    // the key.
    for (const char* jobs : {"0", "x", "1025"}) {
        const Outcome bad = Cmd({"simulate", "--games", "1", "--jobs", jobs});
        EXPECT_EQ(bad.status, 2) << jobs;
        EXPECT_NE(bad.err.find("--jobs"), std::string::npos) << bad.err;
    }
}

// Every seat classic by "--level" plays the very games of no key at all.
TEST_F(Cli, ClassicLevelsPlayTheGamesOfNoLevels) {
    // The two runs differ in the "--level" key alone, so with the same seed a difference in the
    // games can come from nothing else.
    const Outcome plain = Cmd({"simulate", "--games", "5", "--seed", "11", "--json"});
    const Outcome classic = Cmd({"simulate", "--games", "5", "--seed", "11", "--json", "--level",
                                 "1=classic,2=classic,3=classic"});
    ASSERT_EQ(classic.status, 0) << classic.err;
    EXPECT_EQ(plain.out.find("level"), std::string::npos) << plain.out;
    // The second report carries a level for each seat. Those pieces are taken out, and what
    // remains has to equal the plain report to the character.
    std::string levelsOut = classic.out.substr(0, classic.out.find("wall"));
    // The piece sought, with its comma and quotes, is 18 characters long, which is the 18 erased
    // below. If the text changes its length, that number must change with it, or the rest of the
    // report is cut wrongly.
    for (size_t at; (at = levelsOut.find(",\"level\":\"classic\"")) != std::string::npos;)
        levelsOut.erase(at, 18);
    EXPECT_EQ(levelsOut, plain.out.substr(0, plain.out.find("wall")));
}

// Goes through the real program, since RunCli returning 2 does not yet prove that main passes it
// on as the exit status.
TEST_F(Cli, ExitStatusOfTheProgram) {
    const std::string game = Save(Position().state, "game.lsf");
    // The path of the built program is a string macro that the build has to define.
    const std::string cli = LUMO_CLI_PATH;
    EXPECT_EQ(std::system((cli + " show '" + game + "' >/dev/null").c_str()), 0);
    // std::system returns a wait status and not the exit code, hence the two macros below. The
    // quotes around the file keep a temporary path with spaces in one piece for the shell.
    const int failed = std::system((cli + " play '" + game + "' card 36 >/dev/null 2>&1").c_str());
    ASSERT_TRUE(WIFEXITED(failed));
    EXPECT_EQ(WEXITSTATUS(failed), 2);
}

// Control characters of stored names reach the terminal written out, never as themselves; the
// stored bytes stay as they were.
TEST_F(Cli, NamesCannotControlTheTerminal) {
    Table t = Position();
    // The length is given because the name contains a zero byte, at which a plain C string would
    // end and lose the final A. The ten bytes are ESC, "]0;x", BEL, CR, LF, NUL and A.
    const std::string name("\x1b]0;x\x07\r\n\0A", 10);
    t.state.PlayerNames[1] = name;
    const std::string game = Save(t.state, "game.lsf");
    // Each control byte turns into a backslash, an x and two lower-case hex digits, while
    // printable characters stay. NUL followed by A therefore reads \x00A.
    const std::string shown = "(\\x1b]0;x\\x07\\x0d\\x0a\\x00A)";
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"show", game},
          std::vector<std::string>{"play", game, "--out", Path("out.lsf"), "card", "1"}}) {
        const Outcome r = Cmd(args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find(shown), std::string::npos) << r.out;
        // LF is left out of this list because the output has line ends of its own. For "play" the
        // count below covers it: one action gives one line, so the LF inside the name was not
        // passed through.
        for (const char control : {'\x1b', '\x07', '\r', '\0'})
            EXPECT_EQ(r.out.find(control), std::string::npos) << args[0] << ": " << int(control);
        if (args[0] == "play") {
            EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1);
        }
    }
    // The name went through a load and a save in "play" and must come out byte for byte, since the
    // escaping belongs to the display.
    EXPECT_EQ(Load(Path("out.lsf")).PlayerNames[1], name);
}

// File names and arguments reach the terminal written out as well, on every command, with the
// two-byte C1 controls and stray bytes that are no UTF-8 among them.
TEST_F(Cli, FileNamesAndArgumentsCannotControlTheTerminal) {
    // Three kinds of bytes in one name: ESC, the C1 control U+009B as the UTF-8 pair c2 9b, and a
    // lone 9b that is no valid UTF-8. The literal is split because a hex escape swallows the hex
    // digits after it, so "\x9b31m" in one piece would be read as one oversized escape.
    const std::string hostile =
        "\x1b[2J\xc2\x9b"
        "31m\x9b"
        "x";
    const std::string shown = "\\x1b[2J\\xc2\\x9b31m\\x9bx";
    // The file must exist with contents that are no statistics, so that the message about a
    // damaged file is the one printed.
    std::ofstream(Path(hostile + "-damaged")) << "garbage\n";
    const std::string game = Save(Position().state, "game.lsf");
    // The name travels as a missing game file, an action, a value of a key, a statistics file and
    // a command, since each of these is put into a message at a different place.
    const std::vector<std::vector<std::string>> commands = {
        {"show", Path(hostile + ".lsf")},
        {"play", Path(hostile + ".lsf"), "card", "1"},
        {"play", game, "--out", Path("out.lsf"), hostile},
        {"simulate", "--players", hostile},
        {"stats", Path(hostile + "-damaged")},
        {"stats", Path(hostile + "-none")},  // none yet, told on the output
        {hostile},
    };
    for (const std::vector<std::string>& args : commands) {
        SCOPED_TRACE(args[0] + " " + (args.size() > 1 ? args[1] : ""));
        const Outcome r = Cmd(args);
        // Joined because this test is about what reaches the terminal, whichever of the two
        // streams carries it.
        const std::string both = r.out + r.err;
        EXPECT_NE(both.find(shown), std::string::npos) << both;
        // (A lone 0x9b byte is part of Cyrillic letters, so it is the shown form that tells.)
        for (const char* raw : {"\x1b", "\xc2\x9b"})
            EXPECT_EQ(both.find(raw), std::string::npos) << both;
    }
}

// A result that cannot be written is a failure, with its reason on the error stream.
TEST_F(Cli, UnwrittenOutputIsAFailure) {
    const std::string game = Save(Position().state, "game.lsf");
    const std::vector<std::vector<std::string>> commands = {
        {"show", game},
        {"play", game, "card", "1"},
        {"simulate", "--games", "2", "--seed", "1"},
        {"help"},
    };
    for (const auto& args : commands) {
        std::ostringstream out, err;
        // The stream is broken before the command starts, so everything written to it is lost.
        // RunCli has to notice the state of the stream, as no exception is thrown.
        out.setstate(std::ios::badbit);
        EXPECT_EQ(cli::RunCli(args, out, err), 2) << args[0];
        const std::string reason = err.str();
        EXPECT_NE(reason.find("не удалось вывести"), std::string::npos) << reason;
        EXPECT_EQ(std::count(reason.begin(), reason.end(), '\n'), 1) << reason;
    }

    // The program itself, its output sent to a full device.
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    // On Linux, writes to /dev/full fail with "no space left on device", so the reason in the
    // message must come from the system's error. Leaving by the skip above happens after the
    // in-process checks have already run.
    const std::string cli = LUMO_CLI_PATH;
    for (const std::string& args :
         std::vector<std::string>{"simulate --games 100 --seed 3", "show '" + game + "'"}) {
        // The error stream goes to a file because the output is sent to the device and std::system
        // hands back nothing but the status.
        const std::string errFile = Path("err.txt");
        const int status =
            std::system((cli + " " + args + " >/dev/full 2>'" + errFile + "'").c_str());
        ASSERT_TRUE(WIFEXITED(status)) << args;
        EXPECT_EQ(WEXITSTATUS(status), 2) << args;
        std::ifstream in(errFile);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        EXPECT_NE(text.find("не удалось вывести результат: на диске нет места"), std::string::npos)
            << text;
    }
}

// Each command answers --help (anywhere an option may stand, or as "help COMMAND") with its own
// usage and does nothing else; --version names the program and its version.
TEST_F(Cli, HelpAndVersionAnswerWithoutRunning) {
    const std::string game = Save(Position().state, "game.lsf");
    // The beginning of the text is enough to tell whose usage was printed.
    struct Case {
        std::vector<std::string> args;
        std::string startsWith;
    };
    // General help goes on to a new line with the list of commands, while the help of one command
    // has its name on the first line. For the version, just the leading "1." is fixed, so smaller
    // version steps do not touch this test.
    const Case cases[] = {
        {{"--help"}, "использование:\n  lumo-cli show"},
        {{"help"}, "использование:\n  lumo-cli show"},
        {{"show", "--help"}, "использование: lumo-cli show "},
        {{"help", "show"}, "использование: lumo-cli show "},
        {{"play", game, "--out", Path("out.lsf"), "--help", "card", "1"},
         "использование: lumo-cli play "},
        {{"play", "-h"}, "использование: lumo-cli play "},
        {{"simulate", "--games", "5", "--help"}, "использование: lumo-cli simulate "},
        {{"help", "simulate"}, "использование: lumo-cli simulate "},
        {{"stats", "--help"}, "использование: lumo-cli stats "},
        {{"--version"}, "lumo-cli 1."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args.back());
        const Outcome r = Cmd(c.args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(r.out.starts_with(c.startsWith)) << r.out;
        EXPECT_EQ(r.err, "");
    }
    // In one case "--help" stands between a valid "--out" and a valid action. The file must still
    // be absent, so the help won over the move.
    EXPECT_FALSE(fs::exists(Path("out.lsf")));
}

// The help of a command that takes levels names every level it takes.
TEST_F(Cli, HelpNamesEveryLevelTheCommandTakes) {
    for (const char* command : {"serve", "simulate"}) {
        const Outcome r = Cmd({command, "--help"});
        ASSERT_EQ(r.status, 0) << r.err;
        // The loop runs over the engine's own list of levels, so a level added there and forgotten
        // in either help text fails here by name.
        for (ComputerLevel level : kComputerLevels)
            EXPECT_NE(r.out.find(std::string(LevelKeyword(level))), std::string::npos)
                << command << " --help omits " << LevelKeyword(level) << "\n"
                << r.out;
    }
}

// "--key=value" is read as "--key value"; a key that takes no value refuses one, and unknown
// commands, keys and help topics are refused by name.
TEST_F(Cli, KeysTakeTheirValueAfterAnEqualsSign) {
    const std::string game = Save(Position().state, "game.lsf");
    // The two spellings get the same seed and coin but different output files, so equal output
    // means that the values were read alike.
    const Outcome spaced =
        Cmd({"play", game, "--seed", "7", "--coin", "1", "--out", Path("a.lsf"), "run"});
    const Outcome joined =
        Cmd({"play", game, "--seed=7", "--coin=1", "--out=" + Path("b.lsf"), "run"});
    ASSERT_EQ(spaced.status, 0) << spaced.err;
    ASSERT_EQ(joined.status, 0) << joined.err;
    EXPECT_EQ(joined.out, spaced.out);
    EXPECT_TRUE(fs::exists(Path("b.lsf")));

    const Outcome simulated = Cmd({"simulate", "--games=3", "--players=2", "--seed=1"});
    ASSERT_EQ(simulated.status, 0) << simulated.err;
    EXPECT_TRUE(simulated.out.starts_with("игр: 3, игроков: 2, зерно: 1\n")) << simulated.out;

    struct Refused {
        std::vector<std::string> args;
        std::string reason;
    };
    // An empty value after the equals sign is reported as an empty number and is not filled from
    // the next word. An unknown key is quoted whole, with its value.
    const Refused refused[] = {
        {{"simulate", "--json=yes"}, "--json: ключ без значения"},
        {{"play", game, "--all-computer=1"}, "--all-computer: ключ без значения"},
        {{"simulate", "--rounds=3"}, "неизвестный ключ «--rounds=3»"},
        {{"simulate", "--games="}, "--games: «» — нужно целое"},
        {{"deal"}, "неизвестная команда «deal»"},
        {{"help", "deal"}, "нет такой команды «deal»"},
    };
    for (const Refused& r : refused) {
        const Outcome o = Cmd(r.args);
        EXPECT_EQ(o.status, 2) << r.args.back();
        EXPECT_NE(o.err.find(r.reason), std::string::npos) << o.err;
        EXPECT_EQ(o.out, "");
    }
}

// An option given twice is refused by name, whichever command it goes to and however it is
// spelled; only --level adds up, one seat at a time.
TEST_F(Cli, AnOptionGivenTwiceIsRefused) {
    const std::string game = Save(Position().state, "game.lsf");
    // The option here is the plain key, as the message names it even when the words used the form
    // with an equals sign.
    struct Twice {
        std::vector<std::string> args;
        std::string option;
    };
    // The repeats mix both spellings, stand apart from each other, and partly carry equal values,
    // as "--tables 1" twice. So the key has to be compared and not the words, and agreeing values
    // are no excuse.
    const Twice cases[] = {
        {{"simulate", "--games", "2", "--games", "3"}, "--games"},
        {{"simulate", "--games=2", "--players", "2", "--games", "2"}, "--games"},
        {{"simulate", "--json", "--json"}, "--json"},
        {{"simulate", "--strong", "1", "--strong", "2"}, "--strong"},
        {{"play", game, "--seed", "1", "--seed=2", "run"}, "--seed"},
        {{"play", game, "--all-computer", "--all-computer", "run"}, "--all-computer"},
        {{"play", game, "--out", Path("a.lsf"), "--out", Path("b.lsf"), "run"}, "--out"},
        {{"serve", "--port", "0", "--port=0"}, "--port"},
        {{"serve", "--tables", "1", "--tables", "1"}, "--tables"},
        {{"serve", "--threads", "2", "--threads=2"}, "--threads"},
        {{"join", "--code", "ABCDEFGH", "--code", "ABCDEFGJ"}, "--code"},
        {{"join", "--code", "ABCDEFGH", "--level", "classic", "--level", "strong"}, "--level"},
    };
    for (const Twice& c : cases) {
        const Outcome o = Cmd(c.args);
        EXPECT_EQ(o.status, 2) << c.args[0] << " " << c.option;
        EXPECT_EQ(o.out, "");
        EXPECT_NE(o.err.find(c.option + ": ключ указан дважды"), std::string::npos) << o.err;
        // With "--out" given twice, neither of the two files may appear: the refusal comes before
        // a game is played.
        EXPECT_FALSE(fs::exists(Path("a.lsf")) || fs::exists(Path("b.lsf")));
    }
    // The exception to the rule: two "--level" keys for different seats are both taken.
    const Outcome levels =
        Cmd({"simulate", "--games", "1", "--level", "1=easy", "--level", "2=strong"});
    EXPECT_EQ(levels.status, 0) << levels.err;
}

// After "--" the arguments are names, as the window's own program takes them.
TEST_F(Cli, NamesFollowTheEndOfOptions) {
    const std::string game = Save(Position().state, "--game.lsf");
    // The path here is absolute and does not begin with dashes, so this call shows that "--"
    // itself is accepted and changes nothing. The bare name comes next.
    const Outcome shown = Cmd({"show", "--", game});
    EXPECT_EQ(shown.status, 0) << shown.err;
    EXPECT_EQ(shown.out, Cmd({"show", game}).out);
    const fs::path before = fs::current_path();
    // From inside the directory the file can be given as "--game.lsf", a word that would be read
    // as an option without the "--" before it.
    fs::current_path(dir_);
    const Outcome named = Cmd({"show", "--", "--game.lsf"});
    const Outcome played = Cmd({"play", "--seed", "7", "--", "--game.lsf", "run"});
    // The old directory is restored before the checks, because TearDown removes dir_ and later
    // tests in this process need a working directory that exists.
    fs::current_path(before);
    EXPECT_EQ(named.status, 0) << named.err;
    EXPECT_EQ(named.out, shown.out);
    EXPECT_EQ(played.status, 0) << played.err;
    // After "--" even "--help" is a file name. There is no such file, so the answer is an error
    // quoting the name and not the usage text.
    const Outcome helped = Cmd({"show", "--", "--help"});
    EXPECT_EQ(helped.status, 2);
    EXPECT_NE(helped.err.find("--help"), std::string::npos) << helped.err;
}

// A FIFO given to "show" is refused at once instead of waiting for a writer.
TEST_F(Cli, AFifoIsRefused) {
    // Opening a FIFO for reading normally waits until something opens it for writing, and nothing
    // here ever does.
    ASSERT_EQ(::mkfifo(Path("game.lsf").c_str(), 0644), 0);
    ::alarm(60);  // should it block again, the run ends instead of hanging
    const Outcome shown = Cmd({"show", Path("game.lsf")});
    ::alarm(0);
    EXPECT_EQ(shown.status, 2);
    EXPECT_NE(shown.err.find("не обычный файл"), std::string::npos) << shown.err;

    const std::string game = Save(Position().state, "real.lsf");
    // The same FIFO as a target: the command must refuse it, and the check below makes sure it was
    // not replaced by an ordinary file on the way.
    const Outcome played = Cmd({"play", game, "--out", Path("game.lsf"), "card", "1"});
    EXPECT_EQ(played.status, 2);
    EXPECT_TRUE(fs::is_fifo(Path("game.lsf")));
}

}  // namespace
}  // namespace lumo

namespace lumo {
namespace {

// With a tiny limit every round counts as endless: each is stopped, counted, and its game's seed
// is given so that it can be played again.
TEST(Simulation, RoundsPastTheLimitAreStoppedAndReported) {
    std::ostringstream err;
    // Two games starting from seed 40 use the seeds 40 and 41. With a limit of 10 moves each of
    // them stops in its first round, which gives 2 stopped rounds and one line for each seed.
    const cli::SimulationResult r = cli::SimulateGames(3, 2, 40, 10, err);
    EXPECT_EQ(r.stuckRounds, 2);
    EXPECT_NE(err.str().find("--seed 40\n"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("--seed 41\n"), std::string::npos) << err.str();
    // The same games under the normal limit end by themselves, so it was the limit of 10 and not
    // the seeds that stopped them.
    EXPECT_EQ(cli::SimulateGames(3, 2, 40, cli::kMovesPerRoundLimit, err).stuckRounds, 0);
}

// The network commands run their loop on Qt's own event dispatcher, chosen on purpose: glib's
// cost a host of many guests twice as much a move.
TEST(NetCommands, RunOnQtsOwnDispatcher) {
    ::unsetenv("QT_NO_GLIB");
    // The variable is cleared beforehand because Qt avoids glib when it is set, and the test would
    // then pass whatever QtApplication does. The object has to live while the dispatcher is asked
    // for.
    const cli::QtApplication qt;
    const QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    ASSERT_NE(dispatcher, nullptr);
    // Compared by class name, since the glib dispatcher belongs to Qt's private classes. In a Qt
    // built without glib this holds by itself.
    EXPECT_STRNE(dispatcher->metaObject()->className(), "QEventDispatcherGlib");
}

// Stopped games are told in the order of their seeds, whichever thread played them.
TEST(Simulation, StoppedGamesAreToldInOrderOnAnyNumberOfThreads) {
    std::ostringstream alone, shared;
    // The same twelve games on one thread and on four. Threads finish in no fixed order, so equal
    // texts mean that the messages are put in order of seed and not written as they come.
    const cli::SimulationResult one = cli::SimulateGames(3, 12, 40, 10, alone, {}, 1);
    const cli::SimulationResult four = cli::SimulateGames(3, 12, 40, 10, shared, {}, 4);
    EXPECT_EQ(four.stuckRounds, 12);
    EXPECT_EQ(shared.str(), alone.str());
    EXPECT_EQ(four.rounds, one.rounds);
    EXPECT_EQ(four.cards, one.cards);
}

}  // namespace
}  // namespace lumo

namespace lumo {
namespace {

// Gives "stats" a data folder and a working directory of its own, so that the statistics of
// whoever runs the tests are neither read nor touched.
class Stats : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("lumo-cli-stats-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        // The working directory lies beside the data folder and not in it, so a file found by
        // "stats" was found through XDG_DATA_HOME and not by chance in the current directory.
        fs::create_directories(dir_ / "start");
        before_ = fs::current_path();
        fs::current_path(dir_ / "start");
        // The value is copied before setenv, which may invalidate the pointer. The optional tells
        // a variable that was not set from one set to an empty string, and TearDown restores each
        // as it was.
        if (const char* value = std::getenv("XDG_DATA_HOME")) saved_ = value;
        ::setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
    }
    void TearDown() override {
        // Steps out of dir_ before it is removed, so the process is not left in a deleted
        // directory.
        fs::current_path(before_);
        if (saved_)
            ::setenv("XDG_DATA_HOME", saved_->c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
        fs::remove_all(dir_);
    }
    Outcome Cmd(std::vector<std::string> args) {
        std::ostringstream out, err;
        const int status = cli::RunCli(args, out, err);
        return {status, out.str(), err.str()};
    }
    fs::path dir_, before_;
    std::optional<std::string> saved_;
};

// Two games are added, written to the place the command looks in, and read back as a table of one
// line per player.
TEST_F(Stats, PrintsEveryPlayerFromTheGamesDataFolder) {
    Statistics s;
    s.AddGame({{"Маша", 37, 3, false}, {"Лумик", 105, 1, true}});
    s.AddGame({{"Маша", StoredResult({4, 5}), 2, true}, {"A\x1b[2J", 0, 0, false}});
    fs::create_directories(dir_ / "data/lumo");
    ASSERT_TRUE(WriteStatisticsFile((dir_ / "data/lumo/statistics").string(), s));
    // Without a file name the command has to find data/lumo/statistics through the variable set in
    // SetUp.
    const Outcome o = Cmd({"stats"});
    EXPECT_EQ(o.status, 0) << o.err;
    std::istringstream lines(o.out);
    std::string header, masha, lumik, other;
    std::getline(lines, header);
    std::getline(lines, masha);
    std::getline(lines, lumik);
    std::getline(lines, other);
    EXPECT_EQ(header.rfind("Игрок", 0), 0u);
    // Splits at white space, so the padding of the columns does not matter here. A result with
    // letters, such as "ЛУМО 5", comes out as two words, which is why Маша's line has seven and
    // the others six.
    auto words = [](const std::string& line) {
        std::istringstream in(line);
        std::vector<std::string> w{std::istream_iterator<std::string>(in), {}};
        return w;
    };
    // A result with letters reads as the score table writes them.
    EXPECT_EQ(words(masha), (std::vector<std::string>{"Маша", "2", "1", "5", "37", "ЛУМО", "5"}));
    EXPECT_EQ(words(lumik), (std::vector<std::string>{"Лумик", "1", "1", "1", "105", "105"}));
    // Statistics names pass through the same escaping as the names of a game.
    EXPECT_EQ(words(other), (std::vector<std::string>{"A\\x1b[2J", "1", "0", "0", "0", "0"}));
    // The columns line up whatever the bytes of a name.
    EXPECT_EQ(masha.find(" 2 ") - std::string("Маша").size() + 4,
              lumik.find(" 1 ") - std::string("Лумик").size() + 5);

    // Naming the very file that is found by default must give the same table.
    EXPECT_EQ(Cmd({"stats", (dir_ / "data/lumo/statistics").string()}).out, o.out);
}

// With no name given, a missing file just means that no game has been counted yet, and the status
// is 0. A named file that is missing or cannot be read gives status 2.
TEST_F(Stats, NoneYetOrADamagedFile) {
    Outcome o = Cmd({"stats"});
    EXPECT_EQ(o.status, 0);
    EXPECT_NE(o.out.find("Статистики пока нет"), std::string::npos);
    // A file named on the command line was meant to be there.
    const std::string none = (dir_ / "no/such/file").string();
    // Both forms are tried, since "--" must not change how a missing file is reported.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"stats", none}, {"stats", "--", none}}) {
        o = Cmd(args);
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.out, "");
        EXPECT_NE(o.err.find("нет файла «" + none + "»"), std::string::npos) << o.err;
    }
    const std::string path = (dir_ / "damaged").string();
    std::ofstream(path) << "lumo-statistics 1\nМаша\t1\t2\t0\t0\t0\n";
    // The reading must fail as a whole: no part of the table may reach the output before the error
    // is told.
    o = Cmd({"stats", path});
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    EXPECT_NE(o.err.find("damaged"), std::string::npos);
    EXPECT_TRUE(fs::exists(path));  // only the window sets a damaged file aside
}

}  // namespace
}  // namespace lumo
