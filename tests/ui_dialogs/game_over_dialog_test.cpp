/*
 * Checks how a finished game is judged and how the result is shown. The judging is tested on plain
 * states handed to ResultOfGame, with no window involved. The rest goes through GameOverDialog,
 * whose seat names come from a PlayersDialog by way of a callable, so the two dialogs are tested
 * working together. Where the box runs modally, the action that closes it is queued beforehand,
 * and the answer is read after the call returns.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "dialog_test_support.h"
#include "model/scoring.h"
#include "ui/dialogs/game_over_dialog.h"
#include "ui/dialogs/help_context.h"
#include "ui/dialogs/players_dialog.h"
#include "ui/dialogs/radio_group.h"

using namespace lumo;
using lumo::testing::WhenModal;

namespace {

// Both arrays are indexed by seat, 1 to 4, and element 0 is unused. The seat that went out is
// stored as the current player, which is what settles a tie in letters and score.
GameState Final(int players, std::array<int32_t, 5> losses, std::array<int32_t, 5> scores,
                int wentOut) {
    GameState s;
    s.PlayerCount = players;
    s.Letters = losses;
    s.Scores = scores;
    s.CurrentPlayer = wentOut;
    return s;
}

// The names the players dialog shows, as the table passes them on.
GameOverDialog::SeatNames NamesOf(const PlayersDialog& players) {
    // The callable holds a reference and looks the name up when called, so the players dialog must
    // outlive it.
    return [&players](int seat) { return players.ShownName(seat); };
}

}  // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills a table, and its
// namesake then runs once for each row.
class GameOverDialogTest : public QObject {
    Q_OBJECT

  private slots:
    // The rows follow the order in which ties are broken: fewest letters, then lower score, then
    // the seat that went out, then the lower seat. In each row the losers are the seats in play
    // that hold four letters.
    void WinnerAndLosers_data() {
        QTest::addColumn<int>("players");
        QTest::addColumn<QList<int>>("losses");
        QTest::addColumn<QList<int>>("scores");
        QTest::addColumn<int>("wentOut");
        QTest::addColumn<int>("winner");
        QTest::addColumn<QList<int>>("losers");
        // seat:                              1  2  3  4
        QTest::newRow("fewest letters wins")
            << 4 << QList<int>{4, 1, 4, 2} << QList<int>{0, 35, 0, 12} << 2 << 2
            << QList<int>{1, 3};
        // Seats 2 and 3 both hold two letters, and 40 beats 50, so seat 3 wins even though seat 2
        // went out.
        QTest::newRow("equal letters: lower score, later seat")
            << 3 << QList<int>{4, 2, 2, 0} << QList<int>{0, 50, 40, 0} << 2 << 3 << QList<int>{1};
        QTest::newRow("equal letters and score: the seat that went out")
            << 4 << QList<int>{1, 2, 1, 4} << QList<int>{30, 10, 30, 0} << 3 << 3 << QList<int>{4};
        // Seat 4 went out but holds two letters, so it is no part of the tie between seats 1 and 3
        // at one letter and 30 points.
        QTest::newRow("equal letters and score, neither went out: lower seat")
            << 4 << QList<int>{1, 4, 1, 2} << QList<int>{30, 0, 30, 5} << 4 << 1 << QList<int>{2};
        QTest::newRow("two players are seats 1 and 3")
            << 2 << QList<int>{4, 0, 3, 0} << QList<int>{0, 0, 90, 0} << 3 << 3 << QList<int>{1};
        // Seats 2 and 4 hold no letters and would win if they were counted; seat 1 must win with
        // its one letter.
        QTest::newRow("seats out of play do not count")
            << 2 << QList<int>{1, 0, 4, 0} << QList<int>{20, 0, 0, 0} << 1 << 1 << QList<int>{3};
    }
    void WinnerAndLosers() {
        QFETCH(int, players);
        QFETCH(QList<int>, losses);
        QFETCH(QList<int>, scores);
        QFETCH(int, wentOut);
        QFETCH(int, winner);
        QFETCH(QList<int>, losers);
        std::array<int32_t, 5> l{}, sc{};
        // The rows list seats from index 0, the state from index 1.
        for (int i = 0; i < 4; ++i) {
            l[static_cast<size_t>(i + 1)] = losses[i];
            sc[static_cast<size_t>(i + 1)] = scores[i];
        }
        const GameState s = Final(players, l, sc, wentOut);
        const GameResult result = ResultOfGame(s);
        QCOMPARE(result.winner, winner);
        QList<int> found;
        // Goes over all the seats, not just those in play, so a loss marked on an empty seat fails
        // the comparison too.
        for (int seat = 1; seat <= kSeats; ++seat)
            if (result.lost[static_cast<size_t>(seat)]) found << seat;
        QCOMPARE(found, losers);
    }

    void NamesComeFromThePlayersDialog() {
        PlayersDialog players;
        players.PlayerCountGroup()->SetItemIndex(2);
        players.NameEdit(1)->setText("Александр Пушкин");  // shown whole, not the 10 kept
        players.ComputerNameBox(3)->setCurrentIndex(2);
        players.ComputerNameBox(4)->setCurrentIndex(1);
        GameOverDialog f;
        // Seats 3 and 4 both hold four letters, so the heading is plural and their names are
        // joined in seat order.
        f.Fill(Final(4, {0, 0, 2, 4, 4}, {0, 10, 50, 0, 0}, 1), NamesOf(players));
        QCOMPARE(f.Winner->text(), QString("Александр Пушкин"));
        QCOMPARE(f.LoserHeading->text(), QString("ПРОИГРАЛИ:"));
        QCOMPARE(f.Loser->text(), QString("Лумоний, Лумоша"));
        // The headings end together and the names start together.
        QCOMPARE(f.WinnerHeading->geometry().right(), f.LoserHeading->geometry().right());
        QCOMPARE(f.Winner->x(), f.Loser->x());
        QVERIFY(f.Winner->geometry().right() < f.width());

        // Fills the same dialog again: with one loser left, the heading has to turn back to the
        // singular and the old names have to go.
        f.Fill(Final(4, {0, 4, 2, 1, 3}, {0, 0, 50, 7, 9}, 3), NamesOf(players));
        QCOMPARE(f.LoserHeading->text(), QString("ПРОИГРАЛ:"));
        QCOMPARE(f.Loser->text(), QString("Александр Пушкин"));
        QCOMPARE(f.Winner->text(), QString("Лумоний"));
    }

    // Whatever shows the window's name (a window manager's frame, a taskbar) reads what it is.
    void IsNamedForTheEndOfTheGame() {
        GameOverDialog f;
        QCOMPARE(f.windowTitle(), QString("Игра окончена"));
    }

    // «Новая игра» is what Enter chooses; «Закрыть» and Escape only close the box.
    void ShowsModallyAndClosesByEitherButton_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("newGame");
        QTest::newRow("Enter") << "Enter" << true;
        QTest::newRow("Новая игра") << "Новая игра" << true;
        QTest::newRow("Закрыть") << "Закрыть" << false;
        QTest::newRow("Escape") << "Escape" << false;
    }
    void ShowsModallyAndClosesByEitherButton() {
        QFETCH(QString, answer);
        QFETCH(bool, newGame);
        PlayersDialog players;
        GameOverDialog f;
        // Queued before ShowResult because that call does not return until the box is closed. The
        // cast holds since the box is the one modal dialog open here.
        WhenModal([answer](QDialog* d) {
            auto* box = static_cast<GameOverDialog*>(d);
            QCOMPARE(box->GameOverHeading->text(), QString("Игра окончена!"));
            QVERIFY(box->NewGameButton->isDefault());
            // Side by side within the box, the text of each whole.
            QCOMPARE(box->NewGameButton->y(), box->CloseButton->y());
            QVERIFY(box->NewGameButton->geometry().right() < box->CloseButton->x());
            QVERIFY(box->CloseButton->geometry().right() < box->width());
            for (QPushButton* button : {box->NewGameButton, box->CloseButton})
                QVERIFY(button->fontMetrics().horizontalAdvance(button->text()) < button->width());
            if (answer == "Enter")
                QTest::keyClick(box, Qt::Key_Return);
            else if (answer == "Escape")
                QTest::keyClick(box, Qt::Key_Escape);
            else
                for (QPushButton* button : {box->NewGameButton, box->CloseButton})
                    if (button->text() == answer) QTest::mouseClick(button, Qt::LeftButton);
        });
        f.ShowResult(Final(3, {0, 4, 1, 0, 0}, {0, 0, 0, 0, 0}, 2), NamesOf(players));
        // The choice is read from the closed dialog, so it has to survive the closing.
        QVERIFY(f.isHidden());
        QCOMPARE(f.NewGameChosen(), newGame);
    }
};

QTEST_MAIN(GameOverDialogTest)
#include "game_over_dialog_test.moc"
