// The two sides of a table on the window. The window holds one table at a time: its own game
// (LocalTable), or its seat at a table hosted elsewhere (GuestSeat). SeatedTable is what the
// window asks of that table; TableFrame is what the table asks of the window around it.
#pragma once

#include <QString>
#include <functional>
#include <string>

#include "ui/on_demand.h"
#include "ui/table_scene.h"

class QWidget;

namespace lumo {

class GameOverDialog;
class ParametersDialog;
class PlayersDialog;
class SuitOrderDialog;

// The window's dialogs, which a table reads its setup from and asks its person through. The
// suit order dialog is made when a person first orders a suit.
struct TableDialogs {
    OnDemand<SuitOrderDialog> suit;
    PlayersDialog* players = nullptr;
    ParametersDialog* parameters = nullptr;
    GameOverDialog* gameOver = nullptr;
};

class SeatedTable {
  public:
    virtual ~SeatedTable() = default;

    // What the player's clicks mean at this table; the card clicked shows a card.
    virtual void HandCardClicked(int image) = 0;
    virtual void StockClicked() = 0;
    virtual void PassClicked() = 0;
    virtual void DealClicked() = 0;
    // The suit dialog closed.
    virtual void SuitChosen() = 0;
    virtual void NewGame() = 0;
    virtual void EndGame() = 0;
    virtual void Advise() = 0;

    // The scene has played out everything it was given: the table's next step. False when
    // there is none to take now, and the table rests.
    virtual bool GoOn() = 0;
    // Nothing moves: the table's own part of resting.
    virtual void Rest() = 0;
    // A decision is being worked out off the UI thread.
    virtual bool Thinking() const = 0;
    // Whether the table waits for the person at this screen.
    virtual bool PersonToMove() const = 0;
    // Whether the hint marks may show for the turn that waits.
    virtual bool Hinted() const = 0;
    // Whether the cards this screen's seats may not see are here to peek at.
    virtual bool HoldsHiddenCards() const = 0;
    // Whether the game on the table is the window's own: set up, saved and loaded here.
    virtual bool OwnsGame() const = 0;
    // Whether a scored round is dealt from this screen.
    virtual bool DealsHere() const = 0;
    // The name of a seat as this table knows it, before the window makes it printable.
    virtual QString SeatName(int seat) const = 0;
    virtual void ApplyMenuSet(MenuSet set) = 0;
    // The game over box was opened for the game on the table.
    virtual void GameOverShown() = 0;
};

class TableFrame {
  public:
    virtual ~TableFrame() = default;

    // Whether a close waits, or a menu, a dialog or a popup holds the table before its next move.
    virtual bool Closing() const = 0;
    virtual bool StopRequested() const = 0;
    virtual bool Held() const = 0;
    // Whether the table is moving: events being played out, or a decision being made.
    virtual bool TableMoving() const = 0;
    virtual void GoOn() = 0;
    virtual void GoOnWhenFree() = 0;
    virtual void RunCommand(const std::function<void()>& command) = 0;
    // The move under way is finished at once; a decision under way is not wanted any more.
    virtual void FinishMoves() = 0;
    virtual std::string SeatName(int seat) = 0;
    virtual void SetCommandEnabled(const char* name, bool enabled) = 0;
    // A yes-or-no question over the table.
    virtual bool Confirm(const QString& question) = 0;
    virtual void EndGuestSession(const QString& notice) = 0;
    // What message boxes stand over.
    virtual QWidget* Window() = 0;
};

}  // namespace lumo
