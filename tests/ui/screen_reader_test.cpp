// The table as a screen reader walks it: every card, the pile, the ordered suit and the stock
// named as a person says them, the status line and the log heard as they change, and the
// window's focus in the hand of the person to move.
#include <QAccessible>
#include <QListWidget>
#include <QStatusBar>
#include <QtTest>

#include "ui/score_panel.h"
#include "ui_fixture.h"

using namespace lumo;
using namespace lumo::testing;

namespace {

// Seat 3 (open) moves first on the ten of spades; seat 1's cards lie face down.
const std::vector<int> kSeat3 = {Id(kDiamonds, kKing), Id(kHearts, 10), Id(kClubs, 7),
                                 Id(kSpades, kAce)};
const std::vector<int> kSeat1 = {Id(kSpades, 6), Id(kDiamonds, 8), Id(kClubs, kAce),
                                 Id(kHearts, 9)};
const int kUpCard = Id(kSpades, 10);

std::unique_ptr<WatchedWindow> DealtTable() {
    auto window = OpenTable(2, {{0, 1}, {}, {0, 0}},
                            TwoPlayerDeal(kSeat3, kSeat1, kUpCard, Id(kDiamonds, 10)));
    QTest::mouseClick(window->DealButton(), Qt::LeftButton);
    SettleAll();
    return window;
}

// The pictures of the accessible tree under the window, by their number.
void Walk(QAccessibleInterface* node, std::map<int, QAccessibleInterface*>& pictures,
          int depth = 0) {
    if (node == nullptr || depth > 40) return;
    if (auto* picture = qobject_cast<CardPicture*>(node->object()))
        pictures[picture->Number()] = node;
    for (int i = 0; i < node->childCount(); ++i)
        Walk(node->child(i), pictures, depth + 1);
}

std::map<int, QAccessibleInterface*> PicturesOf(QWidget& window) {
    std::map<int, QAccessibleInterface*> pictures;
    Walk(QAccessible::queryAccessibleInterface(&window), pictures);
    return pictures;
}

QString Said(QAccessibleInterface* node) {
    return node == nullptr ? QStringLiteral("<absent>") : node->text(QAccessible::Name);
}

}  // namespace

class ScreenReaderTest : public QObject {
    Q_OBJECT
  private slots:
    void CardsAreNamedAsAPersonSaysThem();
    void TheFocusRestsInTheHandToMove();
    void StatusAndLogLinesAreHeard();
};

void ScreenReaderTest::CardsAreNamedAsAPersonSaysThem() {
    const auto window = DealtTable();
    QCOMPARE(window->State().CurrentPlayer, 3);
    auto pictures = PicturesOf(*window);

    const QString open[] = {QStringLiteral("Король бубён"), QStringLiteral("Десятка червей"),
                            QStringLiteral("Семёрка треф"), QStringLiteral("Туз пик")};
    for (int slot = 0; slot < 4; ++slot) {
        const int image = HandImage(3, slot);
        QAccessibleInterface* node = pictures[image];
        QVERIFY2(node != nullptr, qPrintable(QString::number(image)));
        const QString expected = window->Picture(image)->Marked()
                                     ? open[slot] + QStringLiteral(", можно положить")
                                     : open[slot];
        QCOMPARE(Said(node), expected);
        QCOMPARE(node->role(), QAccessible::Button);
        QVERIFY(node->state().focusable);
    }
    QVERIFY(window->Picture(HandImage(3, 1))->Marked());  // a ten on a ten
    for (int slot = 0; slot < 4; ++slot) {
        QCOMPARE(Said(pictures[HandImage(1, slot)]), QStringLiteral("Закрытая карта"));
        QCOMPARE(pictures[HandImage(1, slot)]->role(), QAccessible::Button);
    }

    QCOMPARE(Said(pictures[kPileImage]), QStringLiteral("Сброс: Десятка пик"));
    QCOMPARE(pictures[kPileImage]->role(), QAccessible::Graphic);
    const int left = window->State().StockLeft();
    QVERIFY(left > 4);
    QCOMPARE(
        Said(pictures[kStockImage]),
        QStringLiteral("Колода, %1 %2")
            .arg(left)
            .arg(left % 10 >= 2 && left % 10 <= 4 && (left / 10) % 10 != 1 ? QStringLiteral("карты")
                 : left % 10 == 1 && left % 100 != 11 ? QStringLiteral("карта")
                                                      : QStringLiteral("карт")));
    QCOMPARE(pictures[kStockImage]->role(), QAccessible::Button);

    // Every picture that shows something says what; one that shows nothing says nothing.
    for (const auto& [image, node] : pictures)
        QCOMPARE(Said(node).isEmpty(), window->Picture(image)->Empty());

    // A card laid: the pile tells the new one, the hand has one card less.
    QTest::mouseClick(window->Picture(HandImage(3, 1)), Qt::LeftButton, {}, QPoint(35, 10));
    SettleAll();
    pictures = PicturesOf(*window);
    QCOMPARE(Said(pictures[kPileImage]), QStringLiteral("Сброс: Десятка червей"));
}

void ScreenReaderTest::TheFocusRestsInTheHandToMove() {
    const auto window = DealtTable();
    auto* focused = qobject_cast<CardPicture*>(window->focusWidget());
    QVERIFY2(focused != nullptr, window->focusWidget() == nullptr
                                     ? "nothing"
                                     : window->focusWidget()->metaObject()->className());
    QVERIFY(IsHandImage(focused->Number()));
    QCOMPARE(SeatOfImage(focused->Number()), 3);
    QCOMPARE(window->ScoreTable()->accessibleName(), QStringLiteral("Таблица очков"));
}

void ScreenReaderTest::StatusAndLogLinesAreHeard() {
    const auto window = DealtTable();
    QListWidget* log = window->ScoreSide()->Log();
    QVERIFY(log->count() > 0);
    QCOMPARE(log->accessibleDescription(), log->item(log->count() - 1)->text());

    // The king of diamonds may not go on the ten of spades: the status line says why.
    QVERIFY(!window->Picture(HandImage(3, 0))->Marked());
    QTest::mouseClick(window->Picture(HandImage(3, 0)), Qt::LeftButton, {}, QPoint(35, 10));
    SettleAll();
    const QString told = window->statusBar()->currentMessage();
    QVERIFY(!told.isEmpty());
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(window->statusBar());
    QCOMPARE(bar->text(QAccessible::Name), told);
}

QTEST_MAIN(ScreenReaderTest)
#include "screen_reader_test.moc"
