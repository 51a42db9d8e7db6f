#include "ui/table_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/table_loop.h"
#include "model/names.h"
#include "model/scoring.h"
#include "model/timings.h"
#include "net/net_host.h"
#include "resources/picture_names.h"
#include "ui/card_motion.h"
#include "ui/card_picture.h"
#include "ui/dialogs/game_over_dialog.h"
#include "ui/dialogs/on_screen.h"
#include "ui/dialogs/parameters_dialog.h"
#include "ui/dialogs/players_dialog.h"
#include "ui/dialogs/suit_order_dialog.h"
#include "ui/felt_pictures.h"
#include "ui/felt_surface.h"
#include "ui/guest_session.h"
#include "ui/help_window.h"
#include "ui/score_grid.h"
#include "ui/score_panel.h"
#include "ui/table_layout.h"
#include "ui/table_status.h"

namespace lumo {

namespace {

using Layout = TableLayout;

// The window's client area: it lays the table out whenever its size changes.
class TableArea : public QWidget {
  public:
    TableArea(QWidget* parent, std::function<void(QSize)> layOut)
        : QWidget(parent), layOut_(std::move(layOut)) {}

  protected:
    void resizeEvent(QResizeEvent*) override { layOut_(size()); }

  private:
    std::function<void(QSize)> layOut_;
};

}  // namespace

TableWindow::TableWindow(std::unique_ptr<RandomSource> random, QWidget* parent)
    : QMainWindow(parent),
      random_(random ? std::move(random) : std::make_unique<GeneratorSource>()),
      engine_(state_, *this, *random_) {
    setObjectName(QStringLiteral("TableWindow"));
    setWindowTitle(QStringLiteral("ЛУМО"));
    setFont(Layout::TableFont(Layout::kButtonFont));
    pictures_ = new FeltPictures(this);
    player_ = new EventPlayer(
        {[this](int ms, int glideMs) { PauseBegins(ms, glideMs); }, [this] { PauseEnds(); }}, this);
    connect(player_, &EventPlayer::Drained, this, &TableWindow::GoOn);
    MarkHelpContext(this, kHelpTable);
    BuildTable();
    BuildMenu();
    CreateDialogs();
    RedrawPictures();
    SetUpComforts();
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
    qApp->installEventFilter(this);
}

TableWindow::~TableWindow() {
    qApp->removeEventFilter(this);
    // The guest's connection ends before the window it reports to.
    if (guest_) {
        disconnect(guest_->guest, nullptr, this, nullptr);
        delete guest_->guest;
    }
    if (adviceWorker_) adviceWorker_->wait();  // its answer is not wanted any more
    ++generation_;                             // nor a computer's move still being thought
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

void TableWindow::BuildTable() {
    auto* central = new TableArea(this, [this](QSize client) { LayOutTable(client); });
    central->setMinimumSize(std::lround(Layout::kDesignClient.width() * Layout::kSmallestScale),
                            std::lround(Layout::kDesignClient.height() * Layout::kSmallestScale));

    felt_ = new FeltSurface(layout_, central);
    felt_->setObjectName(QStringLiteral("Felt"));
    felt_->setCursor(Qt::PointingHandCursor);

    scorePanel_ = new ScorePanel(central);
    scoreTable_ = scorePanel_->Grid();
    setCentralWidget(central);
    layout_.SetScoreWidth([this](double scale) { return scorePanel_->WidthAt(scale); });
    connect(scorePanel_, &ScorePanel::FoldClicked, this,
            [this] { FoldScores(!scorePanel_->Folded()); });
    // The panel is as wide as the names in it: a new game or another set of players lays the
    // table out again.
    connect(scoreTable_, &ScoreGrid::ColumnsChanged, this, &TableWindow::LayOutAgain);
    scorePanel_->SetStandings([this](int column) {
        ScorePanel::Standing standing;
        const int seat = SeatInPlay(state_.PlayerCount, column);
        standing.name = QString::fromStdString(SeatName(seat));
        for (const ScoreRow& row : state_.ScoreHistory) {
            const int32_t entry = row[static_cast<size_t>(column)];
            if (const int letter = LetterOfEntry(entry); letter != 0) {
                standing.letters = letter;
                standing.score = 0;
            } else {
                standing.score = entry;
            }
        }
        return standing;
    });

    scoreTable_->SetSources({
        [this](int column) {
            return QString::fromStdString(SeatName(SeatInPlay(state_.PlayerCount, column)));
        },
        [this](int column, int row) {
            return row < static_cast<int>(state_.ScoreHistory.size())
                       ? state_.ScoreHistory[row][column]
                       : 0;
        },
        [this](const QString& name) {
            return pictures_->Get(name, layout_.SizeOf(Layout::kLetterSize));
        },
    });

    auto place = [this](QWidget* widget, QRect design) { layout_.Place(widget, design); };
    // Back to front: the labels, the centre pictures, the hands. The felt draws the rest.

    for (int seat = 1; seat <= kSeats; ++seat) {
        auto* label = new QLabel(felt_);
        label->setObjectName(QStringLiteral("NameLabel%1").arg(seat));
        label->setFont(Layout::TableFont(layout_.NameFontSize()));
        label->setStyleSheet(QStringLiteral("color: rgb(0, 255, 255);"));
        label->move(layout_.NameAt(seat));
        labels_[seat] = label;
        auto* point = new QLabel(felt_);
        point->setObjectName(QStringLiteral("PointsLabel%1").arg(seat));
        point->setFont(Layout::TableFont(layout_.PointsFontSize()));
        point->setStyleSheet(QStringLiteral("color: yellow;"));
        point->setAlignment(Qt::AlignCenter);
        point->move(layout_.PointsAt(seat));
        points_[seat] = point;
        auto* marker = new CardPicture(MoveImage(seat), Layout::kMarkerSize, felt_);
        marker->setObjectName(QStringLiteral("TurnMarker%1").arg(seat));
        place(marker, Layout::DesignRect(MoveImage(seat)));
        pictures_->Add(marker);
    }

    for (int image : {kStockImage, kPileImage, kSuitImage}) {
        auto* picture = new CardPicture(image, Layout::DesignRect(image).size(), felt_);
        place(picture, Layout::DesignRect(image));
        pictures_->Add(picture);
    }
    CardPicture* stock = pictures_->At(kStockImage);
    connect(stock, &CardPicture::Clicked, this, [this] { StockClicked(); });
    connect(stock, &CardPicture::MouseDown, this, &TableWindow::PictureMouseDown);

    // Created fourth row first, so that in every column the first row lies in front.
    for (int row = 3; row >= 0; --row) {
        for (int seat = 1; seat <= kSeats; ++seat) {
            for (int column = 0; column < 4; ++column) {
                const int slot = 4 * row + column;
                const int number = HandImage(seat, slot);
                auto* picture = new CardPicture(number, Layout::kCardSize, felt_);
                place(picture, Layout::DesignRect(number));
                picture->setCursor(Qt::PointingHandCursor);
                connect(picture, &CardPicture::Clicked, this, &TableWindow::HandCardClicked);
                connect(picture, &CardPicture::MouseDown, this, &TableWindow::PictureMouseDown);
                pictures_->Add(picture);
            }
        }
    }

    passButton_ = new QPushButton(QStringLiteral("Пас"), felt_);
    passButton_->setObjectName(QStringLiteral("PassButton"));
    place(passButton_, {162, 227, 55, 80});
    connect(passButton_, &QPushButton::clicked, this, &TableWindow::PassClicked);
    dealButton_ = new QPushButton(QStringLiteral("Раздать"), felt_);
    dealButton_->setObjectName(QStringLiteral("DealButton"));
    place(dealButton_, {383, 227, 55, 80});
    connect(dealButton_, &QPushButton::clicked, this, &TableWindow::DealClicked);
    for (QPushButton* button : {passButton_, dealButton_}) {
        button->setAutoDefault(true);  // Return and Enter press it when it has the focus
        button->setCursor(Qt::ArrowCursor);
        button->setStyleSheet(QStringLiteral("padding: 0px;"));
    }
}

// The felt takes what the score table leaves; the table stands in its middle.
void TableWindow::LayOutTable(QSize client) {
    const double scaleBefore = layout_.Scale();
    // The lifted card is laid back in its place, and lifted again at the new scale.
    for (int image = 1; image <= kLastHandImage; ++image)
        pictures_->At(image)->SetLift(0);
    pictures_->At(kStockImage)->SetLift(0);
    const bool moved = layout_.Fit(client);
    ShowFocus();
    felt_->setGeometry(layout_.Felt());
    scorePanel_->setGeometry(layout_.ScorePanel());
    if (!moved) return;
    for (QPushButton* button : {passButton_, dealButton_})
        button->setFont(Layout::TableFont(layout_.ButtonFontSize()));
    for (int seat = 1; seat <= kSeats; ++seat) {
        labels_[seat]->move(layout_.NameAt(seat));
        FitNameLabel(seat);
        QLabel* point = points_[seat];
        point->setFont(Layout::TableFont(layout_.PointsFontSize()));
        point->move(layout_.PointsAt(seat));
        point->adjustSize();
    }
    scorePanel_->SetScale(layout_.Scale());
    if (layout_.Scale() != scaleBefore) RedrawPictures();
    PlacePassAdvice();
    if (suitDialog_ != nullptr) suitDialog_->SetPlacement(layout_.SuitDialogAt(), layout_.Scale());
    if (gameOverBox_ != nullptr) gameOverBox_->SetPlacement(layout_.GameOverAt(), layout_.Scale());
}

// A window not yet shown has no size of its own; it is laid out when it takes one.
void TableWindow::LayOutAgain() {
    if (!isVisible()) return;
    LayOutTable(centralWidget()->size());
}

void TableWindow::FoldScores(bool folded) {
    scorePanel_->SetFolded(folded);
    Command("FoldScores")->setChecked(folded);
    LayOutAgain();
    felt_->update();
    if (files_.Extra().scoresFolded == folded) return;
    files_.Extra().scoresFolded = folded;
    files_.WriteExtra();
}

void TableWindow::RedrawPictures() {
    pictures_->Redraw(layout_, state_.BackDesign);
}

void TableWindow::FinishPictures() {
    pictures_->Finish();
}

void TableWindow::BuildMenu() {
    struct Item {
        const char* name;
        const char* text;
        QKeySequence key;
        std::function<void()> run;
    };
    auto addMenu = [this](const QString& title, std::initializer_list<Item> items) {
        QMenu* menu = menuBar()->addMenu(title);
        // An open menu holds the computers at their next move boundary.
        connect(menu, &QMenu::aboutToShow, this, [this] { ++menusOpen_; });
        connect(menu, &QMenu::aboutToHide, this, [this] {
            menusOpen_ = std::max(0, menusOpen_ - 1);
            GoOnWhenFree();
        });
        for (const Item& item : items) {
            if (item.name == nullptr) {
                menu->addSeparator();
                continue;
            }
            QAction* action = menu->addAction(QString::fromUtf8(item.text));
            action->setObjectName(QString::fromLatin1(item.name));
            action->setShortcut(item.key);
            action->setShortcutContext(Qt::WindowShortcut);
            if (item.run) connect(action, &QAction::triggered, this, item.run);
        }
    };
    // The commands that open a dialog or change the game wait for a move boundary; a close
    // waits by itself, and the help opens beside the table at once.
    auto held = [this](void (TableWindow::*command)()) {
        return [this, command] { RunCommand([this, command] { (this->*command)(); }); };
    };
    addMenu(
        QStringLiteral("Игра"),
        {{"NewGame", "Начать новую игру", Qt::Key_F2, held(&TableWindow::NewGame)},
         {"EndGame", "Закончить игру", Qt::Key_F3, held(&TableWindow::EndGame)},
         {nullptr, nullptr, {}, {}},
         {"Advise", "Совет", Qt::Key_F4, held(&TableWindow::Advise)},
         {nullptr, nullptr, {}, {}},
         {"SaveGame", "Сохранить игру", {}, held(&TableWindow::SaveGame)},
         {"LoadGame", "Загрузить игру", {}, held(&TableWindow::LoadGame)},
         {nullptr, nullptr, {}, {}},
         {"ShowStatistics", "Статистика", {}, held(&TableWindow::ShowStatistics)},
         {nullptr, nullptr, {}, {}},
         {"OpenNetworkTable", "Открыть стол по сети…", {}, held(&TableWindow::OpenNetworkTable)},
         {"JoinNetworkTable", "Подключиться к столу…", {}, held(&TableWindow::JoinNetworkTable)},
         {"LeaveNetworkTable", "Покинуть стол", {}, held(&TableWindow::LeaveNetworkTable)},
         {nullptr, nullptr, {}, {}},
         {"Quit", "Выход", Qt::Key_F10, [this] { Quit(); }}});
    addMenu(QStringLiteral("Настройки"),
            {{"ChoosePlayers", "Игроки", Qt::Key_F6, held(&TableWindow::ChoosePlayers)},
             {"ChooseParameters", "Параметры", Qt::Key_F7, held(&TableWindow::ChooseParameters)},
             {"FoldScores", "Свернуть таблицу очков", Qt::Key_F8, {}},
             {nullptr, nullptr, {}, {}},
             {"SaveSettings", "Сохранить", Qt::Key_F9, held(&TableWindow::SaveSettings)}});
    addMenu(QStringLiteral("Помощь"),
            {{"ShowRules", "Правила игры", {}, [this] { ShowRules(); }},
             {"ShowAbout", "Информация", {}, held(&TableWindow::ShowAbout)}});
    QAction* fold = Command("FoldScores");
    fold->setCheckable(true);
    connect(fold, &QAction::triggered, this, [this](bool folded) { FoldScores(folded); });
    // The desktop's keys besides the game's own.
    Command("NewGame")->setShortcuts(
        {QKeySequence(Qt::Key_F2), QKeySequence(Qt::CTRL | Qt::Key_N)});
    Command("Quit")->setShortcuts({QKeySequence(Qt::Key_F10), QKeySequence(Qt::CTRL | Qt::Key_Q)});
}

QAction* TableWindow::Command(const char* name) const {
    return findChild<QAction*>(QString::fromLatin1(name));
}

void TableWindow::SetCommandEnabled(const char* name, bool enabled) {
    QAction* action = Command(name);
    if (action == nullptr) return;
    action->setEnabled(enabled);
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
            if (pictures_->RatioChanged()) RedrawPictures();
        });
    }
    return QMainWindow::event(e);
}

void TableWindow::PrepareFirstGame() {
    if (activated_) return;
    activated_ = true;
    state_.phase = Phase::NoGame;
    ApplyMenuSet(MenuSet::NoGame);
    SetPassButton(false, false);
    ScoreTableSetColour(ScoreColour::Menu);
    state_.BackDesign = 1;
    state_.MovePause = parametersBox_->Delay();
    playersBox_->CopyInto(state_);
    ReadSettings();
    engine_.ResetTable();
    FinishMoves();  // the empty table stands before anything is told over it
    // A game named on the command line; else the game left open at the last closing.
    if (!startGame_.empty()) {
        const std::string path = std::exchange(startGame_, std::string());
        if (ReadGameFrom(path)) RestoreAndGoOn();
    } else if (parametersBox_->ResumeGame()) {
        Options options = CurrentOptions();
        if (files_.ResumeGame(state_, options)) {
            PushIntoDialogs(options);
            RestoreAndGoOn();
        }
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
    // Closing is never held up by the automatic save, nor told about its failure. The game
    // saved is the one to resume at the next start. The guests are told first; a game of a
    // table hosted elsewhere is not this window's to save.
    CloseNetworkTable();
    if (Joined()) EndGuestSession({});
    files_.Extra().openGameSaved =
        state_.GameRunning() && CurrentOptions().autoSave && WriteGame(true);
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
    ++generation_;  // a decision under way is thought again if the game goes on
    thinking_ = false;
    thoughtMs_ = 0;
    player_->Finish();
    if (moving_) {
        moving_ = false;
        MovesEnd();
    }
}

// Posted, so that it runs once the menu or dialog that held the computers is gone from the
// event loop's stack.
void TableWindow::GoOnWhenFree() {
    QMetaObject::invokeMethod(this, &TableWindow::GoOn, Qt::QueuedConnection);
}

bool TableWindow::TableMoving() const {
    return moving_ || thinking_ || player_->Playing();
}

bool TableWindow::Held() const {
    return closeRequested_ || StopRequested() || QApplication::activeModalWidget() != nullptr ||
           QApplication::activePopupWidget() != nullptr;
}

void TableWindow::GoOn() {
    if (player_->Playing() || thinking_) return;
    // At a table hosted elsewhere nobody moves here: what the host sent is played out.
    if (Joined()) {
        if (!PlayGuestNext()) Rest();
        return;
    }
    const NextUp next = engine_.Next();
    switch (next.kind) {
        case NextUp::Kind::Computer:
            if (Held() && (engine_.TurnBegins() || StopRequested())) break;
            StartDecision();
            return;
        case NextUp::Kind::AutoPass:
            Pause(PauseBeforeAutomaticMove(state_.MovePause));
            // Unless the seat passed meanwhile itself (a guest's «Пас» on its way).
            Then([this, next] {
                if (engine_.Next() == next) engine_.Play(Move::Pass());
            });
            return;
        case NextUp::Kind::AutoDeal:
            if (Held()) break;
            Pause(PauseBeforeAutomaticMove(state_.MovePause));
            // A stop asked for during the pause keeps the deal for later.
            Then([this, next] {
                if (!Held() && engine_.Next() == next) engine_.Play(Move::Deal());
            });
            return;
        default:
            break;
    }
    Rest();
}

// The last move of a chain has no pause after it (a person moves next, or the round is over);
// its card still glides, in a pause as long as the glide alone.
void TableWindow::Rest() {
    if (moving_ && motion_->Planned() && !player_->Hurrying() && !closeRequested_) {
        const int glide = GlideMs(state_.MovePause);
        if (glide > 0) {
            Pause(glide, glide);
            return;
        }
    }
    if (moving_) {
        moving_ = false;
        MovesEnd();
    }
    ShareTable();
    if (startNoticesDue_) {
        startNoticesDue_ = false;
        files_.TellStartNotice();
    }
    if (activated_ && !deckNotice_.empty()) Tell(std::exchange(deckNotice_, std::string()));
    // A person who laid a jack orders its suit; a network seat's came with its move.
    const NextUp next = engine_.Next();
    if (!Joined() && next.kind == NextUp::Kind::Person && state_.phase == Phase::OrderSuit &&
        !RemoteSeat(next.seat) && !suitDialog_->isVisible() && !closeRequested_)
        OfferSuit();
}

// A computer that thought before its move has spent that much of the pause that follows: every
// level moves at the same pace. Its search runs on a worker, and the move comes back to this
// thread as a queued call.
void TableWindow::StartDecision() {
    const uint64_t generation = ++generation_;
    const ComputerDecision decision = engine_.Decide();
    if (!decision.Searches()) {
        Decided(generation, decision.Run(), 0);
        return;
    }
    thinking_ = true;
    BeginMoving();
    QPointer<TableWindow> window(this);
    QThread* worker = QThread::create([window, decision, generation] {
        QElapsedTimer thinking;
        thinking.start();
        const Move move = decision.Run();
        const int ms = static_cast<int>(std::min<qint64>(thinking.elapsed(), 60'000));
        QMetaObject::invokeMethod(
            qApp,
            [window, generation, move, ms] {
                if (window) window->Decided(generation, move, ms);
            },
            Qt::QueuedConnection);
    });
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
}

void TableWindow::Decided(uint64_t generation, const Move& move, int thoughtMs) {
    if (generation != generation_) return;  // the table changed meanwhile
    thinking_ = false;
    thoughtMs_ = thoughtMs;
    const int seat = state_.CurrentPlayer;
    const MovePauses pauses =
        PausesBeforeComputerMove(move, state_.HandClosed(seat), state_.MovePause);
    if (pauses.first) Pause(*pauses.first);
    if (pauses.second) Pause(*pauses.second);
    Then([this, move] { PlayComputerMove(move); });
}

void TableWindow::PlayComputerMove(const Move& move) {
    if (engine_.Next().kind != NextUp::Kind::Computer) return;  // the seat changed hands
    engine_.Play(move);
}

bool TableWindow::PersonToMove() const {
    if (Joined()) return GuestToMove();
    return state_.RoundRunning() && state_.IsPerson(state_.CurrentPlayer) &&
           !RemoteSeat(state_.CurrentPlayer);
}

// ---------------------------------------------------------------------------------------------
// Input

// A game saved while the computer seats were moving (the window was closed in the middle of
// their moves) goes on with them at once: a click would otherwise act for a computer seat.
void TableWindow::RestoreAndGoOn() {
    engine_.RestoreTable();
    GoOn();
}

bool TableWindow::TableMovesOn() const {
    switch (engine_.Next().kind) {
        case NextUp::Kind::Computer:
        case NextUp::Kind::AutoPass:
        case NextUp::Kind::AutoDeal:
            return true;
        default:
            return false;
    }
}

// A click on a card of the seat to move lays it; a card that may not be laid, or one of another
// seat, shows the blank card for a moment.
void TableWindow::HandCardClicked(int image) {
    if (!IsHandImage(image) || !ShowsCard(image)) return;
    if (Joined()) {
        GuestCardClicked(image);
        return;
    }
    if (TableMoving()) return;  // aimed at a table that is changing
    const int seat = SeatOfImage(image);
    const int card = state_.Hands[seat][SlotOfImage(image)];
    if (seat == state_.CurrentPlayer && PersonToMove() && engine_.Play(Move::Lay(card))) return;
    if (seat == state_.CurrentPlayer && PersonToMove())
        Tell(WhyRefused(state_, card));
    else if (state_.RoundRunning())
        Tell("Сейчас ходит " + SeatName(state_.CurrentPlayer));
    FlashRefused(image);
}

void TableWindow::FlashRefused(int image) {
    const int seat = SeatOfImage(image);
    const int slot = SlotOfImage(image);
    const int card = state_.Hands[seat][slot];
    ShowPicture(image, kPictureEmpty);
    Pause(kFlashMs);
    Then([this, image, seat, slot, card] {
        // Unless the table was drawn anew meanwhile.
        if (pictures_->At(image)->PictureName() ==
            QString::fromStdString(PictureResourceName(kPictureEmpty, state_.BackDesign)))
            ShowHandCard(seat, slot, card);
    });
}

void TableWindow::PictureMouseDown(int image, Qt::MouseButton button) {
    if (button != Qt::RightButton || TableMoving()) return;
    Peek(image);
}

// While the peek is on, a face-down card of a hand or the stock's next card shows its face.
void TableWindow::Peek(int image) {
    // At a table with guests nobody sees a card another screen cannot.
    if (!peekMode_ || Joined() || Hosting()) return;
    int card = 0;
    if (image == kStockImage) {
        card = state_.NextStockCard();
    } else if (IsHandImage(image) && ShowsCard(image)) {
        const int seat = SeatOfImage(image);
        if (state_.HandClosed(seat) && !handsOpen_) card = state_.Hands[seat][SlotOfImage(image)];
    }
    if (card == 0) return;
    ShowPicture(image, card);
    Pause(kPeekMs);
    Then([this, image] {
        if (image == kStockImage)
            SetStockLook(stockLook_);
        else
            ShowPicture(image, kPictureBack);
    });
}

// A computer seat's moves are its own, also while a menu holds them.
void TableWindow::StockClicked() {
    if (!PersonToMove()) return;
    if (Joined()) {
        if (LegalMoves(state_, kGuestSeat).draw) SendGuestMove(Move::Draw());
        return;
    }
    if (TableMoving()) return;
    engine_.Play(Move::Draw());
}

void TableWindow::PassClicked() {
    if (!PersonToMove()) return;
    if (Joined()) {
        if (LegalMoves(state_, kGuestSeat).pass) SendGuestMove(Move::Pass());
        return;
    }
    if (TableMoving()) return;
    engine_.Play(Move::Pass());
}

// At a table hosted elsewhere the host deals.
void TableWindow::DealClicked() {
    if (Joined() || TableMoving()) return;
    engine_.Play(Move::Deal());
}

void TableWindow::NewGame() {
    if (Joined()) return;
    FinishMoves();
    engine_.Play(Move::Deal());
}

void TableWindow::EndGame() {
    if (Joined()) return;
    if (Confirm(QStringLiteral("Закончить игру?"))) {
        CloseNetworkTable();
        engine_.AbandonGame();
    }
    RefreshHints();
    RepaintTable();
}

void TableWindow::Quit() {
    close();
}

void TableWindow::ShowRules() {
    OpenHelp(0);
}

void TableWindow::OpenHelp(int context) {
    const QString page = context == 0 ? HelpContentsPage() : HelpPageOf(context);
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

bool TableWindow::HandleTableKey(QKeyEvent* e) {
    if (e->key() == Qt::Key_F5 && e->modifiers() == Qt::ControlModifier &&
        QGuiApplication::mouseButtons() == Qt::NoButton) {
        // Nothing to peek at on a table hosted elsewhere: its hidden cards never come here.
        peekMode_ = !peekMode_ && !Joined();
        return true;
    }
    return false;
}

void TableWindow::keyPressEvent(QKeyEvent* e) {
    if (HandleTableKey(e)) return;
    QMainWindow::keyPressEvent(e);
}

namespace {

// What the user does with the mouse, the keys, a pen or a finger.
bool IsUserInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::InputMethod:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::TabletMove:
        case QEvent::NativeGesture:
        case QEvent::Gesture:
            return true;
        default:
            return false;
    }
}

}  // namespace

bool TableWindow::eventFilter(QObject* watched, QEvent* e) {
    if (TableMoving() && IsUserInput(e->type()) && !LiveDuringPause(watched, e)) {
        // Dropped, not kept for later: it was aimed at a table that has changed since.
        return true;
    }
    if (e->type() == QEvent::MouseButtonPress && PlaysByKeyboard(watched)) {
        focusShown_ = false;  // the mouse took over; the focus shows again at the next key
        ShowFocus();
    }
    if (e->type() == QEvent::KeyPress && PlaysByKeyboard(watched) &&
        HandlePlayKey(static_cast<QKeyEvent*>(e)))
        return true;
    if (e->type() != QEvent::KeyPress) return QMainWindow::eventFilter(watched, e);
    auto* key = static_cast<QKeyEvent*>(e);
    if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier && watched->isWidgetType()) {
        // Keys go to the focused control, so the receiver is where the help is asked for.
        const auto* from = static_cast<QWidget*>(watched);
        if (from->window() == help_) return false;
        if (const int context = HelpContextFor(from); context > 0) OpenHelp(context);
        return true;
    }
    return QMainWindow::eventFilter(watched, e);
}

bool TableWindow::LiveDuringPause(QObject* watched, QEvent* e) const {
    // A menu's key reaches its command, which waits for the move boundary if need be.
    if (e->type() == QEvent::Shortcut)
        return qobject_cast<QAction*>(watched) != nullptr && watched->parent() != nullptr &&
               watched->parent()->parent() == menuBar();
    // The peek's key only changes what a right click will show.
    if (e->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(e);
        if (key->key() == Qt::Key_F5 && key->modifiers() == Qt::ControlModifier) return true;
    }
    // The window system's own windows pass the input on to a widget, which is judged then.
    if (!watched->isWidgetType()) return true;
    const auto* widget = static_cast<const QWidget*>(watched);
    if (widget->window() != this) return true;  // a menu's popup, the help, a dialog
    return widget == menuBar() || menuBar()->isAncestorOf(widget);
}

void TableWindow::BringFront(int image, int seat) {
    pictures_->BringFront(image, seat);
}

void TableWindow::SendBack(int image, int seat) {
    pictures_->SendBack(image, seat);
}

void TableWindow::StackHand(int seat) {
    pictures_->StackHand(seat);
    felt_->repaint();
}

namespace {

// A name in lines no wider than `room`: broken at its spaces, and a word wider than a line
// broken where the line is full.
QStringList NameLines(const QString& name, const QFontMetrics& metrics, int room) {
    QStringList lines;
    QString line;
    const auto fits = [&](const QString& text) { return metrics.horizontalAdvance(text) <= room; };
    for (const QString& word : name.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString joined = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (fits(joined)) {
            line = joined;
            continue;
        }
        if (!line.isEmpty()) lines << line;
        line.clear();
        for (const QChar c : word) {
            if (!line.isEmpty() && !fits(line + c)) {
                lines << line;
                line.clear();
            }
            line += c;
        }
    }
    if (!line.isEmpty()) lines << line;
    return lines;
}

}  // namespace

// A name stays whole and readable beside its seat, within its room: beside seats 3 and 4 it
// grows leftwards from its place up to the turn marker's column. What is too wide takes a
// smaller face, down to the menu's, and is then broken onto a second line, which grows away
// from the other name on its side (upwards for seats 2 and 3, downwards for 1 and 4). Only a
// name that two lines at the menu's face cannot hold goes smaller still.
void TableWindow::SetNameLabel(int seat, const std::string& text) {
    QLabel* label = labels_.at(seat);
    label->setAccessibleName(QString::fromStdString(text));
    label->setText(label->accessibleName());
    FitNameLabel(seat);
    label->repaint();
}

void TableWindow::FitNameLabel(int seat) {
    const bool right = seat == 3 || seat == 4;
    const bool upper = seat == 2 || seat == 3;
    const auto [place, leftmost, rightmost] = layout_.NameRoomOf(seat);
    const int room = rightmost - leftmost + 1;
    QLabel* label = labels_.at(seat);
    const QString name = label->accessibleName();
    const int smallest = layout_.SmallestNameFontSize();
    const int floor = std::clamp(QFontInfo(menuBar()->font()).pixelSize(), smallest,
                                 std::max(smallest, layout_.NameFontSize()));
    int size = layout_.NameFontSize();
    while (size > floor && QFontMetrics(Layout::TableFont(size)).horizontalAdvance(name) > room)
        --size;
    const bool whole = QFontMetrics(Layout::TableFont(size)).horizontalAdvance(name) <= room;
    QStringList lines =
        whole ? QStringList{name} : NameLines(name, QFontMetrics(Layout::TableFont(size)), room);
    while (lines.size() > 2 && size > smallest)
        lines = NameLines(name, QFontMetrics(Layout::TableFont(--size)), room);

    label->setFont(Layout::TableFont(size));
    label->setText(lines.join(QLatin1Char('\n')));
    label->adjustSize();
    const int left = right ? std::min(place, rightmost + 1 - label->width()) : place;
    const int oneLine = QFontMetrics(label->font()).height();
    const int top = layout_.NameAt(seat).y() - (upper ? label->height() - oneLine : 0);
    // Laying out the whole table paints it once, in its new layout, when it is done: a name
    // painted on its own here would show on the old table.
    label->move(std::max(left, layout_.Origin().x() + 1), top);
}

// A computer that thought before its move has spent that much of the pause that follows.
void TableWindow::Pause(int milliseconds, int glideMs) {
    const int waited = std::min(std::max(milliseconds, 0), thoughtMs_);
    thoughtMs_ = 0;
    BeginMoving();
    player_->Pause(milliseconds - waited, glideMs);
}

void TableWindow::Then(std::function<void()> step) {
    BeginMoving();
    player_->Then(std::move(step));
}

void TableWindow::BeginMoving() {
    if (moving_) return;
    moving_ = true;
    MovesBegin();
}

// The card planned to glide moves while the pause runs; the turn marker follows once it landed.
void TableWindow::PauseBegins(int milliseconds, int glideMs) {
    glide_ = std::make_unique<GlideDuringPause>(*motion_);
    if (milliseconds > 0) glide_->Start(glideMs);
}

void TableWindow::PauseEnds() {
    if (!glide_) glide_ = std::make_unique<GlideDuringPause>(*motion_);
    glide_.reset();
    ShowTurnAfterGlide();
}

void TableWindow::ShowTurnAfterGlide() {
    if (turnAfterGlide_ != 0) ShowTurn(turnAfterGlide_);
}

void TableWindow::RepaintTable() {
    felt_->repaint();
}

void TableWindow::Tell(const std::string& text) {
    if (text.empty())
        statusBar()->clearMessage();
    else
        statusBar()->showMessage(QString::fromStdString(text));
}

}  // namespace lumo
