// Writes the fuzzers' seed corpus with the program's own writer: settings records, saved games
// caught at moments of games the engine played, and statistics files.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "engine/engine.h"
#include "engine/headless_view.h"
#include "engine/table_loop.h"
#include "net/protocol.h"
#include "net/seat_view.h"
#include "storage/saved_game.h"
#include "storage/statistics_file.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps line ends as they are on platforms that translate them in text files, which
// matters for the requests with their own \r\n. An existing file of the same name is replaced. The
// length comes from the array, so zero bytes inside are written too.
void Write(const fs::path& path, const QByteArray& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.constData(), static_cast<std::streamsize>(bytes.size()));
}

// The same for the storage encoders, which return vectors of bytes where the network ones return
// QByteArray.
void Write(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// Takes its snapshots from inside the stop hook that PlayOn is given, reading the state the engine
// is changing. It holds that state by reference, so the state must outlive the view.
class CatchingView : public lumo::HeadlessView {
  public:
    CatchingView(const lumo::GameState& s, fs::path folder, int every)
        : s_(s), folder_(std::move(folder)), every_(every) {}
    bool StopRequested() {
        // The count goes up on every call, even when nothing is written, and the name takes the
        // value after the increment. With every_ at 97 and two players the files are game-2-1,
        // game-2-98, game-2-195 and so on. The period must not be zero, as it divides. A finished
        // game is skipped, since only games in progress are saved.
        if (count_++ % every_ == 0 && s_.phase != lumo::Phase::GameOver)
            Write(
                folder_ / ("game-" + std::to_string(s_.PlayerCount) + "-" + std::to_string(count_)),
                lumo::EncodeSavedGame(s_, lumo::Options{}));
        // Watching must not cut the game short, so this hook never asks for a stop.
        return false;
    }

  private:
    const lumo::GameState& s_;
    fs::path folder_;
    int every_;
    long count_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_seeds FOLDER\n";
        return 2;
    }
    const fs::path root = argv[1];
    // An output stream creates no folders, so each one is made before the first file goes into it;
    // folders already there are left alone.
    fs::create_directories(root / "settings");
    fs::create_directories(root / "saved_game");

    lumo::GameState setup;
    Write(root / "settings" / "defaults", lumo::EncodeSettings(setup, {}));
    setup.PlayerCount = 4;
    // Seats count from 1, so entry 0 of each of these arrays is only a filler. Here seats 1 and 3
    // are computers.
    setup.PlayerKind = {0, 1, 0, 1, 0};
    setup.CardsClosed = {0, 0, 1, 1, 0};
    // Seats 1 to 4 take -1, 2, 1 and 0, which are all the values the settings fuzzer accepts for
    // this index.
    setup.ComputerNameIndex = {0, -1, 2, 1, 0};
    // Raw single bytes, not UTF-8. The last name has ten bytes, the longest the settings fuzzer
    // lets through; seat 3 keeps an empty one.
    setup.PlayerNames = {"", "\xC0\xED\xFF", "Bob", "", "\xCA\xEE\xED\xF1\xF2\xE0\xED\xF2\xE8\xED"};
    setup.MovePause = 1000;
    setup.BackDesign = 4;
    Write(root / "settings" / "four-players", lumo::EncodeSettings(setup, {false, true, false}));

    fs::create_directories(root / "statistics");
    lumo::Statistics statistics;
    Write(root / "statistics" / "empty", lumo::EncodeStatistics(statistics));
    // Two seats share a name within one game and one result is negative; the next game adds a name
    // with a tab, a line feed, a backslash and an escape byte.
    statistics.AddGame({{"Маша", 37, 3, false}, {"Лумик", 105, 1, true}, {"Лумик", -10, 2, false}});
    statistics.AddGame({{"A\tB\n\\C\x1b", 5, 1, false}, {"Игрок 2", 120, 0, true}});
    Write(root / "statistics" / "three-players", lumo::EncodeStatistics(statistics));

    // Frames of every kind of message, the views from a table in play.
    namespace net = lumo::net;
    fs::create_directories(root / "message");
    lumo::GameState table;
    table.PlayerCount = 3;
    table.CardsClosed = {0, 1, 0, 1, 0};
    // A fixed seed, so the views below show the same deal on each run.
    lumo::GeneratorSource dealing(5);
    lumo::Apply(table, lumo::Move::Deal(), dealing);
    lumo::Event scored = lumo::Event::Of(lumo::Event::Kind::RoundScored, 2);
    scored.points = {0, 10, 0, 33, 0};
    const std::vector<QByteArray> frames = {
        net::Encode(net::GuestMessage{net::JoinMessage{"ABCD2345", "Маша", ""}}),
        net::Encode(net::GuestMessage{
            net::JoinMessage{"ABCD2345", "Маша", QString(net::kTokenChars, QLatin1Char('a'))}}),
        net::Encode(
            net::GuestMessage{net::MoveMessage{lumo::Move{lumo::Move::Kind::Lay, 2, 3}, 4}}),
        net::Encode(net::GuestMessage{net::MoveMessage{lumo::Move::Draw(), 5}}),
        net::Encode(
            net::HostMessage{net::WelcomeMessage{2,
                                                 QString(net::kTokenChars, QLatin1Char('b')),
                                                 3,
                                                 {{1, net::SeatKind::Computer, "Лумик", false},
                                                  {2, net::SeatKind::Network, "Я", true}}}}),
        net::Encode(net::HostMessage{net::ViewOf(table, 1, 3)}),
        net::Encode(net::HostMessage{net::ViewOf(table, 2, 3)}),
        net::Encode(net::HostMessage{net::EventMessage{scored}}),
        net::Encode(net::HostMessage{net::HistoryMessage{0, {{1, 2, 3, 4}, {-1000, 5, 6, 7}}}}),
        net::Encode(net::HostMessage{net::RefusedMessage{"stale", "ход опоздал"}}),
        net::Encode(net::HostMessage{net::ByeMessage{"host_closed"}}),
        net::Encode(net::GuestMessage{net::JoinMessage{"ABCD2345", "Маша", "", true}}),
        net::Encode(
            net::HostMessage{net::SeatsMessage{{{1, net::SeatKind::Computer, "Лумик", false},
                                                {2, net::SeatKind::Network, "Я", true}}}}),
    };
    // The file name is the frame's place in the list, so a new frame put at the end leaves the
    // earlier names as they were.
    for (size_t i = 0; i < frames.size(); ++i)
        Write(root / "message" / ("frame-" + std::to_string(i)), frames[i]);
    // A view whose fields are each in range and whose closed slots and stock hold more cards than
    // the deck: the guest's deal once wrote past its places on it.
    Write(root / "message" / "view-past-the-deck",
          QByteArray(
              R"({"hands":[{"count":4,"seat":1,"slots":15},)"
              R"({"cards":[36,5,17,23,0,0,0,0,0,0,0,0,0,0,0,0],"count":4,"seat":2,"slots":15},)"
              R"({"count":4,"seat":3,"slots":15}],"history_rows":0,"letters":[0,0,0,0],)"
              R"("phase":"to_move","pile":[16],"player_count":3,"scores":[0,0,0,0],"seat":2,)"
              R"("step":3,"stock":35,"suit":0,"turn":2,"type":"view","v":1})"));

    // Requests a browser sends the host, and a WebSocket handshake.
    fs::create_directories(root / "http");
    const std::vector<QByteArray> requests = {
        "GET / HTTP/1.1\r\nHost: 127.0.0.1:47036\r\nConnection: keep-alive\r\n\r\n",
        "GET /main.js HTTP/1.1\r\nHost: [::1]:47036\r\nAccept: */*\r\n\r\n",
        "HEAD /cards/12.png?w=96 HTTP/1.0\r\nHost: 10.0.0.2\r\n\r\n",
        "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
        "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n",
        "POST / HTTP/1.1\r\nContent-Length: 2\r\n\r\nab",
    };
    for (size_t i = 0; i < requests.size(); ++i)
        Write(root / "http" / ("request-" + std::to_string(i)), requests[i]);

    // One game for each table size, with every seat a computer so that no move waits for a person.
    // The generator's seed follows from the size, 2018 for two players and 4036 for four, so each
    // size plays its own repeatable game.
    for (int players = 2; players <= 4; ++players) {
        lumo::GameState s;
        s.PlayerCount = players;
        s.PlayerKind = {0, 1, 1, 1, 1};
        s.CardsClosed = {0, 0, 1, 0, 1};
        s.MovePause = 0;
        CatchingView view(s, root / "saved_game", 97);
        lumo::GeneratorSource random(static_cast<uint64_t>(players) * 1009);
        lumo::Engine engine(s, view, random);
        // The deal opens the round before the loop takes over, and the loop then polls the view
        // through the stop hook.
        engine.Play(lumo::Move::Deal());
        lumo::PlayOn(engine,
                     {.stop = [&view] { return view.StopRequested(); }, .pause = {}, .decide = {}});
    }
    return 0;
}
