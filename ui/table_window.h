// The card table: the main window of the game. It keeps the frame around the table (the menus,
// the dialogs, the files, the settings, the help) and holds the one game state and whichever
// table lies on it: its own game (LocalTable), or its seat at a table hosted elsewhere
// (GuestSeat, through TableNetwork). Both draw on the one scene (TableScene).
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

#include "engine/engine.h"
#include "model/game_state.h"
#include "model/random_source.h"
#include "net/link_limits.h"
#include "storage/file_places.h"
#include "ui/help_window.h"
#include "ui/join_dialog.h"
#include "ui/local_table.h"
#include "ui/network_dialogs.h"
#include "ui/network_part.h"
#include "ui/saved_games.h"
#include "ui/seated_table.h"
#include "ui/table_files.h"
#include "ui/table_input.h"
#include "ui/table_layout.h"
#include "ui/table_menu.h"
#include "ui/table_pictures.h"
#include "ui/table_scene.h"
#include "ui/table_settings.h"

class QAction;
class QLabel;
class QPushButton;

namespace lumo {

class CardMotion;
class DeckShelf;
class CardPicture;
class ScoreGrid;
class ScorePanel;

class TableWindow : public QMainWindow, public TableFrame {
    Q_OBJECT
  public:
    explicit TableWindow(std::unique_ptr<RandomSource> random = nullptr, QWidget* parent = nullptr);
    ~TableWindow() override;

    // The card pictures a table opened to the network serves to browsers. The window holds the
    // drawing code, and the network library asks it for them.
    std::function<QByteArray(int pictureId, int width)> CardPicturesForBrowsers() const;

    // Centred at its design size for when it is restored, then maximised.
    void ShowAtStart();

    GameState& State() { return state_; }
    const GameState& State() const { return state_; }
    Engine& Game();
    // What the table is drawn on.
    TableScene* Scene() const { return scene_; }

    // The controls, by the names the rest of the game knows them by.
    CardPicture* Picture(int number) const { return scene_->Controls().Picture(number); }
    QLabel* NameLabel(int seat) const { return scene_->Controls().NameLabel(seat); }
    QLabel* PointsLabel(int seat) const { return scene_->Controls().PointsLabel(seat); }
    QPushButton* PassButton() const { return scene_->Controls().PassButton(); }
    QPushButton* DealButton() const { return scene_->Controls().DealButton(); }
    ScoreGrid* ScoreTable() const { return scene_->Controls().ScoreTable(); }
    ScorePanel* ScoreSide() const { return scene_->Controls().ScoreSide(); }
    // "Свернуть таблицу очков" (F8): the score table folds into a strip of the current scores,
    // or opens again; the choice is kept in "lumo-extra.ini".
    void FoldScores(bool folded);
    QWidget* Felt() const { return scene_->Controls().Felt(); }
    QAction* Command(const char* name) const { return menu_->Command(name); }
    HelpWindow* Help() const { return help_; }
    // Made when first opened (or asked for here).
    SuitOrderDialog* SuitDialog() const { return suitDialog_.Get(); }
    GameOverDialog* GameOverBox() const { return gameOverBox_.Get(); }
    PlayersDialog* PlayersBox() const { return playersBox_; }
    ParametersDialog* ParametersBox() const { return parametersBox_; }
    // Whether the table is moving: events being played out, or a computer thinking.
    bool TableMoving() const override;
    // "Сильная игра компьютера" of the parameters dialog: whether the computer seats that the
    // players dialog adds play their strongest game.
    bool StrongComputer() const { return settings_->StrongComputer(); }
    // Every computer seat plays at the level the players dialog gives it.
    void PlayAtChosenLevels() { settings_->PlayAtChosenLevels(); }
    // Where this window keeps its files, decided once from the folder it was started in.
    const FilePlaces& Places() const { return files_.Places(); }
    const ExtraSettings& Extra() const { return files_.Extra(); }

    // Where everything lies on the table, at the scale that fits the window.
    const TableLayout& Layout() const { return scene_->Controls().Layout(); }
    // Takes in every picture still being drawn for the current size (tests, benchmarks).
    void FinishPictures();

    // The comforts of the table: the hint marks, the keyboard's focus over the hand of the
    // person to move, and the glide of a moved card.
    CardMotion* Motion() const { return scene_->Controls().Motion(); }
    int FocusSeat() const { return scene_->Marks().FocusSeat(); }
    int FocusSlot() const { return scene_->Marks().FocusSlot(); }  // -1: none
    bool FocusShown() const { return scene_->Marks().FocusShown(); }

    // The advice: the strong player's move for the person to move (LocalTable::Advise).
    void Advise() { table_->Advise(); }  // "Совет"
    // Waits for the advice under way and shows it (tests).
    void FinishAdvice();
    int AdvisedImage() const {
        return scene_->Marks().AdvisedImage();
    }  // 0: no card or stock advised
    bool PassAdvised() const { return scene_->Marks().PassAdvised(); }

    // Asked before a game is abandoned or a joined table is left; a test may answer in place of
    // the user.
    std::function<bool()> confirmAbandon;
    // The file the user picks to save a game in or to load one from ("" when the dialog is
    // cancelled); a test may answer in place of the file dialogs.
    std::function<QString()> askSaveFileName;
    std::function<QString()> askLoadFileName;
    // The automatic save on closing failed, for `reason`: what the player does then; a test may
    // answer in place of the message.
    using FailedSave = lumo::FailedSave;
    std::function<FailedSave(const QString& reason)> askAfterFailedSave;
    // «Продолжить другую игру…»: the game the player picks among those described (-1: none); a
    // test may answer in place of the dialog.
    std::function<int(const QStringList& games)> askOtherGame;

    // The first activation: the table is laid out for a new game. Runs once per run.
    void PrepareFirstGame();

    // Handlers of the table and the menu.
    void HandCardClicked(int image);
    void PictureMouseDown(int image, Qt::MouseButton button);
    void StockClicked() {
        if (PersonToMove()) table_->StockClicked();
    }
    void PassClicked() {
        if (PersonToMove()) table_->PassClicked();
    }
    void DealClicked() { table_->DealClicked(); }
    void NewGame() { table_->NewGame(); }
    void EndGame() { table_->EndGame(); }
    void Quit() { close(); }
    void ShowRules() { OpenHelpPage(HelpRulesPage()); }
    void OpenHelp(int context) {
        OpenHelpPage(context == 0 ? HelpContentsPage() : HelpPageOf(context));
    }
    void OpenHelpPage(const QString& page);

    // The dialogs and the files (table_window_files.cpp).
    void SaveGame();  // "Сохранить игру"
    void LoadGame();  // "Загрузить игру"
    // «Продолжить другую игру…»: a game left open by another window, for the one on the table.
    void ResumeOtherGame();
    void SaveSettings();      // "Сохранить": the settings
    void ShowAbout();         // "Информация"
    void ChoosePlayers();     // "Игроки"
    void ChooseParameters();  // "Параметры"
    // The parameters dialog was closed: its pause and back design take effect on the table.
    void ApplyParameters();
    void ReadSettings() { settings_->ReadSettings(); }
    bool WriteSettings();
    void KeepSettings();
    void RestoreAndGoOn();
    // A saved game named on the command line, opened once the table is ready as "Загрузить игру"
    // would open it.
    // The file name as the command line gave it: bytes, in whatever encoding the file system has.
    void OpenAtStart(const std::string& path);
    void ShowStatistics();  // "Статистика"

    // Play across machines (TableNetwork): the window's own table opened to guests, or a seat
    // of «Игрок по сети» at another computer's table, shown from its seat, drawn as the window's
    // own games are, the seat at the bottom; its moves go to the host, which checks them. While it
    // sits there only the view's own options are open, and nothing of that game is saved or
    // counted here.
    void OpenNetworkTable() {
        if (Network()) network_->OpenNetworkTable();
    }
    // Every guest is told the table closed; the network seats are the computer's again.
    void CloseNetworkTable() { local_->CloseNetworkTable(); }
    bool Hosting() const { return local_->Hosting(); }
    net::NetHost* NetworkHost() const { return local_->NetworkHost(); }
    net::NetTable* NetworkTable() const { return local_->NetworkTable(); }
    // Whether `seat` is played from another computer at the table this window hosts.
    bool RemoteSeat(int seat) const { return local_->RemoteSeat(seat); }
    // The port to open the table on (nullopt: cancelled; 0: any free port), or the address with
    // it ("" for every interface), and the words to give the friends who join; a test may answer
    // and listen in place of the dialogs.
    using HostPlace = lumo::HostPlace;
    std::function<std::optional<int>()> askHostPort;
    std::function<std::optional<HostPlace>()> askHostPlace;
    std::function<void(const QString& text)> tellHostInvitation;
    bool listenOnLoopbackOnly = false;  // the tests keep to 127.0.0.1
    void JoinNetworkTable() {
        if (Network()) network_->JoinNetworkTable();
    }
    // «Покинуть стол»: the host's computer takes the seat.
    void LeaveNetworkTable() {
        if (network_) network_->LeaveNetworkTable();
    }
    // Whether the window sits at a table hosted elsewhere.
    bool SeatedAsGuest() const { return network_ && network_->SeatedAsGuest(); }
    net::NetGuest* NetworkGuest() const { return network_ ? network_->NetworkGuest() : nullptr; }
    // The host's number of a seat of this window at the joined table (0 when not joined).
    int HostSeatOf(int seat) const { return network_ ? network_->HostSeatOf(seat) : 0; }
    // Whether the table waits for the guest's own move: its turn, everything the host sent shown,
    // no move of it on its way.
    bool GuestToMove() const { return network_ && network_->GuestToMove(); }
    // How often a view of the host found the table other than its events had left it, and drew
    // it anew (on joining, on coming back, after a host out of step).
    int GuestRedraws() const { return network_ ? network_->GuestRedraws() : 0; }
    // The table to join and the name to sit down under (nullopt: cancelled); a test may answer in
    // place of the dialog.
    std::function<std::optional<JoinRequest>()> askJoinTable;
    net::LinkTimes guestLinkTimes;  // how long the host may keep silent (the tests shorten it)
    // The installed decks «Колода» offers, found when the parameters dialog first opens.
    DeckShelf* Decks() { return settings_->Decks(); }
    // The deck the faces are drawn from ("" for «Атласные»); a deck that has gone or does not
    // read gives way to «Атласные», and the player is told.
    const QString& ChosenDeck() const { return files_.Extra().deck; }
    void UseDeck(const QString& path) { settings_->UseDeck(path); }
    void DeckGone(const QString& path) { settings_->DeckGone(path); }

    // The options as the parameters dialog has them checked.
    Options CurrentOptions() const { return settings_->CurrentOptions(); }
    // The computers' moves stop at the next move boundary while a close waits or a menu is open.
    bool StopRequested() const override { return closeRequested_ || menu_->Open(); }
    bool PeekMode() const { return input_->PeekMode(); }
    // The name the table shows for a seat: the computer name, or the whole typed name.
    std::string SeatName(int seat) override;
    void ShowGameOver() { scene_->ShowGameOver(); }
    using MenuSet = lumo::MenuSet;
    using ScoreColour = lumo::ScoreColour;
    void ApplyMenuSet(MenuSet set) { table_->ApplyMenuSet(set); }

  protected:
    // A pause of the event player begins, `milliseconds` long.
    virtual void PauseBegins(int milliseconds, int glideMs);
    // An event was drawn on the table.
    virtual void EventDrawn(const Event&) {}
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;  // the peek's key
    void closeEvent(QCloseEvent* event) override;

  private:
    // TableFrame: what the table on the window asks of it.
    bool Closing() const override { return closeRequested_; }
    // A menu, a dialog or a popup holds the computers before their next move.
    bool Held() const override;
    // A command of the menu or its key. The move under way is finished at once, without its
    // pauses; then the command runs, and the computers go on afterwards.
    void RunCommand(const std::function<void()>& command) override;
    // The table takes the next step once the scene has drained: the computer's move, the
    // automatic pass or deal, or a rest until a person moves. Posted, so that it runs once the
    // menu or dialog that held the computers is gone.
    void GoOnWhenFree() override;
    void GoOn() override;
    // The move under way is finished at once; a decision under way is not wanted any more.
    void FinishMoves() override;
    void SetCommandEnabled(const char* name, bool enabled) override {
        menu_->SetCommandEnabled(name, enabled);
    }
    // A yes-or-no question over the table.
    bool Confirm(const QString& question) override;
    // Back to a table of the window's own, telling the player `notice` (when not empty).
    void EndGuestSession(const QString& notice) override {
        if (network_) network_->EndGuestSession(notice);
    }
    QWidget* Window() override { return this; }

    // Nothing moves: the marks of the turn that waits, the notices of the start, the table's
    // own rest.
    void Rest();
    TableScene::Hooks SceneHooks();
    // While the peek is on, a face-down card of a hand or the stock's next card shows its face.
    void Peek(int image);
    void SuitChosen();
    void GameOverClosed();
    bool PersonToMove() const;

    // The network library's part, opened now if need be; nullptr, and the player told, when it
    // cannot be.
    NetworkPart* Network();
    TableDialogs Dialogs() const;
    QPixmap PictureOf(const QString& name);
    void CreateDialogs();
    SuitOrderDialog* MakeSuitDialog();
    GameOverDialog* MakeGameOverBox();
    // The dialogs that open over the table follow its layout from when they are made.
    void PlaceTableDialogs(SuitOrderDialog* suit, GameOverDialog* box);
    // A deck that has gone is told once the table stands.
    void DeckMissing(const std::string& notice);
    // Told in the status line once the table stands at rest.
    void TellWhenStanding(const std::string& notice);
    void PlaceOverTable(QWidget* dialog) const;
    // The window's own players and looks, whatever table it shows: what its settings keep.
    GameState OwnSettings() const;

    GameState state_;
    TableScene* scene_ = nullptr;
    QPointer<HelpWindow> help_;
    OnDemand<SuitOrderDialog> suitDialog_{[this] { return MakeSuitDialog(); }};
    // The players and parameters dialogs hold the setup the table plays by from the start.
    PlayersDialog* playersBox_ = nullptr;
    ParametersDialog* parametersBox_ = nullptr;
    OnDemand<GameOverDialog> gameOverBox_{[this] { return MakeGameOverBox(); }};

    bool activated_ = false;
    bool closeRequested_ = false;   // the window closes once the move under way is shown
    bool startNoticesDue_ = false;  // what start-up found is told once the table stands
    TableMenu* menu_ = nullptr;
    TableInput* input_ = nullptr;

    TableFiles files_{this};
    std::string startGame_;
    TableSettings* settings_ = nullptr;
    std::unique_ptr<SavedGames> savedGames_;
    std::string deckNotice_;  // told once the table stands at rest

    // The window's own game, and the table on the window: that game, or the seat at a table
    // hosted elsewhere while the window sits there (TableNetwork, in the network library, opened
    // when first needed).
    std::unique_ptr<LocalTable> local_;
    std::unique_ptr<NetworkPart> network_;
    SeatedTable* table_ = nullptr;
};

}  // namespace lumo
