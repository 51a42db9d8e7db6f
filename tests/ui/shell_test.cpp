// The shell around the table: start-up, the menus and their enable sets, whole games of the
// computer played in one chain, closing during a chain, and the help.
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

#include "storage/saved_game.h"
#include "ui/dialogs/parameters_dialog.h"
#include "ui/help_window.h"
#include "ui_fixture.h"
#include "window_system_queue.h"

using namespace lumo;
using namespace lumo::testing;

namespace {

// Whether a command is on in the enable set of the moment.
bool On(TableWindow& form, const char* name) {
    return form.Command(name)->isEnabled();
}

struct MenuState {
    bool players, abandon, saveGame, newGame, loadGame;
    bool operator==(const MenuState&) const = default;
};

MenuState Menus(TableWindow& form) {
    return {On(form, "ChoosePlayers"), On(form, "EndGame"), On(form, "SaveGame"),
            On(form, "NewGame"), On(form, "LoadGame")};
}

constexpr MenuState kNoGame{true, false, false, true, true};
constexpr MenuState kInGame{false, true, true, false, false};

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
    void F2DealsAndLocksTheSetupUntilTheGameEnds();
    void ComputerGamePlaysToTheEndInOneChain();
    void CloseDuringAChainWaitsForTheMoveToEnd();
    void CloseWithoutAChainClosesAtOnce();
    void RequestFromTheWindowSystemStopsTheComputersAtTheNextMove_data();
    void RequestFromTheWindowSystemStopsTheComputersAtTheNextMove();
    void OtherInputDuringAPauseIsDropped();
    void EveryNameShownIsFilledAndTellsTheSeatsApart();
    void F1OpensThePageOfTheFocusedWindow();
    void RulesOpenTheContents();
};

void ShellTest::StartUpOffersANewGameOnly() {
    TableWindow form;
    form.ShowAtStart();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTRY_VERIFY(form.State().GameOver);
    QTRY_COMPARE(Menus(form), kNoGame);
    QCOMPARE(form.windowTitle(), QStringLiteral("ЛУМО"));
    QVERIFY(!form.PassButton()->isVisible());
    QVERIFY(form.DealButton()->isVisible());
    QCOMPARE(form.Picture(kStockImage)->PictureName(), QStringLiteral("BROBOT"));
    QCOMPARE(form.ScoreTable()->BodyColour(), QApplication::palette().color(QPalette::Window));
    QCOMPARE(form.ScoreTable()->RowCount(), 2);
    QCOMPARE(form.State().AnimDelay, 300);
    for (const char* always : {"Quit", "ShowRules"})
        QVERIFY(form.Command(always)->isEnabled());
    QVERIFY(form.Command("NewGame")->isEnabled() && !form.Command("EndGame")->isEnabled());
    // A greyed-out command ignores its key.
    int asked = 0;
    form.confirmAbandon = [&] { return ++asked, true; };
    QTest::keyClick(&form, Qt::Key_F3);
    QCOMPARE(asked, 0);
}

void ShellTest::F2DealsAndLocksTheSetupUntilTheGameEnds() {
    auto form = OpenTable(3, {{}, {}, {}});
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QTest::keyClick(form.get(), Qt::Key_F2);
    QVERIFY(!form->State().GameOver);
    QCOMPARE(Menus(*form), kInGame);
    QCOMPARE(form->ScoreTable()->BodyColour(), QApplication::palette().color(QPalette::Base));
    const auto hands = form->State().Hands;
    QTest::keyClick(form.get(), Qt::Key_F2);  // disabled now: no second deal
    QVERIFY(form->State().Hands == hands);

    form->confirmAbandon = [] { return true; };
    QTest::keyClick(form.get(), Qt::Key_F3);
    QVERIFY(form->State().GameOver);
    QCOMPARE(Menus(*form), kNoGame);
}

void ShellTest::ComputerGamePlaysToTheEndInOneChain() {
    auto form = OpenTable(4, {{1, 1}, {1, 0}, {1, 1}, {1, 0}});
    bool playersOnBehindTheBox = false;
    bool newGameOffBehindTheBox = true;
    ModalAnswerer answerer;
    // Looked at while the box is open: a separate timer could lose the race to the answer.
    answerer.beforeAnswer = [&](QWidget*) {
        playersOnBehindTheBox = On(*form, "ChoosePlayers");
        newGameOffBehindTheBox = !On(*form, "NewGame");
    };

    form->NewGame();

    const GameState& s = form->State();
    QVERIFY(s.GameOver);
    QCOMPARE(answerer.answered, 1);
    QVERIFY(answerer.lastText.startsWith(QStringLiteral("Игра окончена!")));
    QVERIFY(playersOnBehindTheBox && newGameOffBehindTheBox);
    QCOMPARE(Menus(*form), kNoGame);
    QVERIFY(!form->DealButton()->isVisible());
    QVERIFY(std::any_of(s.Losses.begin(), s.Losses.end(), [](int n) { return n == 4; }));
    QVERIFY(s.ScoreHistory.size() >= 4);
    QCOMPARE(form->ScoreTable()->RowCount(), static_cast<int>(s.ScoreHistory.size()) + 1);
    // A round after round in one chain, yet the stack stays where it was.
    QVERIFY2(form->deepestStack < 64 * 1024, QByteArray::number(qint64(form->deepestStack)));
    QVERIFY(form->pauses.size() > 500);
    qInfo() << "rounds" << s.ScoreHistory.size() << "pauses" << form->pauses.size() << "stack"
            << form->deepestStack << "pile paints" << form->Picture(kPileImage)->PaintCount();
    // Every picture change was painted as it happened.
    QVERIFY(form->Picture(kPileImage)->PaintCount() > static_cast<int>(s.ScoreHistory.size()) * 4);
}

void ShellTest::CloseDuringAChainWaitsForTheMoveToEnd() {
    auto form = OpenTable(4, {{1, 0}, {1, 0}, {1, 0}, {1, 0}});
    bool closeAskedDuringChain = false;
    QTimer::singleShot(0, form.get(), [&] {
        closeAskedDuringChain = form->ChainRunning();
        form->close();
    });
    form->NewGame();
    QVERIFY(closeAskedDuringChain);
    QVERIFY(!form->State().GameOver);  // the game was left, not played out
    QVERIFY(form->State().ScoreHistory.size() < 3);
    QTRY_VERIFY(!form->isVisible());
    QVERIFY(CheckRoundInvariants(form->State()).empty() || form->State().RoundOver);
}

void ShellTest::CloseWithoutAChainClosesAtOnce() {
    auto form = OpenTable(2, {});
    form->Command("Quit")->trigger();
    QVERIFY(!form->isVisible());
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
    auto form = OpenTable(4, {{1, 0}, {1, 1}, {1, 0}, {1, 0}});
    form->ParametersBox()->SetAutoSave(true);
    form->ParametersBox()->SetAutoDeal(true);
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    const GameState& s = form->State();

    size_t pausesAtRequest = 0;
    size_t roundsAtRequest = 0;
    form->atPause = [&] {
        if (pausesAtRequest != 0) return;
        const bool now = betweenRounds ? s.RoundOver && s.ScoreHistory.size() == 1 && !s.GameOver
                                       : form->pauses.size() == 30;
        if (!now) return;
        pausesAtRequest = form->pauses.size();
        roundsAtRequest = s.ScoreHistory.size();
        QWindow* window = form->windowHandle();
        if (ask == Ask::CloseButton) QueueCloseRequest(window);
        if (ask == Ask::F10) QueueKey(window, Qt::Key_F10);
        if (ask == Ask::F3Yes || ask == Ask::F3No) QueueKey(window, Qt::Key_F3);
    };
    int asked = 0;
    bool askedDuringTheChain = false;
    form->confirmAbandon = [&] {
        ++asked;
        askedDuringTheChain = form->ChainRunning();
        return ask == Ask::F3Yes;
    };
    ModalAnswerer answerer;  // the game over box, should the game be played out

    form->NewGame();

    QVERIFY(pausesAtRequest > 0);
    QVERIFY(!s.GameOver);
    QCOMPARE(s.ScoreHistory.size(), roundsAtRequest);
    // The move under way was finished without its pauses, and no other move followed.
    QVERIFY2(form->pauses.size() - pausesAtRequest <= 8,
             QByteArray::number(qint64(form->pauses.size() - pausesAtRequest)));
    const GameState stopped = s;

    if (ask == Ask::CloseButton || ask == Ask::F10) {
        QTRY_VERIFY(!form->isVisible());
        QCOMPARE(asked, 0);
        GameState back;
        lumo::Options options;
        QVERIFY(LoadGameFile(kAutoSaveFileName, back, options).ok());
        QCOMPARE(back.Hands, stopped.Hands);
        QCOMPARE(back.Pile, stopped.Pile);
        QCOMPARE(back.ScoreHistory, stopped.ScoreHistory);
        QCOMPARE(back.CurrentPlayer, stopped.CurrentPlayer);
        QVERIFY(back.RoundOver == betweenRounds);
        if (!stopped.RoundOver) QCOMPARE(CheckRoundInvariants(stopped), std::string());
        return;
    }
    QTRY_COMPARE(asked, 1);
    QVERIFY(!askedDuringTheChain);
    QVERIFY(form->isVisible());
    QVERIFY(!QFileInfo::exists(kAutoSaveFileName));
    if (ask == Ask::F3Yes) {
        QVERIFY(s.GameOver);
        QCOMPARE(Menus(*form), kNoGame);
        QVERIFY(std::none_of(s.Losses.begin(), s.Losses.end(), [](int n) { return n == 4; }));
        return;
    }
    // Answered no: the computers play the game out.
    QTRY_VERIFY(s.GameOver);
    QVERIFY(std::any_of(s.Losses.begin(), s.Losses.end(), [](int n) { return n == 4; }));
    QVERIFY(s.ScoreHistory.size() > roundsAtRequest);
    QCOMPARE(answerer.answered, 1);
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
    auto form = OpenTable(4, {{0, 0}, {1, 0}, {1, 0}, {1, 0}});
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    form->ScoreTable()->setFocus();
    KeyCounter counter;
    form->ScoreTable()->installEventFilter(&counter);
    const GameState& s = form->State();
    bool queued = false;
    form->atPause = [&] {
        if (queued || s.PlayerKind[s.CurrentPlayer] != 1 || form->pauses.size() < 17) return;
        queued = true;
        QueueKey(form->windowHandle(), Qt::Key_A);
    };
    form->NewGame();
    QVERIFY(queued);
    QCOMPARE(s.PlayerKind[s.CurrentPlayer], 0);
    // A key pressed now comes after the one pressed during the pause.
    QueueKey(form->windowHandle(), Qt::Key_A);
    QTRY_VERIFY(counter.presses > 0);
    QCOMPARE(counter.presses, 1);
}

// With the default names: a human without a name and computers all called "Лумик".
void ShellTest::EveryNameShownIsFilledAndTellsTheSeatsApart() {
    auto form = OpenTable(3, {{0, 0}, {1, 0}, {1, 0}});
    const QStringList shown{"Игрок 1", "Лумик (2)", "Лумик (3)"};
    for (int seat = 1; seat <= 3; ++seat) {
        QCOMPARE(form->NameLabel(seat)->text(), shown[seat - 1]);
        QCOMPARE(form->ScoreTable()->CellText(seat - 1, 0), shown[seat - 1]);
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
    QCOMPARE(answerer.answered, 1);
    const QRegularExpression seatName(QStringLiteral("^Лумик \\([1-4]\\)$"));
    QVERIFY2(seatName.match(winner).hasMatch(), qPrintable(winner));
    for (const QString& loser : losers.split(QStringLiteral(", ")))
        QVERIFY2(seatName.match(loser).hasMatch(), qPrintable(losers));
}

void ShellTest::F1OpensThePageOfTheFocusedWindow() {
    auto form = OpenTable(2, {});
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QTest::keyClick(form->ScoreTable(), Qt::Key_F1);
    QVERIFY(form->Help() && form->Help()->isVisible());
    QCOMPARE(form->Help()->CurrentPage(), HelpPageOf(kHelpTable));
    form->Help()->close();

    QDialog players(form.get());
    MarkHelpContext(&players, kHelpPlayers);
    auto* field = new QLabel(&players);
    QTest::keyClick(field, Qt::Key_F1);
    QCOMPARE(form->Help()->CurrentPage(), HelpPageOf(kHelpPlayers));
    form->Help()->close();

    QDialog gameOver(form.get());  // no help of its own
    QTest::keyClick(&gameOver, Qt::Key_F1);
    QVERIFY(!form->Help()->isVisible());
}

void ShellTest::RulesOpenTheContents() {
    auto form = OpenTable(2, {});
    form->Command("ShowRules")->trigger();
    QCOMPARE(form->Help()->CurrentPage(), HelpContentsPage());
    for (int context : {kHelpTable, kHelpPlayers, kHelpParameters, kHelpSuitOrder}) {
        QFile page(HelpPageOf(context).mid(3));  // "qrc:/..." -> ":/..."
        QVERIFY2(page.open(QIODevice::ReadOnly), qPrintable(page.fileName()));
        QVERIFY(QString::fromUtf8(page.readAll()).contains(QStringLiteral("<h1>")));
    }
}

QTEST_MAIN(ShellTest)
#include "shell_test.moc"
