// The window's play across machines: «Открыть стол по сети…» opens its own table to guests on a
// port (the local table hosts them and stays the one authority of the game; a network seat
// moves by its guest's moves, by the classic computer while it has none, never by a click here),
// and «Подключиться к столу…» seats the window at a table hosted elsewhere, which it shows from
// its seat until «Покинуть стол» or the host ends it; then the window has an empty table of its
// own again.
#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "model/game_state.h"
#include "ui/seated_table.h"

namespace lumo {

namespace net {
class NetGuest;
}

class GuestSeat;
class LocalTable;
class TableFiles;
class TableInput;
class TableWindow;

class TableNetwork : public QObject {
    Q_OBJECT
  public:
    // `table` is the window's table, which a seat taken elsewhere replaces while it lasts.
    TableNetwork(TableWindow& window, TableFrame& frame, GameState& state, TableFiles& files,
                 TableDialogs dialogs, LocalTable& local, TableScene& scene, TableInput& input,
                 SeatedTable*& table);
    ~TableNetwork() override;

    void OpenNetworkTable();
    void JoinNetworkTable();
    void LeaveNetworkTable();
    // Back to a table of the window's own, telling the player `notice` (when not empty).
    void EndGuestSession(const QString& notice);

    // The seat at a table hosted elsewhere, while the window sits there; the queries answer as
    // an empty seat while it has none.
    bool SeatedAsGuest() const { return guest_ != nullptr; }
    net::NetGuest* NetworkGuest() const;
    int HostSeatOf(int seat) const;
    bool GuestToMove() const;
    int GuestRedraws() const;

  private:
    TableWindow& window_;
    TableFrame& frame_;
    GameState& state_;
    TableFiles& files_;
    TableDialogs dialogs_;
    PlayersDialog& players_;
    LocalTable& local_;
    TableScene& scene_;
    TableInput& input_;
    SeatedTable*& table_;
    std::unique_ptr<GuestSeat> guest_;
};

}  // namespace lumo
