// The shell around the table: start-up, the menus and their enable sets, whole games of the
// computer played in one chain, closing during a chain, and the help.
#include <QLabel>
#include <QtTest>

#include "ui/help_window.h"
#include "ui_fixture.h"

using namespace lumo;
using namespace lumo::testing;

namespace {

// Whether a command is on in the enable set of the moment.
bool On(TForm1& form, const char* name) {
    return form.Command(name)->isEnabled();
}

struct MenuState {
    bool players, abandon, saveGame, newGame, loadGame;
    bool operator==(const MenuState&) const = default;
};

MenuState Menus(TForm1& form) {
    return {On(form, "N15"), On(form, "N4"), On(form, "N6"), On(form, "N2"), On(form, "N7")};
}

constexpr MenuState kNoGame{true, false, false, true, true};
constexpr MenuState kInGame{false, true, true, false, false};

}  // namespace

class ShellTest : public QObject {
    Q_OBJECT
  private slots:
    void StartUpOffersANewGameOnly();
    void F2DealsAndLocksTheSetupUntilTheGameEnds();
    void ComputerGamePlaysToTheEndInOneChain();
    void CloseDuringAChainWaitsForTheMoveToEnd();
    void CloseWithoutAChainClosesAtOnce();
    void F1OpensThePageOfTheFocusedWindow();
    void RulesOpenTheContents();
};

void ShellTest::StartUpOffersANewGameOnly() {
    TForm1 form;
    form.ShowAtStart();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTRY_VERIFY(form.State().GameOver);
    QTRY_COMPARE(Menus(form), kNoGame);
    QCOMPARE(form.windowTitle(), QStringLiteral("ЛУМО"));
    QVERIFY(!form.Button5()->isVisible());
    QVERIFY(form.Button1()->isVisible());
    QCOMPARE(form.Image(kStockImage)->PictureName(), QStringLiteral("BROBOT"));
    QCOMPARE(form.Grid1()->BodyColour(), QApplication::palette().color(QPalette::Window));
    QCOMPARE(form.Grid1()->RowCount(), 2);
    QCOMPARE(form.State().AnimDelay, 300);
    for (const char* always : {"N9", "N12"})
        QVERIFY(form.Command(always)->isEnabled());
    QVERIFY(form.Command("N2")->isEnabled() && !form.Command("N4")->isEnabled());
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
    QCOMPARE(form->Grid1()->BodyColour(), QApplication::palette().color(QPalette::Base));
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
        playersOnBehindTheBox = On(*form, "N15");
        newGameOffBehindTheBox = !On(*form, "N2");
    };

    form->N2Click();

    const GameState& s = form->State();
    QVERIFY(s.GameOver);
    QCOMPARE(answerer.answered, 1);
    QVERIFY(answerer.lastText.startsWith(QStringLiteral("Игра окончена!")));
    QVERIFY(playersOnBehindTheBox && newGameOffBehindTheBox);
    QCOMPARE(Menus(*form), kNoGame);
    QVERIFY(!form->Button1()->isVisible());
    QVERIFY(std::any_of(s.Losses.begin(), s.Losses.end(), [](int n) { return n == 4; }));
    QVERIFY(s.ScoreHistory.size() >= 4);
    QCOMPARE(form->Grid1()->RowCount(), static_cast<int>(s.ScoreHistory.size()) + 1);
    // A round after round in one chain, yet the stack stays where it was.
    QVERIFY2(form->deepestStack < 64 * 1024, QByteArray::number(qint64(form->deepestStack)));
    QVERIFY(form->pauses.size() > 500);
    qInfo() << "rounds" << s.ScoreHistory.size() << "pauses" << form->pauses.size() << "stack"
            << form->deepestStack << "pile paints" << form->Image(kPileImage)->PaintCount();
    // Every picture change was painted as it happened.
    QVERIFY(form->Image(kPileImage)->PaintCount() > static_cast<int>(s.ScoreHistory.size()) * 4);
}

void ShellTest::CloseDuringAChainWaitsForTheMoveToEnd() {
    auto form = OpenTable(4, {{1, 0}, {1, 0}, {1, 0}, {1, 0}});
    bool closeAskedDuringChain = false;
    QTimer::singleShot(0, form.get(), [&] {
        closeAskedDuringChain = form->ChainRunning();
        form->close();
    });
    form->N2Click();
    QVERIFY(closeAskedDuringChain);
    QVERIFY(!form->State().GameOver);  // the game was left, not played out
    QVERIFY(form->State().ScoreHistory.size() < 3);
    QTRY_VERIFY(!form->isVisible());
    QVERIFY(CheckRoundInvariants(form->State()).empty() || form->State().RoundOver);
}

void ShellTest::CloseWithoutAChainClosesAtOnce() {
    auto form = OpenTable(2, {});
    form->Command("N9")->trigger();
    QVERIFY(!form->isVisible());
}

void ShellTest::F1OpensThePageOfTheFocusedWindow() {
    auto form = OpenTable(2, {});
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QTest::keyClick(form->Grid1(), Qt::Key_F1);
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
    form->Command("N12")->trigger();
    QCOMPARE(form->Help()->CurrentPage(), HelpContentsPage());
    for (int context : {kHelpTable, kHelpPlayers, kHelpParameters, kHelpSuitOrder}) {
        QFile page(HelpPageOf(context).mid(3));  // "qrc:/..." -> ":/..."
        QVERIFY2(page.open(QIODevice::ReadOnly), qPrintable(page.fileName()));
        QVERIFY(QString::fromUtf8(page.readAll()).contains(QStringLiteral("<h1>")));
    }
}

QTEST_MAIN(ShellTest)
#include "shell_test.moc"
