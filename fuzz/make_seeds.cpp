// Writes the fuzzers' seed corpus with the program's own writer: settings records, saved games
// caught at moments of games the engine played, and statistics files.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "engine/engine.h"
#include "engine/headless_view.h"
#include "storage/saved_game.h"
#include "storage/statistics_file.h"

namespace {

namespace fs = std::filesystem;

void Write(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

class CatchingView : public lumo::HeadlessView {
  public:
    CatchingView(const lumo::GameState& s, fs::path folder, int every)
        : s_(s), folder_(std::move(folder)), every_(every) {}
    bool StopRequested() override {
        if (count_++ % every_ == 0 && s_.phase != lumo::Phase::GameOver)
            Write(
                folder_ / ("game-" + std::to_string(s_.PlayerCount) + "-" + std::to_string(count_)),
                lumo::EncodeSavedGame(s_, options));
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
    fs::create_directories(root / "settings");
    fs::create_directories(root / "saved_game");

    lumo::GameState setup;
    Write(root / "settings" / "defaults", lumo::EncodeSettings(setup, {}));
    setup.PlayerCount = 4;
    setup.PlayerKind = {0, 1, 0, 1, 0};
    setup.CardsClosed = {0, 0, 1, 1, 0};
    setup.ComputerNameIndex = {0, -1, 2, 1, 0};
    setup.PlayerNames = {"", "\xC0\xED\xFF", "Bob", "", "\xCA\xEE\xED\xF1\xF2\xE0\xED\xF2\xE8\xED"};
    setup.AnimDelay = 1000;
    setup.BackDesign = 4;
    Write(root / "settings" / "four-players", lumo::EncodeSettings(setup, {false, true, false}));

    fs::create_directories(root / "statistics");
    lumo::Statistics statistics;
    Write(root / "statistics" / "empty", lumo::EncodeStatistics(statistics));
    statistics.AddGame({{"Маша", 37, 3, false}, {"Лумик", 105, 1, true}, {"Лумик", -10, 2, false}});
    statistics.AddGame({{"A\tB\n\\C\x1b", 5, 1, false}, {"Игрок 2", 120, 0, true}});
    Write(root / "statistics" / "three-players", lumo::EncodeStatistics(statistics));

    for (int players = 2; players <= 4; ++players) {
        lumo::GameState s;
        s.PlayerCount = players;
        s.PlayerKind = {0, 1, 1, 1, 1};
        s.CardsClosed = {0, 0, 1, 0, 1};
        s.AnimDelay = 0;
        CatchingView view(s, root / "saved_game", 97);
        lumo::GeneratorSource random(static_cast<uint64_t>(players) * 1009);
        lumo::Engine engine(s, view, random);
        engine.Play(lumo::Move::Deal());
    }
    return 0;
}
