// The shell around the table: start-up, the menus and their enable sets, whole games of the
// computer played in one chain, closing during a chain, and the help.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextDocument>
#include <QtTest>

#include "model/scoring.h"
#include "storage/saved_game.h"
#include "ui/dialogs/parameters_dialog.h"
#include "ui/help_window.h"
#include "ui/statistics_window.h"
#include "ui_fixture.h"
#include "window_system_queue.h"

using namespace lumo;
using namespace lumo::testing;

namespace {

// Whether a command is on in the enable set of the moment.
bool On(TableWindow& window, const char* name) {
    return window.Command(name)->isEnabled();
}

struct MenuState {
    bool players, abandon, saveGame, newGame, loadGame;
    bool operator==(const MenuState&) const = default;
};

MenuState Menus(TableWindow& window) {
    return {On(window, "ChoosePlayers"), On(window, "EndGame"), On(window, "SaveGame"),
            On(window, "NewGame"), On(window, "LoadGame")};
}

constexpr MenuState kNoGame{true, false, false, true, true};
// During a game a new game and other players are asked for after «Закончить игру?».
constexpr MenuState kInGame{true, true, true, true, false};

// What the user asks for while the computers play.
enum class Ask { CloseButton, F10, F3Yes, F3No };

// The folder the game keeps "auto.lsf" in, for one test: a start folder with a "lumo.ini" of its
// own (empty, so the dialogs keep their defaults) keeps the game's files.
class InTemporaryFolder {
  public:
    InTemporaryFolder() : before_(QDir::currentPath()) {
        QDir::setCurrent(dir_.path());
        QFile(QStringLiteral("lumo.ini")).open(QIODevice::WriteOnly);
    }
    ~InTemporaryFolder() { QDir::setCurrent(before_); }

  private:
    QTemporaryDir dir_;
    QString before_;
};

}  // namespace

Q_DECLARE_METATYPE(Ask)

class ShellTest : public QObject {
    Q_OBJECT
  private slots:
    void StartUpOffersANewGameOnly();
    void F2DealsAndAsksBeforeEndingTheGame();
    void KeysOfANewGameAskDuringAGame_data();
    void KeysOfANewGameAskDuringAGame();
    void GameOverLeadsIntoTheNextGame_data();
    void GameOverLeadsIntoTheNextGame();
    void ComputerGamePlaysToTheEndInOneChain();
    void CloseDuringAChainWaitsForTheMoveToEnd();
    void CloseWithoutAChainClosesAtOnce();
    void RequestFromTheWindowSystemStopsTheComputersAtTheNextMove_data();
    void RequestFromTheWindowSystemStopsTheComputersAtTheNextMove();
    void OtherInputDuringAPauseIsDropped();
    void CommandDuringComputerPlayRunsBetweenTwoMoves();
    void OpenMenuHoldsTheComputersUntilItCloses();
    void EveryNameShownIsFilledAndTellsTheSeatsApart();
    void F1OpensThePageOfTheFocusedWindow();
    void RulesOpenTheirOwnPage();
    void HelpClosesOnEscapeAndCtrlW_data();
    void HelpClosesOnEscapeAndCtrlW();
    void StatisticsColumnsSayWhichResultIsWhich();
    void HelpCoversEveryCommandKeyAndOption();
};

void ShellTest::StartUpOffersANewGameOnly() {
    TableWindow window;
    window.ShowAtStart();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTRY_VERIFY(!window.State().GameRunning());
    QTRY_COMPARE(Menus(window), kNoGame);
    QCOMPARE(window.windowTitle(), QStringLiteral("ЛУМО"));
    QVERIFY(!window.PassButton()->isVisible());
    QVERIFY(window.DealButton()->isVisible());
    QCOMPARE(window.Picture(kStockImage)->PictureName(), QStringLiteral("BROBOT"));
    QCOMPARE(window.ScoreTable()->BodyColour(), QApplication::palette().color(QPalette::Window));
    QCOMPARE(window.ScoreTable()->RowCount(), 2);
    QCOMPARE(window.State().MovePause, 300);
    for (const char* always : {"Quit", "ShowRules"})
        QVERIFY(window.Command(always)->isEnabled());
    QVERIFY(window.Command("NewGame")->isEnabled() && !window.Command("EndGame")->isEnabled());
    // A greyed-out command ignores its key.
    int asked = 0;
    window.confirmAbandon = [&] { return ++asked, true; };
    QTest::keyClick(&window, Qt::Key_F3);
    SettleAll();
    QCOMPARE(asked, 0);
}

void ShellTest::F2DealsAndAsksBeforeEndingTheGame() {
    auto window = OpenTable(3, {{}, {}, {}});
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_F2);
    SettleAll();
    QVERIFY(window->State().GameRunning());
    QCOMPARE(Menus(*window), kInGame);
    QCOMPARE(window->ScoreTable()->BodyColour(), QApplication::palette().color(QPalette::Base));
    const auto hands = window->State().Hands;
    window->confirmAbandon = [] { return false; };
    QTest::keyClick(window.get(), Qt::Key_F2);  // asked, and answered No: no second deal
    SettleAll();
    QVERIFY(window->State().Hands == hands);

    window->confirmAbandon = [] { return true; };
    QTest::keyClick(window.get(), Qt::Key_F3);
    SettleAll();
    QVERIFY(!window->State().GameRunning());
    QCOMPARE(Menus(*window), kNoGame);
}

void ShellTest::KeysOfANewGameAskDuringAGame_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("control");
    QTest::addColumn<bool>("yes");
    for (bool yes : {true, false}) {
        const char* answer = yes ? ", Yes" : ", No";
        QTest::newRow(QByteArray("F2") + answer) << int(Qt::Key_F2) << false << yes;
        QTest::newRow(QByteArray("Ctrl+N") + answer) << int(Qt::Key_N) << true << yes;
        QTest::newRow(QByteArray("F6") + answer) << int(Qt::Key_F6) << false << yes;
    }
}

// In the middle of a round and between two rounds, «Закончить игру?» comes first: Yes gives the
// game up and deals a new one (F6: opens the players dialog), No leaves the table as it was.
void ShellTest::KeysOfANewGameAskDuringAGame() {
    QFETCH(int, key);
    QFETCH(bool, control);
    QFETCH(bool, yes);
    InTemporaryFolder folder;  // the players dialog keeps what it was closed with
    auto window = OpenTable(2, {{0, 0}, {}, {1, 0}});
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    GameState& s = window->State();
    for (bool betweenRounds : {false, true}) {
        window->NewGame();
        SettleAll();
        if (betweenRounds) {
            // The round ends as a score would end it; the next waits for «Раздать».
            s.phase = Phase::RoundOver;
            s.ScoreHistory = {{10, 20, 0, 0}};
        }
        QVERIFY(s.GameRunning());
        const auto hands = s.Hands;
        const auto history = s.ScoreHistory;
        int asked = 0;
        window->confirmAbandon = [&] { return ++asked, yes; };
        int playersShown = 0;
        ModalAnswerer answerer;  // the players dialog
        answerer.beforeAnswer = [&](QWidget* modal) {
            playersShown += modal == window->PlayersBox();
        };
        QTest::keyClick(window.get(), Qt::Key(key), control ? Qt::ControlModifier : Qt::NoModifier);
        SettleAll();
        QCOMPARE(asked, 1);
        const bool players = key == Qt::Key_F6;
        QCOMPARE(playersShown, yes && players ? 1 : 0);
        if (!yes) {
            QVERIFY(s.GameRunning());
            QVERIFY(s.Hands == hands);
            QVERIFY(s.ScoreHistory == history);
        } else if (players) {
            QVERIFY(!s.GameRunning());
        } else {
            // A new game: nothing scored yet, four cards to each seat.
            QVERIFY(s.RoundRunning());
            QVERIFY(s.ScoreHistory.empty());
            QCOMPARE(s.HandCount[1], 4);
            QVERIFY(s.Hands != hands);
        }
        window->confirmAbandon = [] { return true; };
        window->EndGame();
        SettleAll();
    }
}

void ShellTest::GameOverLeadsIntoTheNextGame_data() {
    QTest::addColumn<QString>("answer");
    QTest::newRow("«Новая игра» in the box") << "Новая игра";
    QTest::newRow("«Закрыть», then Enter on the table") << "Закрыть";
}

// The game over box deals the next game at once; closed, it leaves a line on the table that
// says how the game ended and «Новая игра» in the place of «Раздать», which Enter presses.
void ShellTest::GameOverLeadsIntoTheNextGame() {
    QFETCH(QString, answer);
    auto window = OpenTable(2, {{1, 0}, {}, {1, 0}});
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    const GameState& s = window->State();
    // Looked at as soon as the deal is made: the computers play the new game on at once.
    const auto newGameDealt = [&s] { return s.RoundRunning() && s.ScoreHistory.empty(); };
    bool dealt = false;
    int boxes = 0;
    QTimer answering;
    answering.setInterval(5);
    QObject::connect(&answering, &QTimer::timeout, [&] {
        auto* box = qobject_cast<GameOverDialog*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) return;
        ++boxes;
        for (QPushButton* b : box->findChildren<QPushButton*>())
            if (b->text() == answer) b->click();
        dealt = newGameDealt();
    });
    answering.start();
    window->NewGame();
    QVERIFY(QTest::qWaitFor([&] { return boxes >= 1; }, 600000));
    QLabel* line = window->Felt()->findChild<QLabel*>(QStringLiteral("GameEndLine"));
    QVERIFY(line != nullptr);
    if (answer == QStringLiteral("Закрыть")) {
        QVERIFY(Settle(*window));
        QVERIFY(!s.GameRunning());
        QVERIFY(line->isVisible());
        const QString winner = QString::fromStdString(window->SeatName(ResultOfGame(s).winner));
        QCOMPARE(line->text(), QStringLiteral("Игра окончена. Победил ") + winner);
        QVERIFY(window->DealButton()->isVisible());
        QCOMPARE(window->DealButton()->accessibleName(), QStringLiteral("Новая игра"));
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("Новая игра: Enter или F2"));
        QVERIFY(!dealt);
        QTest::keyClick(window.get(), Qt::Key_Return);
        dealt = newGameDealt();
    }
    QVERIFY(dealt);
    window->confirmAbandon = [] { return true; };
    window->EndGame();
    QVERIFY(Settle(*window));
    QCOMPARE(boxes, 1);
    // The table is cleared for something else, and «Раздать» says so again.
    QVERIFY(!line->isVisible());
    QCOMPARE(window->DealButton()->accessibleName(), QStringLiteral("Раздать"));
}

void ShellTest::ComputerGamePlaysToTheEndInOneChain() {
    auto window = OpenTable(4, {{1, 1}, {1, 0}, {1, 1}, {1, 0}});
    bool playersOnBehindTheBox = false;
    bool newGameOffBehindTheBox = true;
    ModalAnswerer answerer;
    // Looked at while the box is open: a separate timer could lose the race to the answer.
    answerer.beforeAnswer = [&](QWidget*) {
        playersOnBehindTheBox = On(*window, "ChoosePlayers");
        newGameOffBehindTheBox = !On(*window, "NewGame");
    };

    window->NewGame();
    SettleAll();

    const GameState& s = window->State();
    QVERIFY(!s.GameRunning());
    QTRY_COMPARE(answerer.answered, 1);
    QVERIFY(answerer.lastText.startsWith(QStringLiteral("Игра окончена!")));
    QVERIFY(playersOnBehindTheBox && newGameOffBehindTheBox);
    QCOMPARE(Menus(*window), kNoGame);
    QVERIFY(!window->PassButton()->isVisible());
    QVERIFY(std::any_of(s.Letters.begin(), s.Letters.end(), [](int n) { return n == 4; }));
    QVERIFY(s.ScoreHistory.size() >= 4);
    QCOMPARE(window->ScoreTable()->RowCount(), static_cast<int>(s.ScoreHistory.size()) + 1);
    // A round after round in one chain, yet the stack stays where it was.
    QVERIFY2(window->deepestStack < 64 * 1024, QByteArray::number(qint64(window->deepestStack)));
    QVERIFY(window->pauses.size() > 500);
    qInfo() << "rounds" << s.ScoreHistory.size() << "pauses" << window->pauses.size() << "stack"
            << window->deepestStack << "pile paints" << window->Picture(kPileImage)->PaintCount();
    // Every picture change was painted as it happened.
    QVERIFY(window->Picture(kPileImage)->PaintCount() >
            static_cast<int>(s.ScoreHistory.size()) * 4);
}

void ShellTest::CloseDuringAChainWaitsForTheMoveToEnd() {
    auto window = OpenTable(4, {{1, 0}, {1, 0}, {1, 0}, {1, 0}});
    bool closeAskedDuringChain = false;
    QTimer::singleShot(0, window.get(), [&] {
        closeAskedDuringChain = window->TableMoving();
        window->close();
    });
    window->NewGame();
    SettleAll();
    QVERIFY(closeAskedDuringChain);
    QVERIFY(window->State().GameRunning());  // the game was left, not played out
    QVERIFY(window->State().ScoreHistory.size() < 3);
    QTRY_VERIFY(!window->isVisible());
    QVERIFY(CheckRoundInvariants(window->State()).empty() || !window->State().RoundRunning());
}

void ShellTest::CloseWithoutAChainClosesAtOnce() {
    auto window = OpenTable(2, {});
    window->Command("Quit")->trigger();
    SettleAll();
    QVERIFY(!window->isVisible());
}

void ShellTest::RequestFromTheWindowSystemStopsTheComputersAtTheNextMove_data() {
    QTest::addColumn<Ask>("ask");
    QTest::addColumn<bool>("betweenRounds");  // else in the middle of the first round
    QTest::newRow("close button, in a round") << Ask::CloseButton << false;
    QTest::newRow("close button, before an automatic deal") << Ask::CloseButton << true;
    QTest::newRow("F10, in a round") << Ask::F10 << false;
    QTest::newRow("F3 answered yes, in a round") << Ask::F3Yes << false;
    QTest::newRow("F3 answered no, in a round") << Ask::F3No << false;
    QTest::newRow("F3 answered no, before an automatic deal") << Ask::F3No << true;
}

// The request waits in the window system's queue as it would on a desktop. The chain of
// computer moves stops at the next move boundary; then the window closes, saving the game as
// it stands, or the game ends after its confirmation, or goes on, a queued deal included.
void ShellTest::RequestFromTheWindowSystemStopsTheComputersAtTheNextMove() {
    QFETCH(Ask, ask);
    QFETCH(bool, betweenRounds);
    InTemporaryFolder folder;
    auto window = OpenTable(4, {{1, 0}, {1, 1}, {1, 0}, {1, 0}});
    window->ParametersBox()->SetAutoSave(true);
    window->ParametersBox()->SetAutoDeal(true);
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    const GameState& s = window->State();

    size_t pausesAtRequest = 0;
    size_t roundsAtRequest = 0;
    window->atPause = [&] {
        if (pausesAtRequest != 0) return;
        const bool now = betweenRounds
                             ? !s.RoundRunning() && s.ScoreHistory.size() == 1 && s.GameRunning()
                             : window->pauses.size() == 30;
        if (!now) return;
        pausesAtRequest = window->pauses.size();
        roundsAtRequest = s.ScoreHistory.size();
        QWindow* handle = window->windowHandle();
        if (ask == Ask::CloseButton) QueueCloseRequest(handle);
        if (ask == Ask::F10) QueueKey(handle, Qt::Key_F10);
        if (ask == Ask::F3Yes || ask == Ask::F3No) QueueKey(handle, Qt::Key_F3);
    };
    int asked = 0;
    bool askedDuringTheChain = false;
    GameState atAsk;
    size_t pausesAtAsk = 0;
    window->confirmAbandon = [&] {
        ++asked;
        askedDuringTheChain = window->TableMoving();
        atAsk = s;
        pausesAtAsk = window->pauses.size();
        return ask == Ask::F3Yes;
    };
    ModalAnswerer answerer;  // the game over box, should the game be played out

    window->NewGame();
    // The table stops for the request: the window closes, or the question is asked.
    QTRY_VERIFY_WITH_TIMEOUT(asked > 0 || !window->isVisible(), 120000);
    const GameState stopped = asked > 0 ? atAsk : s;
    const size_t pausesAtStop = asked > 0 ? pausesAtAsk : window->pauses.size();

    QVERIFY(pausesAtRequest > 0);
    QVERIFY(stopped.GameRunning());
    QCOMPARE(stopped.ScoreHistory.size(), roundsAtRequest);
    // The move under way was finished without its pauses, and no other move followed.
    QVERIFY2(pausesAtStop - pausesAtRequest <= 8,
             QByteArray::number(qint64(pausesAtStop - pausesAtRequest)));

    if (ask == Ask::CloseButton || ask == Ask::F10) {
        QTRY_VERIFY(!window->isVisible());
        QCOMPARE(asked, 0);
        GameState back;
        lumo::Options options;
        QVERIFY(LoadGameFile(kAutoSaveFileName, back, options).ok());
        QCOMPARE(back.Hands, stopped.Hands);
        QCOMPARE(back.Pile, stopped.Pile);
        QCOMPARE(back.ScoreHistory, stopped.ScoreHistory);
        QCOMPARE(back.CurrentPlayer, stopped.CurrentPlayer);
        QVERIFY(!back.RoundRunning() == betweenRounds);
        if (stopped.RoundRunning()) QCOMPARE(CheckRoundInvariants(stopped), std::string());
        return;
    }
    QTRY_COMPARE(asked, 1);
    QVERIFY(!askedDuringTheChain);
    QVERIFY(window->isVisible());
    QVERIFY(!QFileInfo::exists(kAutoSaveFileName));
    if (ask == Ask::F3Yes) {
        QVERIFY(!s.GameRunning());
        // The menus follow once the table has shown the game given up.
        QTRY_COMPARE(Menus(*window), kNoGame);
        QVERIFY(std::none_of(s.Letters.begin(), s.Letters.end(), [](int n) { return n == 4; }));
        return;
    }
    // Answered no: the computers play the game out, paced by the event loop of a busy machine.
    QTRY_VERIFY_WITH_TIMEOUT(!s.GameRunning(), 120000);
    QVERIFY(std::any_of(s.Letters.begin(), s.Letters.end(), [](int n) { return n == 4; }));
    QVERIFY(s.ScoreHistory.size() > roundsAtRequest);
    QTRY_COMPARE(answerer.answered, 1);
}

// Keys counted where they arrive: at the focused control.
class KeyCounter : public QObject {
  public:
    int presses = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) ++presses;
        return false;
    }
};

// A key pressed while the computers play reaches nothing, then or later. (A letter: Space and
// Enter lay cards once it is a person's turn.)
void ShellTest::OtherInputDuringAPauseIsDropped() {
    auto window = OpenTable(4, {{0, 0}, {1, 0}, {1, 0}, {1, 0}});
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    window->ScoreTable()->setFocus();
    KeyCounter counter;
    window->ScoreTable()->installEventFilter(&counter);
    const GameState& s = window->State();
    bool queued = false;
    window->atPause = [&] {
        if (queued || s.IsPerson(s.CurrentPlayer) || window->pauses.size() < 17) return;
        queued = true;
        QueueKey(window->windowHandle(), Qt::Key_A);
    };
    window->NewGame();
    SettleAll();
    QVERIFY(queued);
    QCOMPARE(s.PlayerKind[s.CurrentPlayer], 0);
    // A key pressed now comes after the one pressed during the pause.
    QueueKey(window->windowHandle(), Qt::Key_A);
    QTRY_VERIFY(counter.presses > 0);
    QCOMPARE(counter.presses, 1);
}

// F7 pressed while the computers play: the parameters dialog opens once the move under way has
// ended, without its pauses, and the game goes on at the pace chosen there.
void ShellTest::CommandDuringComputerPlayRunsBetweenTwoMoves() {
    InTemporaryFolder folder;
    auto window = OpenTable(4, {{1, 0}, {1, 0}, {1, 0}, {1, 0}});
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    size_t pausesAtKey = 0;
    window->atPause = [&] {
        if (pausesAtKey != 0 || window->pauses.size() != 30) return;
        pausesAtKey = window->pauses.size();
        QueueKey(window->windowHandle(), Qt::Key_F7);
    };
    size_t pausesAtDialog = 0;
    bool dialogDuringChain = true;
    ModalAnswerer answerer(QStringLiteral("OK"));
    answerer.beforeAnswer = [&](QWidget* box) {
        if (box != window->ParametersBox()) return;
        pausesAtDialog = window->pauses.size();
        dialogDuringChain = window->TableMoving();
        window->ParametersBox()->SetSliderPosition(1);
    };

    window->NewGame();
    // The dialog opens once the move under way is shown, without its pauses.
    QTRY_VERIFY_WITH_TIMEOUT(pausesAtDialog > 0, 120000);
    QVERIFY(pausesAtKey > 0);
    const size_t pausesAtStop = pausesAtDialog;
    QVERIFY2(pausesAtStop - pausesAtKey <= 8, QByteArray::number(qint64(pausesAtStop)));
    QVERIFY(!dialogDuringChain);
    QTRY_VERIFY(window->pauses.size() > pausesAtDialog + 3);
    for (size_t i = pausesAtDialog; i < window->pauses.size(); ++i) {
        const int pause = window->pauses[i];
        QVERIFY2(pause == MovePauseMs(1) || pause == DealStepMs(MovePauseMs(1)),
                 QByteArray::number(pause));
    }
    window->close();
    QTRY_VERIFY(!window->isVisible());
}

// A click on the menu bar while the computers play opens the menu at once; the computers stop at
// the next move boundary while it is open, and play on when it closes.
void ShellTest::OpenMenuHoldsTheComputersUntilItCloses() {
    auto window = OpenTable(4, {{1, 0}, {1, 0}, {1, 0}, {1, 0}});
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    const GameState& s = window->State();
    QMenuBar* bar = window->menuBar();
    const QPoint gameMenu = bar->actionGeometry(bar->actions().constFirst()).center();
    bool clicked = false;
    window->atPause = [&] {
        if (clicked || window->pauses.size() != 30) return;
        clicked = true;
        // Delivered while the pause runs.
        QTimer::singleShot(0, bar, [&] { QTest::mouseClick(bar, Qt::LeftButton, {}, gameMenu); });
    };

    window->NewGame();
    // The computers stop at the next move boundary while the menu is open.
    QTRY_VERIFY_WITH_TIMEOUT(
        clicked && QApplication::activePopupWidget() != nullptr && !window->TableMoving(), 120000);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu != nullptr);
    QVERIFY(s.GameRunning());
    const size_t pausesHeld = window->pauses.size();
    QTest::qWait(50);
    QCOMPARE(window->pauses.size(), pausesHeld);

    ModalAnswerer answerer;  // the game over box
    menu->close();
    QTRY_VERIFY_WITH_TIMEOUT(!s.GameRunning(), 120000);  // the whole game, from the event loop
    QVERIFY(window->pauses.size() > pausesHeld);
    QTRY_COMPARE(answerer.answered, 1);
}

// With the default names: a human without a name and computers all called "Лумик".
void ShellTest::EveryNameShownIsFilledAndTellsTheSeatsApart() {
    auto window = OpenTable(3, {{0, 0}, {1, 0}, {1, 0}});
    const QStringList shown{"Игрок 1", "Лумик (2)", "Лумик (3)"};
    for (int seat = 1; seat <= 3; ++seat) {
        QCOMPARE(window->NameLabel(seat)->text(), shown[seat - 1]);
        QCOMPARE(window->ScoreTable()->CellText(seat - 1, 0), shown[seat - 1]);
    }

    auto computers = OpenTable(4, {{1, 0}, {1, 0}, {1, 0}, {1, 0}});
    QString winner, losers;
    ModalAnswerer answerer;
    answerer.beforeAnswer = [&](QWidget* box) {
        if (auto* over = qobject_cast<GameOverDialog*>(box)) {
            winner = over->Winner->text();
            losers = over->Loser->text();
        }
    };
    computers->NewGame();
    SettleAll();
    QTRY_COMPARE(answerer.answered, 1);
    const QRegularExpression seatName(QStringLiteral("^Лумик \\([1-4]\\)$"));
    QVERIFY2(seatName.match(winner).hasMatch(), qPrintable(winner));
    for (const QString& loser : losers.split(QStringLiteral(", ")))
        QVERIFY2(seatName.match(loser).hasMatch(), qPrintable(losers));
}

void ShellTest::F1OpensThePageOfTheFocusedWindow() {
    auto window = OpenTable(2, {});
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window->ScoreTable(), Qt::Key_F1);
    SettleAll();
    QVERIFY(window->Help() && window->Help()->isVisible());
    QCOMPARE(window->Help()->CurrentPage(), HelpPageOf(kHelpTable));
    window->Help()->close();

    QDialog players(window.get());
    MarkHelpContext(&players, kHelpPlayers);
    auto* field = new QLabel(&players);
    QTest::keyClick(field, Qt::Key_F1);
    SettleAll();
    QCOMPARE(window->Help()->CurrentPage(), HelpPageOf(kHelpPlayers));
    window->Help()->close();

    StatisticsWindow statistics(window->Places().Statistics(), window.get());
    QTest::keyClick(&statistics, Qt::Key_F1);
    SettleAll();
    QCOMPARE(window->Help()->CurrentPage(), HelpPageOf(kHelpStatistics));
    window->Help()->close();

    QDialog gameOver(window.get());  // no help of its own
    QTest::keyClick(&gameOver, Qt::Key_F1);
    SettleAll();
    QVERIFY(!window->Help()->isVisible());
}

void ShellTest::RulesOpenTheirOwnPage() {
    auto window = OpenTable(2, {});
    window->Command("ShowRules")->trigger();
    SettleAll();
    QCOMPARE(window->Help()->CurrentPage(), HelpRulesPage());
    QFile rules(HelpRulesPage().mid(3));
    QVERIFY(rules.open(QIODevice::ReadOnly));
    for (int context :
         {kHelpTable, kHelpPlayers, kHelpParameters, kHelpStatistics, kHelpSuitOrder}) {
        QFile page(HelpPageOf(context).mid(3));  // "qrc:/..." -> ":/..."
        QVERIFY2(page.open(QIODevice::ReadOnly), qPrintable(page.fileName()));
        QVERIFY(QString::fromUtf8(page.readAll()).contains(QStringLiteral("<h1>")));
    }
}

namespace {

struct HelpPage {
    QString name;
    QString source;  // the HTML
    QString text;    // as its reader sees it, the lines of the source run together
};

std::vector<HelpPage> HelpPages() {
    std::vector<HelpPage> pages;
    const QDir folder(QStringLiteral(":/help"));
    for (const QString& name : folder.entryList(QDir::Files)) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) continue;
        HelpPage page{name, QString::fromUtf8(file.readAll()), {}};
        QTextDocument document;
        document.setHtml(page.source);
        page.text = document.toPlainText().simplified();
        pages.push_back(page);
    }
    return pages;
}

}  // namespace

// Whatever the window offers, the help tells: each menu and command with every key it answers
// to, the keys of play the table takes besides them, and every choice of the players,
// parameters and statistics windows. Read from the live window, so a command added later must
// find its way into the help too. Every page can be reached from the contents.
void ShellTest::HelpClosesOnEscapeAndCtrlW_data() {
    QTest::addColumn<QKeySequence>("keys");
    QTest::newRow("Escape") << QKeySequence(Qt::Key_Escape);
    QTest::newRow("Ctrl+W") << QKeySequence(Qt::CTRL | Qt::Key_W);
}

// Whatever has the focus inside the help, the page it reads or a button.
void ShellTest::HelpClosesOnEscapeAndCtrlW() {
    QFETCH(QKeySequence, keys);
    auto window = OpenTable(2, {});
    window->Command("ShowRules")->trigger();
    SettleAll();
    HelpWindow* help = window->Help();
    QVERIFY(help && help->isVisible());
    // The offscreen platform leaves the table active; a person would have clicked into the help.
    QApplication::setActiveWindow(help);
    auto* page = help->findChild<QTextBrowser*>();
    QVERIFY(page != nullptr);
    page->setFocus();
    QTest::keySequence(page, keys);
    QVERIFY(!help->isVisible());

    window->Command("ShowRules")->trigger();
    SettleAll();
    QApplication::setActiveWindow(help);
    auto* button = help->findChild<QPushButton*>();
    button->setFocus();
    QTest::keySequence(button, keys);
    QVERIFY(!help->isVisible());
}

// Their values are results of whole games, the best one first: named by what they mean rather
// than by the size of a score, which the letters outweigh.
void ShellTest::StatisticsColumnsSayWhichResultIsWhich() {
    auto window = OpenTable(2, {});
    StatisticsWindow statistics(window->Places().Statistics(), window.get());
    QStringList headers;
    for (int column = 0; column < statistics.Table()->columnCount(); ++column)
        headers << statistics.Table()->horizontalHeaderItem(column)->text();
    QCOMPARE(headers, (QStringList{"Игрок", "Игр", "Проиграно", "Выиграно партий",
                                   "Лучший результат", "Худший результат"}));
}

void ShellTest::HelpCoversEveryCommandKeyAndOption() {
    auto window = OpenTable(2, {});
    QStringList wanted;
    for (QAction* menu : window->menuBar()->actions()) {
        wanted << menu->text();
        QVERIFY(menu->menu() != nullptr);
        for (QAction* command : menu->menu()->actions()) {
            if (command->isSeparator()) continue;
            wanted << command->text();
            for (const QKeySequence& key : command->shortcuts())
                wanted << key.toString(QKeySequence::PortableText);
        }
    }
    QVERIFY(wanted.contains(QStringLiteral("Статистика")));
    QVERIFY(wanted.contains(QStringLiteral("Ctrl+Q")));
    wanted << "←"
           << "→"
           << "Home"
           << "End"
           << "Enter"
           << "Пробел"
           << "Insert"
           << "«+»"
           << "Delete"
           << "«-»"
           << "Ctrl+F5"
           << "F1";
    for (const QCheckBox* option : window->ParametersBox()->findChildren<QCheckBox*>())
        wanted << option->text();
    for (const QGroupBox* group : window->PlayersBox()->findChildren<QGroupBox*>())
        wanted << group->title();
    for (const QRadioButton* choice : window->PlayersBox()->findChildren<QRadioButton*>())
        wanted << choice->text();
    for (int item = 0; item < window->PlayersBox()->LevelBox(1)->count(); ++item)
        wanted << window->PlayersBox()->LevelBox(1)->itemText(item);
    StatisticsWindow statistics(window->Places().Statistics(), window.get());
    for (int column = 0; column < statistics.Table()->columnCount(); ++column)
        wanted << statistics.Table()->horizontalHeaderItem(column)->text();
    for (const QPushButton* button : statistics.findChildren<QPushButton*>())
        wanted << button->text();
    wanted << kComputerRecordName << kStrongComputerRecordName << kEasyComputerRecordName
           << "auto.lsf";

    const std::vector<HelpPage> pages = HelpPages();
    QString help, contents;
    for (const HelpPage& page : pages) {
        help += page.text + "\n";
        if (page.name == "index.html") contents = page.source;
    }
    for (const QString& text : wanted)
        QVERIFY2(help.contains(QString(text).remove('&')), qPrintable(text));
    for (const HelpPage& page : pages)
        if (page.name != "index.html")
            QVERIFY2(contents.contains("href=\"" + page.name + "\""), qPrintable(page.name));
}

QTEST_MAIN(ShellTest)
#include "shell_test.moc"
