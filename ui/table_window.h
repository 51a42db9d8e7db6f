// The card table: the main window of the game. It shows what the engine tells it, turns clicks
// into the engine's operations, and owns the one game state, the engine and the pictures.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/table_view.h"
#include "model/game_state.h"
#include "model/random_source.h"
#include "model/timings.h"
#include "net/link_limits.h"
#include "resources/pictures.h"
#include "storage/file_places.h"
#include "ui/event_player.h"
#include "ui/felt_pictures.h"
#include "ui/help_window.h"
#include "ui/join_dialog.h"
#include "ui/move_glides.h"
#include "ui/table_files.h"
#include "ui/table_layout.h"
#include "ui/table_pictures.h"

class QAction;
class QLabel;
class QPushButton;
class QThread;

namespace lumo {

namespace net {
class NetGuest;
class NetHost;
class NetTable;
struct RefusedMessage;
}  // namespace net

class CardMotion;
class GlideDuringPause;
class DeckShelf;
class CardPicture;
class ScoreGrid;
class ScorePanel;
class SuitOrderDialog;
class PlayersDialog;
class ParametersDialog;
class GameOverDialog;
struct GuestSession;
struct GuestView;
struct Options;

class TableWindow : public QMainWindow, public TableView {
    Q_OBJECT
  public:
    explicit TableWindow(std::unique_ptr<RandomSource> random = nullptr, QWidget* parent = nullptr);
    ~TableWindow() override;

    // Centred at its design size for when it is restored, then maximised.
    void ShowAtStart();

    GameState& State() { return state_; }
    const GameState& State() const { return state_; }
    Engine& Game() { return engine_; }

    // The controls, by the names the rest of the game knows them by.
    CardPicture* Picture(int number) const { return pictures_->At(number); }
    QLabel* NameLabel(int seat) const { return labels_.at(seat); }
    QLabel* PointsLabel(int seat) const { return points_.at(seat); }
    QPushButton* PassButton() const { return passButton_; }
    QPushButton* DealButton() const { return dealButton_; }
    ScoreGrid* ScoreTable() const { return scoreTable_; }
    ScorePanel* ScoreSide() const { return scorePanel_; }
    // "Свернуть таблицу очков" (F8): the score table folds into a strip of the current scores,
    // or opens again; the choice is kept in "lumo-extra.ini".
    void FoldScores(bool folded);
    QWidget* Felt() const { return felt_; }
    QAction* Command(const char* name) const;  // "NewGame" ... "ChooseParameters"
    HelpWindow* Help() const { return help_; }
    SuitOrderDialog* SuitDialog() const { return suitDialog_; }
    PlayersDialog* PlayersBox() const { return playersBox_; }
    ParametersDialog* ParametersBox() const { return parametersBox_; }
    GameOverDialog* GameOverBox() const { return gameOverBox_; }
    // Whether the table is moving: events being played out, or a computer thinking.
    bool TableMoving() const;
    // "Сильная игра компьютера" of the parameters dialog: whether the computer seats that the
    // players dialog adds play their strongest game.
    bool StrongComputer() const;
    // Every computer seat plays at the level the players dialog gives it.
    void PlayAtChosenLevels();
    // Where this window keeps its files, decided once from the folder it was started in.
    const FilePlaces& Places() const { return files_.Places(); }
    const ExtraSettings& Extra() const { return files_.Extra(); }

    // Where everything lies on the table, at the scale that fits the window.
    const TableLayout& Layout() const { return layout_; }
    // Takes in every picture still being drawn for the current size (tests, benchmarks).
    void FinishPictures();

    // The comforts of the table (table_window_comfort.cpp): the hint marks, the keyboard's focus
    // over the hand of the person to move, and the glide of a moved card.
    CardMotion* Motion() const { return motion_; }
    int FocusSeat() const { return focusSeat_; }
    int FocusSlot() const { return focusSlot_; }  // -1: none
    bool FocusShown() const { return focusShown_; }

    // The advice (table_window_advice.cpp): the strong player's move for the person to move,
    // from only what that person's seat sees, worked out off the UI thread and shown with a
    // mark of its own and one line of why. It never changes the game.
    void Advise();  // "Совет"
    // Waits for the advice under way and shows it (tests).
    void FinishAdvice();
    int AdvisedImage() const { return advisedImage_; }  // 0: no card or stock advised
    bool PassAdvised() const { return passAdvised_; }

    // Asked before a game is abandoned or a joined table is left; a test may answer in place of
    // the user.
    std::function<bool()> confirmAbandon;
    // The file the user picks to save a game in or to load one from ("" when the dialog is
    // cancelled); a test may answer in place of the file dialogs.
    std::function<QString()> askSaveFileName;
    std::function<QString()> askLoadFileName;

    // The first activation: the table is laid out for a new game. Runs once per run.
    void PrepareFirstGame();

    // Handlers of the table and the menu.
    void HandCardClicked(int image);
    void PictureMouseDown(int image, Qt::MouseButton button);
    void StockClicked();
    void PassClicked();
    void DealClicked();
    void NewGame();
    void EndGame();
    void Quit();
    void ShowRules();
    void OpenHelp(int context);

    // The dialogs and the files (table_window_files.cpp).
    void SaveGame();          // "Сохранить игру"
    void LoadGame();          // "Загрузить игру"
    void SaveSettings();      // "Сохранить": the settings
    void ShowAbout();         // "Информация"
    void ChoosePlayers();     // "Игроки"
    void ChooseParameters();  // "Параметры"
    // The parameters dialog was closed: its pause and back design take effect on the table.
    void ApplyParameters();
    void ReadSettings();
    bool WriteSettings();
    void KeepSettings();
    void TakeOwnOptions();
    bool WriteGame(bool automatic);
    bool ReadChosenGame();
    void RestoreAndGoOn();
    // A saved game named on the command line, opened once the table is ready as "Загрузить игру"
    // would open it.
    // The file name as the command line gave it: bytes, in whatever encoding the file system has.
    void OpenAtStart(const std::string& path);
    void ShowStatistics();  // "Статистика"

    // Play across machines (table_window_network.cpp). «Открыть стол по сети…»: the seats of
    // «Игрок по сети» are offered to guests on a port, a new game starts, and the window stays the
    // one authority of the game; a network seat moves by its guest's moves (by the classic
    // computer while it has none), never by a click here.
    void OpenNetworkTable();
    // Every guest is told the table closed; the network seats are the computer's again.
    void CloseNetworkTable();
    bool Hosting() const { return netTable_ != nullptr; }
    net::NetHost* NetworkHost() const { return netHost_.get(); }
    net::NetTable* NetworkTable() const { return netTable_; }
    // Whether `seat` is played from another computer at the table this window hosts.
    bool RemoteSeat(int seat) const;
    // The port to open the table on (nullopt: cancelled; 0: any free port), or the address with
    // it ("" for every interface), and the words to give the friends who join; a test may answer
    // and listen in place of the dialogs.
    struct HostPlace {
        QString address;
        int port = 0;
    };
    std::function<std::optional<int>()> askHostPort;
    std::function<std::optional<HostPlace>()> askHostPlace;
    std::function<void(const QString& text)> tellHostInvitation;
    bool listenOnLoopbackOnly = false;  // the tests keep to 127.0.0.1

    // Sitting at a table hosted elsewhere (table_window_guest.cpp). «Подключиться к столу…»:
    // the window takes a seat of «Игрок по сети» at another computer's table and shows that table
    // from its seat, drawn as its own games are, the seat at the bottom; its moves go to the
    // host, which checks them. While it sits there only the view's own options are open, and
    // nothing of that game is saved or counted here. A broken connection is mended by itself.
    void JoinNetworkTable();
    // «Покинуть стол»: the host's computer takes the seat, and this window has an empty table of
    // its own again.
    void LeaveNetworkTable();
    bool Joined() const { return guest_ != nullptr; }
    net::NetGuest* NetworkGuest() const;
    // The host's number of a seat of this window at the joined table (0 when not joined).
    int HostSeatOf(int seat) const;
    // Whether the table waits for the guest's own move: its turn, everything the host sent shown,
    // no move of it on its way.
    bool GuestToMove() const;
    // How often a view of the host found the table other than its events had left it, and drew
    // it anew (on joining, on coming back, after a host out of step).
    int GuestRedraws() const;
    // The table to join and the name to sit down under (nullopt: cancelled); a test may answer in
    // place of the dialog.
    std::function<std::optional<JoinRequest>()> askJoinTable;
    net::LinkTimes guestLinkTimes;  // how long the host may keep silent (the tests shorten it)
    // The installed decks «Колода» offers, found when the parameters dialog first opens.
    DeckShelf* Decks();
    // The deck the faces are drawn from ("" for «Атласные»); a deck that has gone or does not
    // read gives way to «Атласные», and the player is told.
    const QString& ChosenDeck() const { return files_.Extra().deck; }
    void UseDeck(const QString& path);
    void DeckGone(const QString& path);

    // TableView: the events of the game, queued with the pauses around them (event_pauses.h)
    // for the event player, which draws them on the table (table_window_events.cpp) in turn.
    void Show(const Event& event) override;
    // The options as the parameters dialog has them checked.
    Options CurrentOptions() const;
    // A pause of the table queued for the event player; `glideMs` of it for a moving card.
    void Pause(int milliseconds, int glideMs);
    void Pause(int milliseconds) { Pause(milliseconds, GlideMs(milliseconds)); }
    // A step queued after the pauses and events already queued.
    void Then(std::function<void()> step);
    // The computers' moves stop at the next move boundary while a close waits or a menu is open.
    virtual bool StopRequested() const { return closeRequested_ || menusOpen_ > 0; }
    bool PeekMode() const { return peekMode_; }

    enum class MenuSet {
        NoGame,  // "Игроки", "Начать новую игру", "Загрузить игру" on; the rest off
        InGame,  // "Закончить игру", "Сохранить игру" on; the rest off
        FourthLetter  // "Игроки" on, "Закончить игру" and "Сохранить игру" off, the others
                      // unchanged
    };
    enum class ScoreColour { Menu, Window };
    // How the stock looks: offered, dimmed while it is not, or gone.
    enum class StockLook { Gone, Offered, Dimmed };

    // Drawing the table (table_window_events.cpp). Picture ids are those of
    // resources/picture_names.h: a face, the blank card, the back, the dimmed back.
    void ShowPicture(int image, int pictureId);
    void ShowPicture(int image, const std::string& resourceName);
    void ClearPicture(int image);
    void ClearAllPictures();
    // Keep a hand's column stacked after a card arrived on / left the picture.
    void BringFront(int image, int seat);
    void SendBack(int image, int seat);
    // Stack a whole hand that was laid out at once.
    void StackHand(int seat);
    void ShowHandCard(int seat, int slot, int card);
    void ShowSeatNames();
    void SetNameLabel(int seat, const std::string& text);
    void SetPointsLabel(int seat, const std::string& text);
    // The name the table shows for a seat: the computer name, or the whole typed name.
    std::string SeatName(int seat);
    void SetPassButton(bool visible, bool enabled);
    void SetDealButton(bool visible);
    void ApplyMenuSet(MenuSet set);
    void SetStockLook(StockLook look);
    void OfferStock();
    void CloseStock();
    void ShowTurn(int seat);
    void ScoreTableSetColour(ScoreColour colour);
    void ShowNewGame();
    void ShowNewRound(int dealer);
    void ShowRoundScored(const Event& event);
    void ShowGameOver();
    void ShowRestoredTable();
    void ShowAbandonedGame();
    void Peek(int image);

    void RepaintTable();
    // A line in the status area under the table, until the next one ("" clears it).
    void Tell(const std::string& text);
    // The back design was changed: the stock and the face-down cards show the new one.
    void ShowBackDesign();

  protected:
    // A pause of the event player begins, `milliseconds` long.
    virtual void PauseBegins(int milliseconds, int glideMs);
    // An event was drawn on the table.
    virtual void EventDrawn(const Event&) {}
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;  // HandleTableKey
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // A command of the menu or its key. The move under way is finished at once, without its
    // pauses; then the command runs, and the computers go on afterwards.
    void RunCommand(const std::function<void()>& command);
    // The table takes the next step once the event player has drained: the computer's move, the
    // automatic pass or deal, or a rest until a person moves. Posted, so that it runs once the
    // menu or dialog that held the computers is gone.
    void GoOnWhenFree();
    void GoOn();
    // Nothing moves: the marks of the turn that waits, the guests told, the suit dialog.
    void Rest();
    // A menu, a dialog or a popup holds the computers before their next move.
    bool Held() const;
    // The computer to move thinks on a worker thread when it searches; its move comes back to
    // be played after the pauses before it.
    void StartDecision();
    void Decided(uint64_t generation, const Move& move, int thoughtMs);
    void PlayComputerMove(const Move& move);
    // The move under way is finished at once; a decision under way is not wanted any more.
    void FinishMoves();
    void PauseEnds();
    // The first step of a chain of moves: the marks go.
    void BeginMoving();
    // Whether user input during a pause may go through: the menus, their keys and the other
    // windows (the help) stay live; what is aimed at the table is dropped.
    bool LiveDuringPause(QObject* watched, QEvent* event) const;
    bool PersonToMove() const;
    // Whether the table moves by itself now: a computer, the automatic pass or deal.
    bool TableMovesOn() const;
    void OfferSuit();
    void SuitChosen();
    void GameOverClosed();
    // One event drawn on the table, without its pauses.
    void DrawEvent(const Event& event);

    void BuildTable();
    void LayOutTable(QSize client);
    void LayOutAgain();
    void FitNameLabel(int seat);
    void RedrawPictures();
    void BuildMenu();
    void SetCommandEnabled(const char* name, bool enabled);
    bool HandleTableKey(QKeyEvent* event);
    bool ShowsCard(int image) const;
    void FlashRefused(int image);
    QPixmap PictureOf(const QString& name);
    void CreateDialogs();
    void PushIntoDialogs(const Options& options);
    // The level of a seat the players dialog gives the computer.
    ComputerLevel DefaultLevel() const;
    bool ReadGameFrom(const std::string& path);
    void PlaceOverTable(QWidget* dialog) const;
    void RecordGameInStatistics();

    // The comforts (table_window_comfort.cpp).
    void SetUpComforts();
    void MovesBegin();  // the marks go while moves are made
    void MovesEnd();    // a glide still due, then the marks of the turn that waits
    void RefreshHints();
    void ClearHints();
    int SeatAtThisScreen() const;
    void ShowFocus();
    bool HandlePlayKey(QKeyEvent* event);
    bool PlaysByKeyboard(QObject* watched) const;
    void NoteLeaving(int image);
    void NoteArrival(int image, bool wasEmpty, const QPixmap& before);
    void ShowTurnAfterGlide();
    // The network table (table_window_network.cpp).
    void ShareTable();  // the guests see the table as it stands after a chain of moves
    void ApplyHostingMenu();
    QString Invitation() const;
    // The joined table (table_window_guest.cpp).
    void StartGuestSession(const JoinRequest& request);
    // Back to a table of the window's own, telling the player `notice` (when not empty).
    void EndGuestSession(const QString& notice);
    void GuestWelcomed();
    void GuestEventArrived(const Event& event);
    void GuestViewArrived();
    void GuestRefused(const net::RefusedMessage& refusal);
    void GuestConnectionEnded();
    // Plays out what the host sent, event by event with the table's pauses, checking the table
    // against each view; a modal dialog or an open menu holds it.
    void PlayGuestQueue();
    // The next item the host sent, queued for the event player; false when there is none to play
    // now.
    bool PlayGuestNext();
    void PlayGuestItem();
    void SettleGuestTable(const GuestView& item);
    void GuestCardClicked(int image);
    void GuestCardChosen(int image);
    void SendGuestMove(const Move& move);
    void GuestSuitChosen();
    void ApplyGuestMenu();
    // A yes-or-no question over the table.
    bool Confirm(const QString& question);
    // The window's own players and looks, whatever table it shows: what its settings keep.
    GameState OwnSettings() const;
    // The advice (table_window_advice.cpp).
    void AdviceArrived(const GameState& asked, const Move& move);
    void ClearAdvice();
    void PlacePassAdvice();

    GameState state_;
    std::unique_ptr<RandomSource> random_;
    Engine engine_;
    FeltPictures* pictures_ = nullptr;
    TableLayout layout_;
    ScorePanel* scorePanel_ = nullptr;

    QWidget* felt_ = nullptr;
    ScoreGrid* scoreTable_ = nullptr;
    QPushButton* passButton_ = nullptr;
    QPushButton* dealButton_ = nullptr;
    std::array<QLabel*, kSeats + 1> labels_{};
    std::array<QLabel*, kSeats + 1> points_{};
    QPointer<HelpWindow> help_;
    SuitOrderDialog* suitDialog_ = nullptr;
    PlayersDialog* playersBox_ = nullptr;
    ParametersDialog* parametersBox_ = nullptr;
    GameOverDialog* gameOverBox_ = nullptr;

    bool activated_ = false;
    bool closeRequested_ = false;   // the window closes once the move under way is shown
    bool startNoticesDue_ = false;  // what start-up found is told once the table stands
    int menusOpen_ = 0;
    EventPlayer* player_ = nullptr;
    bool moving_ = false;      // a chain of moves runs: the marks are off
    bool thinking_ = false;    // a computer's decision runs on a worker
    uint64_t generation_ = 0;  // a decision of an earlier one is not wanted any more
    int thoughtMs_ = 0;        // how long a computer thought before its move's pauses
    std::unique_ptr<GlideDuringPause> glide_;

    TableFiles files_{this};
    std::string startGame_;
    std::array<int32_t, kSeats + 1> roundsWon_{};  // by seat, in the game on the table
    CardMotion* motion_ = nullptr;
    DeckShelf* decks_ = nullptr;
    std::string deckNotice_;  // told once the table stands at start-up
    std::unique_ptr<MoveGlides> glides_;
    int focusSeat_ = 0;
    int focusSlot_ = -1;
    Hand focusHand_{};         // the hand the focus was placed in
    bool focusShown_ = false;  // the player took to the keys; a mouse press hides it again

    // What the table shows beside the state (which may be a move ahead while events play out).
    StockLook stockLook_ = StockLook::Offered;
    bool handsOpen_ = false;      // the round is scored: every hand lies face up
    bool dealerMustLay_ = false;  // the dealer took the up-card jack and lays on the empty pile
    bool peekMode_ = false;       // Ctrl+F5: a right button shows a face-down card for a moment
    int turnAfterGlide_ = 0;      // the seat the marker moves to when the gliding card lands

    // The advice: the search under way, and what it marked.
    std::unique_ptr<QThread> adviceWorker_;
    int advisedImage_ = 0;
    bool passAdvised_ = false;
    QWidget* passAdviceFrame_ = nullptr;

    // The table opened to the network.
    std::unique_ptr<net::NetHost> netHost_;
    net::NetTable* netTable_ = nullptr;

    // The seat at a table hosted elsewhere, while the window sits there.
    std::unique_ptr<GuestSession> guest_;
};

}  // namespace lumo
