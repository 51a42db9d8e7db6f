// The game over dialog: who won and who lost, by the names the players dialog shows.
#pragma once

#include <QDialog>
#include <vector>

#include "model/game_state.h"

class QFrame;
class QLabel;
class QPushButton;

namespace lumo {

class PlayersDialog;

// The winner: fewest letters, then the lowest score, then the seat that went out last, then the
// first in seat order.
int WinnerSeat(const GameState& state);
// The seats in play that collected all four letters, in seat order.
std::vector<int> LoserSeats(const GameState& state);

class GameOverDialog : public QDialog {
    Q_OBJECT

  public:
    explicit GameOverDialog(QWidget* parent = nullptr);

    // Fills the labels from the final state and the players dialog's names, then shows the
    // dialog modally.
    void ShowResult(const GameState& state, const PlayersDialog& players);
    void Fill(const GameState& state, const PlayersDialog& players);

    QLabel* endLabel;
    QLabel* winLabel;
    QLabel* Winner;
    QLabel* loosLabel;
    QLabel* Loser;
    QFrame* TopRule;
    QFrame* BottomRule;
    QPushButton* OkButton;

  private:
    void Arrange();
};

}  // namespace lumo
