// Play across machines lives in a library of its own, which the window opens the first time a
// table is opened to the network or joined: most games never go near the network, and Qt's
// network libraries would otherwise be loaded, bound and kept in memory at every start. This is
// all the window knows of that library; the library in turn calls into the window's own code.
#pragma once

#include <QString>
#include <memory>

#include "ui/seated_table.h"

namespace lumo {

namespace net {
class NetGuest;
class NetHost;
class NetTable;
}  // namespace net

class LocalTable;
class TableFiles;
class TableInput;
class TableWindow;

// What the window's play across machines works with (TableNetwork's own arguments).
struct NetworkPlace {
    TableWindow& window;
    TableFrame& frame;
    GameState& state;
    TableFiles& files;
    TableDialogs dialogs;
    LocalTable& local;
    TableScene& scene;
    TableInput& input;
    SeatedTable*& table;  // the table on the window, which a seat taken elsewhere replaces
};

class NetworkPart {
  public:
    virtual ~NetworkPart() = default;

    // «Открыть стол по сети…», «Подключиться к столу…», «Покинуть стол» (TableNetwork).
    virtual void OpenNetworkTable() = 0;
    virtual void JoinNetworkTable() = 0;
    virtual void LeaveNetworkTable() = 0;
    virtual void EndGuestSession(const QString& notice) = 0;
    virtual bool SeatedAsGuest() const = 0;
    virtual net::NetGuest* NetworkGuest() const = 0;
    virtual int HostSeatOf(int seat) const = 0;
    virtual bool GuestToMove() const = 0;
    virtual int GuestRedraws() const = 0;

    // What the window's own table asks of the table it hosts for its guests.
    virtual bool RemoteSeat(const net::NetTable& table, int seat) const = 0;
    // The name the guest of `seat` joined with; "" while the seat has none.
    virtual QString GuestName(const net::NetTable& table, int seat) const = 0;
    // The guests see the table as it stands after a chain of moves.
    virtual void Settled(net::NetTable& table) = 0;
    // Every guest is told the table closed.
    virtual void CloseAll(net::NetHost& host) = 0;
};

// The library's one entry point, looked up by this name.
using MakeNetworkPart = NetworkPart* (*)(const NetworkPlace& place);
inline constexpr char kMakeNetworkPart[] = "lumo_make_network_part";

// The library's part for the window, or nullptr with `error` saying why it could not be opened.
// A program linked with the library takes the part from itself.
std::unique_ptr<NetworkPart> OpenNetworkPart(const NetworkPlace& place, QString& error);

}  // namespace lumo
