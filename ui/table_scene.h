// What a table on the window is drawn on, whoever drives it: the controls of the table (the felt
// with its pictures, labels, buttons and score table), the pace at which events are played out
// on them, and the marks that help a person to move. The window's own game and its seat at a table
// hosted elsewhere both show their events here, and the scene never decides a move.
#pragma once

#include <QObject>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "model/computer_level.h"
#include "model/game_state.h"
#include "model/move.h"
#include "model/timings.h"
#include "ui/move_story.h"
#include "ui/table_controls.h"
#include "ui/table_marks.h"
#include "ui/table_pace.h"
#include "ui/table_pictures.h"

class QLabel;
class QMainWindow;

namespace lumo {

enum class MenuSet {
    NoGame,  // "Игроки", "Начать новую игру", "Загрузить игру" on; the rest off
    InGame,  // "Закончить игру", "Сохранить игру", and asking first "Начать новую игру", "Игроки"
    FourthLetter  // "Игроки" on; "Закончить игру", "Сохранить игру", "Начать новую игру" off
};
enum class ScoreColour { Menu, Window };
// How the stock looks: offered, dimmed while it is not, or gone.
enum class StockLook { Gone, Offered, Dimmed };

class TableScene : public QObject {
    Q_OBJECT
  public:
    // What the scene asks of the table it shows and of the window around it.
    struct Hooks {
        // The name the table shows for a seat.
        std::function<std::string(int seat)> seatName;
        // Whether a seat is played from another screen.
        std::function<bool(int seat)> remoteSeat;
        // Whether a scored round is dealt from this screen ("Раздать" shows).
        std::function<bool()> dealsHere;
        // The level a computer seat plays at, where this screen knows it.
        std::function<std::optional<ComputerLevel>(int seat)> seatLevel;
        // Whether the hint marks show for the turn that waits.
        std::function<bool()> hinted;
        std::function<void(MenuSet set)> applyMenu;
        // The game over box was opened over the table.
        std::function<void()> gameOverShown;
        // A pause begins, `ms` long; an event was drawn.
        std::function<void(int ms, int glideMs)> pauseBegins;
        std::function<void(const Event& event)> eventDrawn;
        // Everything queued was played out.
        std::function<void()> drained;
    };

    // Builds the table as the client area of `window`, drawing `state`.
    TableScene(QMainWindow& window, const GameState& state, Hooks hooks);
    ~TableScene() override;

    // The dialogs that stand over the table and follow its scale.
    void PlaceDialogs(SuitOrderDialog* suit, GameOverDialog* gameOver);

    // The controls the table is drawn on.
    TableControls& Controls() const { return *controls_; }
    // The rounds each seat won in the game on the table, as the events showed them.
    const std::array<int32_t, kSeats + 1>& RoundsWon() const { return roundsWon_; }

    // The pace at which the table moves: its pauses, its chain of moves, its glides.
    TablePace& Pace() const { return *pace_; }
    // The event drawn once what is queued before it has played.
    void QueueEvent(const Event& event);

    // One event drawn on the table, without its pauses. The state may be a move ahead while
    // the events of that move play out, so what changes is taken from the event.
    void DrawEvent(const Event& event);

    // Drawing the table (table_scene_events.cpp). Picture ids are those of
    // resources/picture_names.h: a face, the blank card, the back, the dimmed back.
    void ShowPicture(int image, int pictureId);
    void ShowPicture(int image, const std::string& resourceName);
    void ClearPicture(int image);
    void ClearAllPictures();
    bool ShowsCard(int image) const;
    // Keep a hand closed up and stacked after a card arrived on / left the picture.
    void BringFront(int image, int seat);
    void SendBack(int image, int seat);
    // Stack a whole hand that was laid out at once.
    void StackHand(int seat);
    void ShowHandCard(int seat, int slot, int card);
    void ShowSeatNames();
    void SetNameLabel(int seat, const std::string& text);
    void SetPointsLabel(int seat, const std::string& text);
    void SetPassButton(bool visible, bool enabled);
    void SetDealButton(bool visible);
    void SetStockLook(StockLook look);
    void OfferStock();
    void CloseStock();
    // The badge by the seat to move: «ВАШ ХОД» for a person at this screen, the seat's name for
    // anyone else; 0 takes it away.
    void ShowTurn(int seat);
    // The seat the badge stands by (0: none), and the badge of a seat.
    int TurnSeat() const { return turnSeat_; }
    QLabel* TurnBadge(int seat) const { return badges_.at(seat); }
    // The mark of a computer seat's level beside its name (hidden for the others).
    QLabel* LevelMark(int seat) const { return levelMarks_.at(seat); }
    // Whether a seat is played by a person at this screen.
    bool PersonHere(int seat) const;
    void ScoreTableSetColour(ScoreColour colour);
    void ShowNewGame();
    void ShowNewRound(int dealer);
    void ShowRoundScored(const Event& event);
    void ShowGameOver();
    void ShowRestoredTable();
    void ShowAbandonedGame();
    // A table with no game, as a seat at another's table stands before its host's first deal.
    void ShowEmptyTable();
    // The back design was changed: the stock and the face-down cards show the new one.
    void ShowBackDesign();
    // A card refused: the blank card for a moment.
    void FlashRefused(int image);
    // A face-down card of a hand or the stock's next card shows its face for a moment.
    void Peek(int image);
    void RepaintTable();
    // A line in the status area under the table, until the next one ("" clears it).
    void Tell(const std::string& text);

    // The marks that help a person to move.
    TableMarks& Marks() const { return *marks_; }

  private:
    // After a round the badge stands by whoever must press «Раздать»: the seat that went out
    // when a person here plays it, else the next person here; nobody's at a table dealt
    // elsewhere.
    int SeatToDeal() const;
    // The name's line: the level's mark and the badge follow the name.
    void PlaceNameLine(int seat);
    void PlaceNameLines();
    void ShowLevel(int seat);
    // The move log takes the seats' names and the scores from the table as it stands.
    void TakeStoryTable();
    void ShowTurnAfterGlide();
    void NoteLeaving(int image);
    void NoteArrival(int image, bool wasEmpty, const QPixmap& before);

    QMainWindow& window_;
    const GameState& state_;
    Hooks hooks_;
    TableControls* controls_ = nullptr;
    // The controls drawn on most.
    FeltPictures* pictures_ = nullptr;
    QWidget* felt_ = nullptr;
    ScorePanel* scorePanel_ = nullptr;
    ScoreGrid* scoreTable_ = nullptr;
    QPushButton* passButton_ = nullptr;
    QPushButton* dealButton_ = nullptr;
    GameOverDialog* gameOverBox_ = nullptr;

    TablePace* pace_ = nullptr;
    std::array<int32_t, kSeats + 1> roundsWon_{};  // by seat, in the game on the table

    // What the table shows beside the state (which may be a move ahead while events play out).
    StockLook stockLook_ = StockLook::Offered;
    bool handsOpen_ = false;      // the round is scored: every hand lies face up
    bool dealerMustLay_ = false;  // the dealer took the up-card jack and lays on the empty pile
    int turnAfterGlide_ = 0;      // the seat the badge moves to when the gliding card lands
    int turnSeat_ = 0;            // the seat the badge stands by
    std::array<QLabel*, kSeats + 1> badges_{};
    std::array<QLabel*, kSeats + 1> levelMarks_{};
    std::array<bool, kSeats + 1> levelKnown_{};  // the seat's level has a tag

    std::unique_ptr<TableMarks> marks_;
    MoveStory story_;  // the move log, told each event as it is drawn
};

}  // namespace lumo
