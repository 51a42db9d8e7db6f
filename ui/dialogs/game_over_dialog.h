// The game over dialog: who won and who lost, by the names the table shows, and the way on: a new
// game at once, or a look at the table as the game left it.
#pragma once

#include <QDialog>
#include <QPoint>
#include <QString>
#include <functional>
#include <vector>

#include "model/game_state.h"

class QFrame;
class QLabel;
class QPushButton;

namespace lumo {

class GameOverDialog : public QDialog {
    Q_OBJECT

  public:
    explicit GameOverDialog(QWidget* parent = nullptr);

    // Fills the labels from the final state and the names the table shows its seats by (the
    // players dialog's, or a guest's at a network seat), then shows the dialog modally.
    using SeatNames = std::function<QString(int seat)>;
    void ShowResult(const GameState& state, const SeatNames& names);
    // The same without waiting: opened window-modal over the table, which goes on meanwhile.
    void Offer(const GameState& state, const SeatNames& names);
    void Fill(const GameState& state, const SeatNames& names);

    // Where it opens, from the top-left corner of its parent's client area, and the table's
    // scale, which its controls and faces follow.
    void SetPlacement(QPoint at, double scale);
    QPoint Placement() const { return at_; }
    // The border it draws itself: the window system gives a window without a title none.
    static constexpr int kBorder = 2;

    QLabel* GameOverHeading;
    QLabel* WinnerHeading;
    QLabel* Winner;
    QLabel* LoserHeading;
    QLabel* Loser;
    QFrame* TopRule;
    QFrame* BottomRule;
    // «Новая игра», the default, accepts the dialog; «Закрыть» (and Escape) rejects it.
    QPushButton* NewGameButton;
    QPushButton* CloseButton;
    bool NewGameChosen() const { return result() == QDialog::Accepted; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void Arrange();
    void Prepare(const GameState& state, const SeatNames& names);
    int Scaled(int design) const;

    QPoint at_{177, 182};
    double scale_ = 1.0;
};

}  // namespace lumo
