// The window's seat at a table hosted elsewhere, while it sits there: «Подключиться к столу…».
// The host's game is the one authority. The seat keeps a table of what it sees, plays the host's
// events onto it with the window's pauses and glides, checks it against each view the host
// sends, and sends its player's clicks and keys to the host as moves. A broken connection is
// mended by itself.
#pragma once

#include <QObject>
#include <QPointer>

#include "model/game_state.h"
#include "net/link_limits.h"
#include "ui/guest_session.h"
#include "ui/seated_table.h"

class QLabel;

namespace lumo {

class TableFiles;

class GuestSeat : public QObject, public SeatedTable {
    Q_OBJECT
  public:
    GuestSeat(GameState& state, TableFrame& frame, TableScene& scene, TableDialogs dialogs,
              TableFiles& files);
    ~GuestSeat() override;

    // Connects to the host and sits down; `link` is how long the host may keep silent.
    void Join(const JoinRequest& request, const net::LinkTimes& link);
    // The host is told the seat is left; nothing of the connection reaches the seat any more.
    void Leave();

    net::NetGuest* Guest() const { return session_.guest; }
    // Whether the player sat down at this table on some connection.
    bool EverWelcomed() const { return session_.everWelcomed; }
    // Whether the window only watches the table, at no seat of its own.
    bool Watching() const { return session_.request.watch; }
    // The host's number of a seat of this window at the table (0 before the first view).
    int HostSeatOf(int seat) const { return session_.seated ? session_.turn.Host(seat) : 0; }
    // How often a view of the host found the table other than its events had left it, and drew
    // it anew (on joining, on coming back, after a host out of step).
    int Redraws() const { return session_.redraws; }
    // Whether the table waits for the guest's own move: its turn, everything the host sent shown,
    // no move of it on its way.
    bool GuestToMove() const;

    void HandCardClicked(int image) override;
    void StockClicked() override;
    void PassClicked() override;
    // At a table hosted elsewhere the host deals, starts and ends the games; a new game asked
    // for here is answered with who deals it.
    void DealClicked() override {}
    void SuitChosen() override;
    void NewGame() override;
    void EndGame() override {}
    // The table here holds no hidden card to deal afresh.
    void Advise() override {}
    bool GoOn() override { return PlayNext(); }
    void Rest() override {}
    bool Thinking() const override { return false; }
    bool PersonToMove() const override { return GuestToMove(); }
    bool Hinted() const override { return GuestToMove(); }
    // Its hidden cards never come here.
    bool HoldsHiddenCards() const override { return false; }
    bool OwnsGame() const override { return false; }
    bool DealsHere() const override { return false; }
    QString SeatName(int seat) const override;
    void ApplyMenuSet(MenuSet set) override;
    // A game of a table hosted elsewhere is counted there, not here.
    void GameOverShown() override { session_.gameOverShown = true; }

  private:
    void Welcomed();
    void EventArrived(const Event& event);
    void ViewArrived();
    void Refused(const net::RefusedMessage& refusal);
    void ConnectionEnded();
    // The next item the host sent, queued for the scene; false when there is none to play now.
    bool PlayNext();
    void PlayItem();
    void Settle(const GuestView& item);
    void CardChosen(int image);
    void SendMove(const Move& move);

    GameState& state_;
    TableFrame& frame_;
    TableScene& scene_;
    TableDialogs dialogs_;
    TableFiles& files_;
    GuestSession session_;
    bool left_ = false;
    QPointer<QLabel> watchNote_;  // in the status line while the window watches
};

}  // namespace lumo
