// The metainfo's screenshots, made from the game itself: lumo_screenshots FOLDER writes
// table.png (a person's turn in a game of three) and scores.png (a round just scored, late in a
// game) into FOLDER. Each game is played by the computers from a fixed seed, saved, and opened
// in the real window as "Загрузить игру" opens it, so the pictures come out the same every time.
// Runs under any Qt platform; the build uses the offscreen one.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <functional>

#include "engine/engine.h"
#include "engine/headless_view.h"
#include "engine/table_loop.h"
#include "storage/saved_game.h"
#include "ui/table_window.h"

namespace lumo {
namespace {

// Plays until `stop` holds between two moves.
class StoppingView : public HeadlessView {
  public:
    StoppingView(const GameState& s, std::function<bool(const GameState&)> stop)
        : s_(s), stop_(std::move(stop)) {}
    bool StopRequested() const { return stop_(s_); }

  private:
    const GameState& s_;
    std::function<bool(const GameState&)> stop_;
};

// Plays a game of three computers from `seed` up to `stop`, then gives seat 1 to a person.
GameState PlayUpTo(const GameState& start, uint64_t seed,
                   const std::function<bool(const GameState&)>& stop) {
    GameState s = start;
    s.PlayerCount = 3;
    s.PlayerKind = {0, 1, 1, 1, 1};
    StoppingView view(s, stop);
    GeneratorSource random(seed);
    Engine engine(s, view, random);
    engine.SetOptions({true, true, true});
    engine.Play(Move::Deal());
    PlayOn(engine, {.stop = [&view] { return view.StopRequested(); }, .pause = {}, .decide = {}});
    s.PlayerKind[1] = 0;
    return s;
}

void Settle(int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) {
        QApplication::processEvents();
        QThread::msleep(5);
    }
}

bool Shoot(const GameState& state, const QString& saved, const QString& picture) {
    Options options{true, true, true};
    if (!SaveGameFile(saved.toStdString(), state, options)) return false;
    TableWindow window;
    window.resize(1024, 700);
    window.show();
    window.PrepareFirstGame();
    window.askLoadFileName = [saved] { return saved; };
    window.LoadGame();
    Settle(300);
    return window.grab().save(picture);
}

}  // namespace
}  // namespace lumo

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: lumo_screenshots FOLDER\n", stderr);
        return 2;
    }
    // The window keeps its settings and statistics where the person's would be: here, in a
    // folder of its own.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir::setCurrent(home.path());
    QApplication app(argc, argv);
    QDir().mkpath(out);

    using lumo::GameState;
    using lumo::Phase;
    // The names the players dialog starts with.
    GameState start;
    {
        lumo::TableWindow names;
        names.PrepareFirstGame();
        start = names.State();
    }
    const GameState midRound = lumo::PlayUpTo(start, 3, [](const GameState& s) {
        return s.ScoreHistory.size() >= 1 && s.phase == Phase::ToMove && s.CurrentPlayer == 1 &&
               s.PileCount >= 6;
    });
    const GameState lateGame = lumo::PlayUpTo(start, 11, [](const GameState& s) {
        int letters = 0;
        for (int seat = 1; seat <= lumo::kSeats; ++seat)
            letters += s.Letters[seat];
        return s.phase == Phase::RoundOver && letters >= 2;
    });
    const bool made =
        lumo::Shoot(midRound, home.filePath(QStringLiteral("table.lsf")), out + "/table.png") &&
        lumo::Shoot(lateGame, home.filePath(QStringLiteral("scores.lsf")), out + "/scores.png");
    if (!made) std::fputs("lumo_screenshots: the pictures were not made\n", stderr);
    return made ? 0 : 1;
}
