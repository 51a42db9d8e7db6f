// The window's own game: it owns the engine, asks it who is next once the scene has shown
// everything, has the computers decide on a worker thread, turns the person's clicks into moves,
// and, while the table is open to the network, lets the guests play their seats. Everything the
// engine tells goes to the scene with the pauses around it.
#pragma once

#include <QObject>
#include <QThread>
#include <cstdint>
#include <memory>

#include "engine/engine.h"
#include "engine/table_view.h"
#include "model/game_state.h"
#include "model/random_source.h"
#include "ui/seated_table.h"

namespace lumo {

namespace net {
class NetHost;
class NetTable;
struct TableDriver;
struct TableSetup;
}  // namespace net

class NetworkPart;
class TableFiles;

class LocalTable : public QObject, public SeatedTable, public TableView {
    Q_OBJECT
  public:
    LocalTable(GameState& state, std::unique_ptr<RandomSource> random, TableFrame& frame,
               TableScene& scene, TableDialogs dialogs, TableFiles& files);
    ~LocalTable() override;

    Engine& Game() { return engine_; }

    // TableView: the events of the game, queued with the pauses around them (event_pauses.h)
    // for the scene, which draws them in turn.
    void Show(const Event& event) override;
    // A game restored from a file goes on with its computers at once.
    void RestoreAndGoOn();
    // Drops the decision under way, if any: the table changed.
    void DropDecision();

    void HandCardClicked(int image) override;
    void StockClicked() override;
    void PassClicked() override;
    void DealClicked() override;
    void SuitChosen() override;
    void NewGame() override;
    void EndGame() override;
    // «Закончить игру?» asked of a game under way, and the game given up on yes; true when no
    // game runs any more.
    bool GiveUpGameFirst();
    bool GoOn() override;
    void Rest() override;
    bool Thinking() const override { return thinking_; }
    bool PersonToMove() const override;
    bool Hinted() const override { return !RemoteSeat(state_.CurrentPlayer); }
    bool HoldsHiddenCards() const override { return true; }
    bool OwnsGame() const override { return true; }
    bool DealsHere() const override { return true; }
    QString SeatName(int seat) const override;
    void ApplyMenuSet(MenuSet set) override;
    void GameOverShown() override;

    // The advice (local_table_advice.cpp): the strong player's move for the person to move,
    // from only what that person's seat sees, worked out off the UI thread and shown with a
    // mark of its own and one line of why. It never changes the game.
    void Advise() override;
    // Waits for the advice under way and shows it (tests).
    void FinishAdvice();

    // The network library, once the window has opened it: what the hosted table is asked through.
    void UseNetwork(NetworkPart& network) { network_ = &network; }
    // The table open to the network (local_table_hosting.cpp): the guests play its network
    // seats through `host`; the window stays the one authority of the game.
    void Host(std::unique_ptr<net::NetHost> host, const net::TableSetup& setup,
              net::TableDriver driver);
    // Every guest is told the table closed; the network seats are the computer's again.
    void CloseNetworkTable();
    bool Hosting() const { return netTable_ != nullptr; }
    net::NetHost* NetworkHost() const { return netHost_.get(); }
    net::NetTable* NetworkTable() const { return netTable_; }
    // Whether `seat` is played from another computer at the table this window hosts.
    bool RemoteSeat(int seat) const;
    // A guest's move, checked by the network table already, goes in as a click would.

  private:
    // A pause of the table queued for the scene: a computer that thought before its move has
    // spent that much of it.
    void Pause(int milliseconds);
    // The computer to move thinks on a worker thread when it searches; its move comes back to
    // be played after the pauses before it.
    void StartDecision();
    void Decided(uint64_t generation, const Move& move, int thoughtMs);
    void PlayComputerMove(const Move& move);
    void OfferSuit();
    void RecordGameInStatistics();
    void AdviceArrived(const GameState& asked, const Move& move);
    // The guests see the table as it stands after a chain of moves.
    void ShareTable();
    void ApplyHostingMenu();

    GameState& state_;
    std::unique_ptr<RandomSource> random_;
    Engine engine_;
    TableFrame& frame_;
    TableScene& scene_;
    TableDialogs dialogs_;
    TableFiles& files_;

    bool thinking_ = false;                  // a computer's decision runs on a worker
    uint64_t generation_ = 0;                // a decision of an earlier one is not wanted any more
    int thoughtMs_ = 0;                      // how long a computer thought before its move's pauses
    std::unique_ptr<QThread> adviceWorker_;  // the advice's search under way
    Move advisedJack_;                       // with the suit the advice ordered after it

    NetworkPart* network_ = nullptr;  // set before anything is hosted
    std::unique_ptr<net::NetHost> netHost_;
    net::NetTable* netTable_ = nullptr;
};

}  // namespace lumo
