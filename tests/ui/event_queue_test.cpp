// Whole games played in the window from its event queue: every move is applied and every event
// drawn at the event loop's own level, never in a loop nested inside a call (a pause, a search,
// the suit dialog or the game over box).
#include <QLabel>
#include <QThread>
#include <QtTest>

#include "ui/dialogs/suit_order_dialog.h"
#include "ui/event_player.h"
#include "ui_fixture.h"

using namespace lumo;
using namespace lumo::testing;

namespace {

constexpr int kGameMs = 180000;

// One move of the person to move, when the table waits for one: a jack first, else the first
// card that may be laid, else the stock, else «Пас»; a scored round is dealt.
void PersonMoves(WatchedWindow& window) {
    const GameState& s = window.State();
    if (!window.AtRest() || QApplication::activeModalWidget() != nullptr) return;
    if (s.phase == Phase::RoundOver) {
        window.DealClicked();
        return;
    }
    const int seat = s.CurrentPlayer;
    if (!s.RoundRunning() || s.IsComputer(seat) || s.phase == Phase::OrderSuit) return;
    const MoveList moves = LegalMoves(s, seat);
    int slot = moves.FirstSlot();
    for (int i = 0; i < kHandSlots; ++i)
        if (moves.MayLay(i) && IsJack(s.Hands[seat][i])) slot = i;
    if (slot >= 0)
        window.HandCardClicked(HandImage(seat, slot));
    else if (moves.draw)
        window.StockClicked();
    else
        window.PassClicked();
}

}  // namespace

class EventQueueTest : public QObject {
    Q_OBJECT

  private slots:
    void WholeGamesPlayAtTheTopLevel_data() {
        QTest::addColumn<std::vector<Seat>>("seats");
        QTest::addColumn<int>("level");  // of the computers
        QTest::newRow("four computers") << std::vector<Seat>{{1, 0}, {1, 1}, {1, 0}, {1, 1}} << 0;
        QTest::newRow("a person and strong computers")
            << std::vector<Seat>{{0, 0}, {1, 1}, {1, 0}, {}} << 2;
    }

    void WholeGamesPlayAtTheTopLevel() {
        QFETCH(std::vector<Seat>, seats);
        QFETCH(int, level);
        const int players = seats[3].kind == 1 ? 4 : 3;
        auto window = OpenTable(players, seats);
        window->ParametersBox()->SetAutoDeal(true);
        if (level == 2) {
            SeatLevels levels = kClassicSeats;
            for (int seat = 1; seat <= kSeats; ++seat)
                if (seats[seat - 1].kind == 1) levels[seat] = ComputerLevel::Strong;
            window->Game().SetSeatLevels(levels);
            window->Game().SetStrongSearchSize({.playouts = 16, .minDeals = 2, .maxDeals = 4});
        }
        const int top = TopLevel();
        int suitsOrdered = 0;
        ModalAnswerer answerer;  // the suit dialog takes its suggestion; the game over box closes
        answerer.beforeAnswer = [&](QWidget* box) {
            suitsOrdered += qobject_cast<SuitOrderDialog*>(box) != nullptr;
        };
        window->NewGame();
        QVERIFY(window->TableMoving() || players == 3);  // it plays on from the event loop
        QVERIFY(QTest::qWaitFor(
            [&] {
                PersonMoves(*window);
                return window->State().phase == Phase::GameOver && window->AtRest() &&
                       answerer.answered > suitsOrdered;
            },
            kGameMs));
        QVERIFY(window->eventsTold > 100);
        QCOMPARE(window->eventsDrawn, window->eventsTold);
        QCOMPARE(window->deepestLoop, top);
        if (players == 3) QVERIFY(suitsOrdered > 0);  // the person laid its jacks
    }

    // A command of the menu finishes the queue before it changes the table: nothing plays on
    // after it, not even the start the event loop had been promised before the finish.
    void FinishedQueueRests() {
        EventPlayer player(EventPlayer::Hooks{});
        int drained = 0;
        connect(&player, &EventPlayer::Drained, this, [&] { ++drained; });
        std::vector<int> steps;
        player.Then([&] {
            steps.push_back(1);
            player.Pause(500, 0);
            player.Then([&] { steps.push_back(2); });
        });
        player.Finish();
        QCOMPARE(steps, (std::vector<int>{1, 2}));
        QVERIFY(!player.Playing());
        QCoreApplication::processEvents();
        QVERIFY(!player.Playing());
        QCOMPARE(drained, 0);
    }
};

QTEST_MAIN(EventQueueTest)
#include "event_queue_test.moc"
