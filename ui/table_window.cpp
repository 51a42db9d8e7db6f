#include "ui/table_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "model/legality.h"
#include "resources/png_pictures.h"
#include "ui/dialogs/game_over_dialog.h"
#include "ui/dialogs/on_screen.h"
#include "ui/dialogs/parameters_dialog.h"
#include "ui/dialogs/players_dialog.h"
#include "ui/dialogs/suit_order_dialog.h"
#include "ui/felt_pictures.h"
#include "ui/help_window.h"
#include "ui/local_table.h"
#include "ui/score_grid.h"
#include "ui/score_panel.h"
#include "ui/table_input.h"
#include "ui/table_menu.h"

namespace lumo {

using Layout = TableLayout;

TableWindow::TableWindow(std::unique_ptr<RandomSource> random, QWidget* parent)
    : QMainWindow(parent) {
    setObjectName(QStringLiteral("TableWindow"));
    setWindowTitle(QStringLiteral("ЛУМО"));
    setFont(Layout::TableFont(Layout::kButtonFont));
    MarkHelpContext(this, kHelpTable);
    scene_ = new TableScene(*this, state_, SceneHooks());
    connect(&scene_->Controls(), &TableControls::HandCardClicked, this,
            &TableWindow::HandCardClicked);
    connect(&scene_->Controls(), &TableControls::StockClicked, this, &TableWindow::StockClicked);
    connect(&scene_->Controls(), &TableControls::PictureMouseDown, this,
            &TableWindow::PictureMouseDown);
    connect(&scene_->Controls(), &TableControls::PassClicked, this, &TableWindow::PassClicked);
    connect(&scene_->Controls(), &TableControls::DealClicked, this, &TableWindow::DealClicked);
    connect(&scene_->Controls(), &TableControls::FoldClicked, this,
            [this] { FoldScores(!scene_->Controls().ScoreSide()->Folded()); });
    menu_ = new TableMenu(*this, *this);
    playersBox_ = new PlayersDialog(this);
    parametersBox_ = new ParametersDialog(
        state_, [this](const QString& name) { return PictureOf(name); }, this);
    local_ =
        std::make_unique<LocalTable>(state_, std::move(random), *this, *scene_, Dialogs(), files_);
    table_ = local_.get();
    settings_ = new TableSettings(*this, state_, files_, *playersBox_, *parametersBox_,
                                  local_->Game(), *scene_);
    connect(settings_, &TableSettings::DeckMissing, this, &TableWindow::DeckMissing);
    savedGames_ = std::make_unique<SavedGames>(
        *this, state_, files_, *settings_,
        SavedGames::Table{[this] { return table_->OwnsGame(); },
                          [this](int seat) { return RemoteSeat(seat); },
                          [this] { return CurrentOptions(); }},
        SavedGames::Questions{askSaveFileName, askLoadFileName, askAfterFailedSave, askOtherGame});
    CreateDialogs();
    scene_->Controls().RedrawPictures();
    connect(parametersBox_->HintCheckBox, &QCheckBox::toggled, this, [this] {
        if (!TableMoving()) scene_->Marks().RefreshHints();
    });
    input_ = new TableInput(*this, [this] { return table_->HoldsHiddenCards(); });
    statusBar()->setSizeGripEnabled(false);
    // The status line runs along the table's edge in the score panel's green.
    QPalette status = statusBar()->palette();
    status.setColor(QPalette::Window, ScoreGrid::PanelColour());
    status.setColor(QPalette::WindowText, ScoreGrid::HeaderTextColour());
    statusBar()->setPalette(status);
    statusBar()->setAutoFillBackground(true);
    resize(Layout::kDesignClient.width(), Layout::kDesignClient.height() +
                                              menuBar()->sizeHint().height() +
                                              statusBar()->sizeHint().height());
    qApp->installEventFilter(input_);
}

TableDialogs TableWindow::Dialogs() const {
    return {suitDialog_, playersBox_, parametersBox_, nullptr};
}

TableWindow::~TableWindow() {
    qApp->removeEventFilter(input_);
    // The guest's connection ends before the window it reports to, and so does the local table's
    // advice or decision still being thought.
    network_.reset();
    local_.reset();
}

// What the scene asks of the window and the table on it.
TableScene::Hooks TableWindow::SceneHooks() {
    TableScene::Hooks hooks;
    hooks.seatName = [this](int seat) { return SeatName(seat); };
    hooks.remoteSeat = [this](int seat) { return RemoteSeat(seat); };
    hooks.dealsHere = [this] { return table_->DealsHere(); };
    // Only the table that plays its computers here knows their levels.
    hooks.seatLevel = [this](int seat) -> std::optional<ComputerLevel> {
        if (table_ == nullptr || !table_->OwnsGame()) return std::nullopt;
        return local_->Game().Levels()[static_cast<size_t>(seat)];
    };
    hooks.hinted = [this] { return parametersBox_->HintMoves() && table_->Hinted(); };
    hooks.applyMenu = [this](MenuSet set) { ApplyMenuSet(set); };
    hooks.gameOverShown = [this] {
        gameOverBox_.Get();  // the scene offers it next
        table_->GameOverShown();
    };
    hooks.pauseBegins = [this](int ms, int glideMs) { PauseBegins(ms, glideMs); };
    hooks.eventDrawn = [this](const Event& event) { EventDrawn(event); };
    hooks.drained = [this] { GoOn(); };
    return hooks;
}

NetworkPart* TableWindow::Network() {
    if (network_) return network_.get();
    QString error;
    network_ = OpenNetworkPart(
        {*this, *this, state_, files_, Dialogs(), *local_, *scene_, *input_, table_}, error);
    if (!network_) {
        QMessageBox::warning(this, QStringLiteral("ЛУМО"),
                             QStringLiteral("Игра по сети недоступна: %1.").arg(error));
        return nullptr;
    }
    local_->UseNetwork(*network_);
    return network_.get();
}

std::function<QByteArray(int pictureId, int width)> TableWindow::CardPicturesForBrowsers() const {
    return CardPicturesAsPng();
}

Engine& TableWindow::Game() {
    return local_->Game();
}

// A stored place is taken only when the whole window lies in the free area of one screen at a
// size the table can use; a place off every screen, or larger than any, is the default instead.
static bool PlaceFitsAScreen(const QRect& place, QSize smallest) {
    if (!place.isValid() || place.width() < smallest.width() || place.height() < smallest.height())
        return false;
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen->availableGeometry().contains(place)) return true;
    return false;
}

void TableWindow::ShowAtStart() {
    // The place the window had when it was last left unmaximised.
    const QRect& kept = files_.Extra().normalGeometry;
    const bool fits = PlaceFitsAScreen(kept, minimumSizeHint());
    if (fits) {
        setGeometry(kept);
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    if (fits && !files_.Extra().maximized)
        show();
    else
        showMaximized();
    activateWindow();
}

void TableWindow::FoldScores(bool folded) {
    scene_->Controls().FoldScores(folded);
    Command("FoldScores")->setChecked(folded);
    if (files_.Extra().scoresFolded == folded) return;
    files_.Extra().scoresFolded = folded;
    files_.WriteExtra();
}

void TableWindow::FinishPictures() {
    scene_->Controls().Pictures().Finish();
}

// ---------------------------------------------------------------------------------------------
// Start-up and closing

bool TableWindow::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate && !activated_) {
        // Let the window take its maximised size first: the score table is sized from it.
        QTimer::singleShot(0, this, &TableWindow::PrepareFirstGame);
    }
    if (e->type() == QEvent::ScreenChangeInternal) {
        // Moved to a screen of another pixel ratio: every picture is drawn again for it, once
        // the window has taken the new ratio.
        QTimer::singleShot(0, this, [this] {
            if (scene_->Controls().Pictures().RatioChanged()) scene_->Controls().RedrawPictures();
        });
    }
    return QMainWindow::event(e);
}

void TableWindow::PrepareFirstGame() {
    if (activated_) return;
    activated_ = true;
    state_.phase = Phase::NoGame;
    ApplyMenuSet(MenuSet::NoGame);
    scene_->SetPassButton(false, false);
    scene_->ScoreTableSetColour(ScoreColour::Menu);
    state_.BackDesign = 1;
    state_.MovePause = parametersBox_->Delay();
    playersBox_->CopyInto(state_);
    ReadSettings();
    local_->Game().ResetTable();
    FinishMoves();  // the empty table stands before anything is told over it
    // A game named on the command line; else the game left open at the last closing.
    if (!startGame_.empty()) {
        const std::string path = std::exchange(startGame_, std::string());
        if (settings_->ReadGameFrom(path)) RestoreAndGoOn();
    } else if (savedGames_->ResumeAtStart(parametersBox_->ResumeGame())) {
        RestoreAndGoOn();
        TellWhenStanding(savedGames_->OthersWaiting());
    }
    // Told once the table stands painted behind the message (Rest).
    startNoticesDue_ = true;
    GoOnWhenFree();
}

void TableWindow::closeEvent(QCloseEvent* e) {
    // Half a move is never left behind: the move under way is shown to its end without its
    // pauses, and no other follows.
    closeRequested_ = true;
    FinishMoves();
    // The game saved is the one to resume at the next start; a game of a table hosted elsewhere
    // is not this window's to save. A player who plays on after a failed save keeps the guests.
    if (!savedGames_->KeepForNextStart()) {
        closeRequested_ = false;
        e->ignore();
        GoOnWhenFree();
        return;
    }
    CloseNetworkTable();
    EndGuestSession({});
    if (help_) help_->close();
    files_.Extra().maximized = isMaximized();
    files_.Extra().normalGeometry = normalGeometry();
    files_.WriteExtra();
    e->accept();  // a closed window moves no more
}

void TableWindow::RunCommand(const std::function<void()>& command) {
    FinishMoves();
    command();
    if (!TableMoving()) Rest();
    GoOnWhenFree();
}

void TableWindow::FinishMoves() {
    local_->DropDecision();
    scene_->Pace().Finish();
}

// Posted, so that it runs once the menu or dialog that held the computers is gone from the
// event loop's stack.
void TableWindow::GoOnWhenFree() {
    QMetaObject::invokeMethod(this, &TableWindow::GoOn, Qt::QueuedConnection);
}

bool TableWindow::TableMoving() const {
    return scene_->Pace().Moving() || table_->Thinking();
}

bool TableWindow::Held() const {
    return closeRequested_ || StopRequested() || QApplication::activeModalWidget() != nullptr ||
           QApplication::activePopupWidget() != nullptr;
}

void TableWindow::GoOn() {
    if (scene_->Pace().Playing() || table_->Thinking()) return;
    if (!table_->GoOn()) Rest();
}

void TableWindow::Rest() {
    if (!scene_->Pace().EndChain(closeRequested_ ? 0 : GlideMs(state_.MovePause))) return;
    if (startNoticesDue_) {
        startNoticesDue_ = false;
        files_.TellStartNotice();
    }
    if (activated_ && !deckNotice_.empty()) scene_->Tell(std::exchange(deckNotice_, std::string()));
    table_->Rest();
}

// The card planned to glide moves while the pause runs.
void TableWindow::PauseBegins(int milliseconds, int glideMs) {
    scene_->Pace().GlideDuring(milliseconds, glideMs);
}

bool TableWindow::PersonToMove() const {
    return table_->PersonToMove();
}

// ---------------------------------------------------------------------------------------------
// Input: what it means is the table's

void TableWindow::RestoreAndGoOn() {
    local_->RestoreAndGoOn();
}

void TableWindow::HandCardClicked(int image) {
    if (!IsHandImage(image) || !scene_->ShowsCard(image)) return;
    table_->HandCardClicked(image);
}

void TableWindow::PictureMouseDown(int image, Qt::MouseButton button) {
    if (button != Qt::RightButton || TableMoving()) return;
    Peek(image);
}

void TableWindow::Peek(int image) {
    // At a table with guests nobody sees a card another screen cannot.
    if (!PeekMode() || !table_->HoldsHiddenCards() || Hosting()) return;
    scene_->Peek(image);
}

void TableWindow::FinishAdvice() {
    local_->FinishAdvice();
}

void TableWindow::SuitChosen() {
    scene_->RepaintTable();
    table_->SuitChosen();
}

void TableWindow::OpenHelpPage(const QString& page) {
    if (page.isEmpty()) return;
    // A modal dialog blocks every other window; the help must stay usable beside it.
    QWidget* owner = QApplication::activeModalWidget();
    if (owner == nullptr) owner = this;
    if (!help_) {
        help_ = new HelpWindow(owner);
    } else if (help_->parentWidget() != owner) {
        help_->setParent(owner, Qt::Window);
    }
    help_->Open(page);
}

void TableWindow::keyPressEvent(QKeyEvent* e) {
    if (input_->HandleTableKey(e)) return;
    QMainWindow::keyPressEvent(e);
}

}  // namespace lumo
