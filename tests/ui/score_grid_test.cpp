// The score table as rounds are scored into it: names, numbers, letters, widths, scrolling.
#include <QLabel>
#include <QScrollBar>
#include <QToolTip>
#include <QtTest>

#include "ui_fixture.h"

using namespace lumo;
using namespace lumo::testing;

namespace {

// Width of one column while the table is not narrow: one pixel goes between neighbouring columns
// and two more are kept aside, and the division drops the remainder. At 180 pixels and 3 columns
// that is (180 - 2 - 2) / 3 = 58.
int NormalWidth(const ScoreGrid& grid, int columns) {
    return (grid.width() - (columns - 1) - 2) / columns;
}

// Left in a hand, this card adds nothing to the seat's score, so a round can be scored against a
// seat without moving its number.
const int kNine = CardId(kSpades, 9);

}  // namespace

// Every test opens a table of its own, so none depends on the rounds scored by another.
class ScoreGridTest : public QObject {
    Q_OBJECT
  private slots:
    void NewGameShowsHeaderAndOneBlankRow();
    void NewGameShowsHeaderAndOneBlankRow_data();
    void RoundsFillRowsWithNumbersAndLetters();
    void TwentyFifthRowNarrowsAndNewRowsStayInView();
    void RestoredHistoryRebuildsRowsAndWidths();
    void LongNamesKeepTheirEndsAndShowWholeInATooltip();
    void HeadersAreNeverCut_data();
    void HeadersAreNeverCut();
};

// With two players the second column belongs to seat 3, not seat 2, so the seats are listed in
// column order instead of being counted up.
void ScoreGridTest::NewGameShowsHeaderAndOneBlankRow_data() {
    QTest::addColumn<int>("players");
    QTest::addColumn<QList<int>>("seats");
    QTest::newRow("two players: seats 1 and 3") << 2 << QList<int>{1, 3};
    QTest::newRow("three players") << 3 << QList<int>{1, 2, 3};
    QTest::newRow("four players") << 4 << QList<int>{1, 2, 3, 4};
}

void ScoreGridTest::NewGameShowsHeaderAndOneBlankRow() {
    QFETCH(int, players);
    QFETCH(QList<int>, seats);
    // The entries stand for seats 1 to 4. Seat 3 is the only person here, so its header comes from
    // PlayerNames and the others show computer names.
    auto window = OpenTable(players, {{1, 0}, {1, 0}, {0, 0}, {1, 0}});
    window->State().ComputerNameIndex = {0, 1, 2, 0, 2};
    window->State().PlayerNames[3] = "\xc2\xe0\xf1\xff";  // "Вася" in Windows-1251
    // The names go into the state first; the players' box and then the table are brought up to
    // date from there before anything is compared.
    window->PlayersBox()->SetFrom(window->State());
    window->Game().ResetTable();
    SettleAll();
    const ScoreGrid& grid = *window->ScoreTable();
    QCOMPARE(grid.ColumnCount(), players);
    QCOMPARE(grid.RowCount(), 2);
    QVERIFY(grid.BodyBlank());
    QCOMPARE(grid.ColumnWidth(), NormalWidth(grid, players));
    for (int c = 0; c < players; ++c) {
        QCOMPARE(grid.CellText(c, 0), QString::fromStdString(window->SeatName(seats[c])));
        QCOMPARE(grid.CellText(c, 1), QString());
    }
    // Seat 3 stands in column 1 of a two-player table and in column 2 otherwise. The match also
    // shows that the Windows-1251 bytes reach the cell as Unicode.
    QCOMPARE(grid.CellText(players == 2 ? 1 : 2, 0), QStringLiteral("Вася"));
}

void ScoreGridTest::RoundsFillRowsWithNumbersAndLetters() {
    auto window = OpenTable(3, {});
    const ScoreGrid& grid = *window->ScoreTable();
    GameState& s = window->State();

    // Seat 1 goes out with the queen of spades and gets -20, while seats 2 and 3 are left with a
    // nine each and stay at 0.
    ScoreRoundOn(*window, 1, CardId(kSpades, kQueen), {{2, {kNine}}, {3, {kNine}}});
    QCOMPARE(grid.RowCount(), 2);  // the blank row took the first round
    QVERIFY(!grid.BodyBlank());
    QCOMPARE(grid.CellText(0, 1), QStringLiteral("-20"));
    QCOMPARE(grid.CellText(1, 1), QStringLiteral("0"));
    QCOMPARE(window->PointsLabel(1)->text(), QStringLiteral("-20"));

    // The live state is set just below the next letter, which saves playing many rounds. The ace
    // left in seat 2's hand then carries it over, and the cell shows the second letter's picture
    // in place of a number.
    s.Scores[2] = 95;
    s.Letters[2] = 1;
    ScoreRoundOn(*window, 3, CardId(kClubs, 10), {{1, {kNine}}, {2, {CardId(kHearts, kAce)}}});
    QCOMPARE(grid.RowCount(), 3);
    QCOMPARE(grid.CellPicture(1, 2), QStringLiteral("LET2"));
    QCOMPARE(grid.CellText(1, 2), QString());
    QCOMPARE(grid.CellText(0, 2), QStringLiteral("-20"));

    // Seat 2 is left with a ten and shows 10, so its count began again from nothing after the
    // letters.
    ScoreRoundOn(*window, 3, CardId(kClubs, 10), {{1, {kNine}}, {2, {CardId(kHearts, 10)}}});
    QCOMPARE(grid.CellText(1, 3), QStringLiteral("10"));  // a number again after the letters
    QCOMPARE(grid.CellPicture(1, 3), QString());
}

void ScoreGridTest::TwentyFifthRowNarrowsAndNewRowsStayInView() {
    auto window = OpenTable(4, {});
    const ScoreGrid& grid = *window->ScoreTable();
    for (int round = 1; round <= 30; ++round) {
        ScoreRoundOn(*window, 1, CardId(kClubs, 10), {{2, {kNine}}, {3, {kNine}}, {4, {kNine}}});
        // Three pixels separate the four columns; from the 25th round 20 are kept aside instead of
        // 2. A grid 180 wide goes from (180 - 3 - 2) / 4 = 43 to (180 - 3 - 20) / 4 = 39.
        const int width = grid.width() - 3 - (round >= 25 ? 20 : 2);
        QCOMPARE(grid.ColumnWidth(), width / 4);
        QCOMPARE(grid.RowCount(), round == 1 ? 2 : round + 1);
        // The last row in view must reach the newest one. After round 30 that is row 30, so with
        // 12 rows visible the top row has to be at least 19.
        QVERIFY(grid.TopRow() + grid.VisibleBodyRows() - 1 >= grid.RowCount() - 1);
    }
    QVERIFY(grid.verticalScrollBar()->isVisible() || grid.VisibleBodyRows() >= 30);
}

void ScoreGridTest::RestoredHistoryRebuildsRowsAndWidths() {
    auto window = OpenTable(3, {});
    // Thirty rounds and the header make 31 rows, past the 25 at which columns narrow. Restoring an
    // empty history afterwards must bring back both the blank row and the normal width.
    window->ScoreTable()->Restore(3, 30);
    QCOMPARE(window->ScoreTable()->RowCount(), 31);
    QVERIFY(window->ScoreTable()->IsNarrow());
    window->ScoreTable()->Restore(3, 0);
    QCOMPARE(window->ScoreTable()->RowCount(), 2);
    QVERIFY(window->ScoreTable()->BodyBlank());
    QCOMPARE(window->ScoreTable()->ColumnWidth(), NormalWidth(*window->ScoreTable(), 3));
}

QTEST_MAIN(ScoreGridTest)
// Four computer seats share the narrow header: each name keeps its start and its seat number,
// every line of it fits its column, and the whole name is the cell's tooltip.
void ScoreGridTest::LongNamesKeepTheirEndsAndShowWholeInATooltip() {
    auto window = OpenTable(4, {{1, 0}, {1, 0}, {1, 0}, {1, 0}});
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    ScoreGrid* grid = window->ScoreTable();
    for (int column = 0; column < 4; ++column) {
        const QString name = grid->CellText(column, 0);
        const QString shown = grid->ShownText(column, 0);
        for (const QString& line : shown.split(QLatin1Char('\n')))
            QVERIFY2(QFontMetrics(grid->font()).horizontalAdvance(line) <=
                         grid->CellRect(column, 0).width(),
                     qPrintable(shown));
        // All four seats are in play, so the seat number is the column plus one.
        QVERIFY2(shown.endsWith(QStringLiteral("(%1)").arg(column + 1)), qPrintable(shown));
        QCOMPARE(shown.left(1), name.left(1));

        const QPoint at = grid->CellRect(column, 0).center();
        // The event is sent straight to the viewport, so no mouse has to hover; it needs the same
        // point in the viewport's and in screen coordinates.
        QHelpEvent help(QEvent::ToolTip, at, grid->viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid->viewport(), &help);
        // A name merely broken over two lines also differs from the whole one, so its tooltip is
        // checked too.
        if (shown != name) QTRY_COMPARE(QToolTip::text(), name);
        QToolTip::hideText();
    }
}

// Four computers' names over the columns stay whole at every screen, also once the scroll bar of
// a long game takes its room: a name too wide for one line stands on two.
void ScoreGridTest::HeadersAreNeverCut_data() {
    QTest::addColumn<QSize>("window");
    QTest::addColumn<int>("rounds");
    for (const QSize size : {QSize(800, 577), QSize(1280, 800), QSize(1920, 1080)}) {
        const QString at = QStringLiteral("%1 x %2").arg(size.width()).arg(size.height());
        QTest::newRow(qPrintable(at + ", a new game")) << size << 0;
        // Thirty rounds are enough to make the columns narrow, the tightest case for the names.
        QTest::newRow(qPrintable(at + ", with the scroll bar")) << size << 30;
    }
}

void ScoreGridTest::HeadersAreNeverCut() {
    QFETCH(QSize, window);
    QFETCH(int, rounds);
    auto table = OpenTable(4, {{1, 0}, {1, 0}, {1, 0}, {1, 0}});
    table->resize(window);
    QTRY_VERIFY(table->centralWidget()->width() > 0);
    table->ScoreTable()->Restore(4, rounds);
    // Pending layout and scroll bar changes have to run before the cells are measured.
    QCoreApplication::processEvents();
    ScoreGrid* grid = table->ScoreTable();
    QCOMPARE(grid->IsNarrow(), rounds > 0);
    QFont bold = grid->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    for (int column = 0; column < 4; ++column) {
        const QString shown = grid->ShownText(column, 0);
        // A line break may only stand where the name has a space: with the breaks turned back, the
        // text must equal the whole name, so a shortened one fails. The copy keeps shown unchanged
        // for the line checks below.
        QCOMPARE(QString(shown).replace(QLatin1Char('\n'), QLatin1Char(' ')),
                 grid->CellText(column, 0));
        const QRect cell = grid->CellRect(column, 0);
        for (const QString& line : shown.split(QLatin1Char('\n')))
            QVERIFY2(metrics.horizontalAdvance(line) <= cell.width() - 2, qPrintable(line));
        // One break means two lines, so the text needs one line height more than it has breaks.
        QVERIFY(shown.count(QLatin1Char('\n')) * metrics.height() + metrics.height() <=
                cell.height());
        // Clear of the scroll bar.
        if (grid->verticalScrollBar()->isVisible())
            QVERIFY(cell.right() < grid->viewport()->width());
    }
}

#include "score_grid_test.moc"
