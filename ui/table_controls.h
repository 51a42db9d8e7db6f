// The controls of the table, built as the window's client area: the felt and its pictures, the
// seats' name and points labels, «Пас» and «Раздать», the line that tells a game ended, the score
// panel beside it, and the overlay a moved card glides on. They are laid out at the scale that fits
// the window whenever its size changes, with the dialogs that stand over the table; a click on them
// is passed on.
#pragma once

#include <QObject>
#include <array>
#include <functional>
#include <string>

#include "model/game_state.h"
#include "ui/table_layout.h"

class QLabel;
class QMainWindow;
class QPushButton;
class QWidget;

namespace lumo {

class CardMotion;
class CardPicture;
class FeltPictures;
class GameOverDialog;
class ScoreGrid;
class ScorePanel;
class SuitOrderDialog;

class TableControls : public QObject {
    Q_OBJECT
  public:
    struct Hooks {
        // The name the table shows for a seat (the score panel's columns).
        std::function<std::string(int seat)> seatName;
        // The table was laid out: the lifted cards lift again; everything moved to a new scale.
        std::function<void()> refocus;
        std::function<void()> replaced;
    };
    TableControls(QMainWindow& window, const GameState& state, Hooks hooks);

    // The dialogs that stand over the table and follow its scale.
    void PlaceDialogs(SuitOrderDialog* suit, GameOverDialog* gameOver);

    CardPicture* Picture(int number) const;
    QLabel* NameLabel(int seat) const { return labels_.at(seat); }
    QLabel* PointsLabel(int seat) const { return points_.at(seat); }
    QPushButton* PassButton() const { return passButton_; }
    QPushButton* DealButton() const { return dealButton_; }
    ScoreGrid* ScoreTable() const { return scoreTable_; }
    ScorePanel* ScoreSide() const { return scorePanel_; }
    QWidget* Felt() const { return felt_; }
    CardMotion* Motion() const { return motion_; }
    FeltPictures& Pictures() const { return *pictures_; }
    const TableLayout& Layout() const { return layout_; }

    void FoldScores(bool folded);
    void LayOutAgain();
    void RedrawPictures();
    // The name a seat's label holds, fitted into its room beside the seat.
    void FitNameLabel(int seat);

    // A game ended: a line across the table says so, and where this screen deals, «Раздать»
    // turns into «Новая игра» and takes the focus, so that Enter starts the next game. Withdrawn
    // when the table is cleared for something else.
    void OfferNewGame(const QString& line, bool dealsHere);
    void WithdrawNewGame();

  signals:
    // The player's input on the table, for the table on the window to take as it means it.
    void HandCardClicked(int image);
    void StockClicked();
    void PictureMouseDown(int image, Qt::MouseButton button);
    void PassClicked();
    void DealClicked();
    void FoldClicked();

  private:
    void BuildTable();
    void LayOutTable(QSize client);
    void PlaceGameEndLine();
    void FitDealText();

    QMainWindow& window_;
    const GameState& state_;
    Hooks hooks_;
    FeltPictures* pictures_ = nullptr;
    TableLayout layout_;
    QWidget* felt_ = nullptr;
    ScorePanel* scorePanel_ = nullptr;
    ScoreGrid* scoreTable_ = nullptr;
    QPushButton* passButton_ = nullptr;
    QPushButton* dealButton_ = nullptr;
    QLabel* gameEndLine_ = nullptr;
    bool offersNewGame_ = false;
    std::array<QLabel*, kSeats + 1> labels_{};
    std::array<QLabel*, kSeats + 1> points_{};
    CardMotion* motion_ = nullptr;
    SuitOrderDialog* suitDialog_ = nullptr;
    GameOverDialog* gameOverBox_ = nullptr;
};

}  // namespace lumo
