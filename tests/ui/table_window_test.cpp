// The table window driven as a player drives it: clicks on cards, the stock and the buttons,
// keys, and what the pictures show afterwards.
#include <QLabel>
#include <QtTest>

#include "ui_fixture.h"

using namespace lumo;
using namespace lumo::testing;

namespace {

const std::vector<int> kSeat3 = {Id(kDiamonds, kKing), Id(kHearts, 10), Id(kClubs, 7),
                                 Id(kClubs, kQueen)};
const std::vector<int> kSeat1 = {Id(kSpades, 6), Id(kDiamonds, 8), Id(kClubs, kAce),
                                 Id(kHearts, 9)};
const int kUpCard = Id(kSpades, 10);

std::unique_ptr<TestForm> DealtTwoPlayerTable(int nextDraw = Id(kDiamonds, 10),
                                              std::vector<int> seat3 = kSeat3) {
    auto form = OpenTable(2, {{0, 1}, {}, {0, 0}}, TwoPlayerDeal(seat3, kSeat1, kUpCard, nextDraw));
    QTest::mouseClick(form->DealButton(), Qt::LeftButton);
    return form;
}

// A point of a hand picture that no other picture of its column covers: its top strip.
void ClickCard(TableWindow& form, int image, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(form.Picture(image), button, {}, QPoint(35, 10));
}

}  // namespace

class TableWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void DealLaysFourCardsPerSeatStackedAsTheyLie();
    void KeysPressTheFocusedDealButton();
    void KeysPressTheFocusedDealButton_data();
    void NamesBesideTheSeatsAreNeverCut();
    void NamesBesideTheSeatsAreNeverCut_data();
    void RefusedCardFlashesAndChangesNothing();
    void RefusedCardFlashesAndChangesNothing_data();
    void AcceptedCardGoesOnThePile();
    void StockAndPassTakeTurns();
    void StockAndPassTakeTurns_data();
    void CtrlF5TogglesPeekWhereverTheFocusIs();
    void CtrlF5TogglesPeekWhereverTheFocusIs_data();
    void PeekShowsHiddenCardsOnlyWhileOn();
    void AbandoningEmptiesTheTableAfterYes();
    void BringFrontAndSendBackKeepColumnsStacked();
    void HandLaidOutAtOnceIsStackedAsInPlay();
};

void TableWindowTest::DealLaysFourCardsPerSeatStackedAsTheyLie() {
    // Four players, seat 1 deals, the seventh of spades is turned up: seat 2 draws two more.
    std::vector<int> order;
    for (int card = 3; card <= 18; ++card)
        order.push_back(card);
    order.push_back(Id(kSpades, 7));
    order.push_back(19);
    order.push_back(20);
    auto form = OpenTable(4, {{}, {}, {}, {0, 1}}, order);
    QTest::mouseClick(form->DealButton(), Qt::LeftButton);
    const GameState& s = form->State();

    for (int seat = 1; seat <= 4; ++seat) {
        const int held = seat == 2 ? 6 : 4;
        QCOMPARE(s.HandCount[seat], held);
        for (int slot = 1; slot <= kHandSlots; ++slot) {
            CardPicture* picture = form->Picture(HandImage(seat, slot));
            const QString expected = slot > held ? QString()
                                     : seat == 4 ? QStringLiteral("BROBOT")
                                                 : Face(s.Hands[seat][slot]);
            QCOMPARE(picture->PictureName(), expected);
        }
        QVERIFY(StackingHolds(*form, seat));
    }
    QCOMPARE(s.Hands[2][5], 19);
    QCOMPARE(s.Hands[1][1], 6);  // the fourth card of the stock
    QCOMPARE(form->Picture(kPileImage)->PictureName(), Face(Id(kSpades, 7)));
    QCOMPARE(form->Picture(kStockImage)->PictureName(), QStringLiteral("BROBOT"));
    QCOMPARE(form->Picture(MoveImage(1))->PictureName(), QStringLiteral("YOURMOVE"));
    QVERIFY(form->Picture(MoveImage(2))->Empty());
    QVERIFY(!form->DealButton()->isVisible());
    QVERIFY(!form->PassButton()->isVisible());
}

void TableWindowTest::KeysPressTheFocusedDealButton_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

void TableWindowTest::KeysPressTheFocusedDealButton() {
    QFETCH(int, key);
    auto form = OpenTable(2, {});
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    form->FocusDealButton();
    QVERIFY(form->DealButton()->hasFocus());
    QTest::keyClick(form->DealButton(), Qt::Key(key));
    QVERIFY(!form->State().GameOver);
    QCOMPARE(form->State().HandCount[1], 4);
    QVERIFY(!form->DealButton()->isVisible());
}

void TableWindowTest::NamesBesideTheSeatsAreNeverCut_data() {
    QTest::addColumn<int>("seat");
    QTest::addColumn<QString>("name");
    for (int seat = 1; seat <= 4; ++seat) {
        const QByteArray at = " at seat " + QByteArray::number(seat);
        QTest::newRow("ten letters" + at) << seat << QStringLiteral("Константин");
        QTest::newRow("ten wide letters" + at) << seat << QStringLiteral("ЖЖЖЖЖЖЖЖЖЖ");
        QTest::newRow("a long typed name" + at) << seat << QStringLiteral("Александр Пушкин");
        QTest::newRow("a very long name" + at) << seat << QString(40, QChar(0x416));
    }
}

// The whole name shows on the felt, clear of the turn marker and of the table's edge.
void TableWindowTest::NamesBesideTheSeatsAreNeverCut() {
    QFETCH(int, seat);
    QFETCH(QString, name);
    auto form = OpenTable(4, {});
    QLabel* label = form->NameLabel(seat);
    form->SetNameLabel(seat, name.toStdString());
    QCOMPARE(label->text(), name);
    QVERIFY(label->width() >= label->sizeHint().width());
    const QRect felt = form->Felt()->rect().adjusted(1, 1, -1, -1);
    QVERIFY2(felt.contains(label->geometry()),
             qPrintable(QString::number(label->geometry().right())));
    if (name.size() <= 10)  // the longest name the files keep
        QVERIFY(!label->geometry().intersects(form->Picture(MoveImage(seat))->geometry()));
    QVERIFY(label->font().pixelSize() >= 7);
    form->SetNameLabel(seat, "Маша");  // a short name takes its place and face again
    QCOMPARE(label->font().pixelSize(), 13);
    QCOMPARE(label->x(), seat <= 2 ? 6 : 518);
}

void TableWindowTest::RefusedCardFlashesAndChangesNothing_data() {
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("image");
    QTest::addColumn<QString>("restored");
    QTest::newRow("seat to move, card that does not fit")
        << 3 << HandImage(3, 1) << Face(kSeat3[0]);
    QTest::newRow("closed hand of a seat not to move") << 3 << HandImage(1, 1) << "BROBOT";
    QTest::newRow("open hand of a seat not to move") << 1 << HandImage(3, 2) << Face(kSeat3[1]);
}

void TableWindowTest::RefusedCardFlashesAndChangesNothing() {
    QFETCH(int, current);
    QFETCH(int, image);
    QFETCH(QString, restored);
    auto form = DealtTwoPlayerTable();
    form->State().CurrentPlayer = current;
    const GameState before = form->State();
    form->watched = image;
    form->pauses.clear();
    form->seenAtPauses.clear();

    ClickCard(*form, image);

    QCOMPARE(form->pauses, std::vector<int>{kFlashMs});
    QCOMPARE(form->seenAtPauses, std::vector<QString>{QStringLiteral("EMPTY")});
    QCOMPARE(form->Picture(image)->PictureName(), restored);
    const GameState& after = form->State();
    QVERIFY(after.Hands == before.Hands && after.Pile == before.Pile);
    QCOMPARE(after.CurrentPlayer, before.CurrentPlayer);
    QCOMPARE(form->Picture(kPileImage)->PictureName(), Face(kUpCard));
}

void TableWindowTest::AcceptedCardGoesOnThePile() {
    auto form = DealtTwoPlayerTable();
    QCOMPARE(form->State().CurrentPlayer, 3);
    ClickCard(*form, HandImage(3, 2));  // ten of hearts on the ten of spades
    QCOMPARE(form->Picture(kPileImage)->PictureName(), Face(Id(kHearts, 10)));
    QVERIFY(form->Picture(HandImage(3, 2))->Empty());
    QCOMPARE(form->State().CurrentPlayer, 1);
    QCOMPARE(form->Picture(MoveImage(1))->PictureName(), QStringLiteral("YOURMOVE"));
    QVERIFY(form->Picture(MoveImage(3))->Empty());
}

void TableWindowTest::StockAndPassTakeTurns_data() {
    QTest::addColumn<int>("nextDraw");
    QTest::addColumn<bool>("mustPass");
    // Seat 3 holds no spade, no ten and no jack: only the drawn card may save the turn.
    QTest::newRow("drawn card fits: Пас offered") << Id(kDiamonds, 10) << true;
    QTest::newRow("nothing fits: the turn passes by itself") << Id(kHearts, 6) << false;
}

void TableWindowTest::StockAndPassTakeTurns() {
    QFETCH(int, nextDraw);
    QFETCH(bool, mustPass);
    const std::vector<int> seat3 = {Id(kDiamonds, kKing), Id(kHearts, 8), Id(kClubs, 7),
                                    Id(kClubs, kQueen)};
    auto form = DealtTwoPlayerTable(nextDraw, seat3);
    GameState& s = form->State();
    QCOMPARE(s.CurrentPlayer, 3);
    QVERIFY(!form->PassButton()->isVisible());

    ClickCard(*form, kStockImage);
    QCOMPARE(s.Hands[3][5], nextDraw);
    QCOMPARE(form->Picture(HandImage(3, 5))->PictureName(), Face(nextDraw));
    QVERIFY(StackingHolds(*form, 3));
    if (!mustPass) {
        QCOMPARE(s.CurrentPlayer, 1);
        QCOMPARE(form->Picture(kStockImage)->PictureName(), QStringLiteral("BROBOT"));
        QVERIFY(!form->PassButton()->isVisible());
        return;
    }
    QCOMPARE(form->Picture(kStockImage)->PictureName(), QStringLiteral("BROBOT2"));
    QVERIFY(form->PassButton()->isVisible() && form->PassButton()->isEnabled());
    ClickCard(*form, kStockImage);  // one card a turn
    QCOMPARE(s.HandCount[3], 5);

    QTest::mouseClick(form->PassButton(), Qt::LeftButton);
    QCOMPARE(s.CurrentPlayer, 1);
    QCOMPARE(form->Picture(kStockImage)->PictureName(), QStringLiteral("BROBOT"));
    QVERIFY(!form->PassButton()->isVisible());
    QCOMPARE(form->Picture(MoveImage(1))->PictureName(), QStringLiteral("YOURMOVE"));
}

void TableWindowTest::CtrlF5TogglesPeekWhereverTheFocusIs_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("toggles");
    for (const char* target : {"window", "PassButton", "DealButton", "ScoreTable"}) {
        QTest::addRow("Ctrl+F5 on %s", target) << target << int(Qt::ControlModifier) << true;
        QTest::addRow("F5 on %s", target) << target << int(Qt::NoModifier) << false;
        QTest::addRow("Ctrl+Shift+F5 on %s", target)
            << target << int(Qt::ControlModifier | Qt::ShiftModifier) << false;
    }
}

void TableWindowTest::CtrlF5TogglesPeekWhereverTheFocusIs() {
    QFETCH(QString, target);
    QFETCH(int, modifiers);
    QFETCH(bool, toggles);
    auto form = OpenTable(2, {});
    form->PassButton()->show();
    QWidget* widget = target == "window"       ? static_cast<QWidget*>(form.get())
                      : target == "PassButton" ? form->PassButton()
                      : target == "DealButton" ? form->DealButton()
                                               : static_cast<QWidget*>(form->ScoreTable());
    QTest::keyClick(widget, Qt::Key_F5, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(form->State().PeekMode, toggles);
    QTest::keyClick(widget, Qt::Key_F5, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(form->State().PeekMode, false);
}

void TableWindowTest::PeekShowsHiddenCardsOnlyWhileOn() {
    auto form = DealtTwoPlayerTable();  // seat 1 face down, seat 3 face up
    auto peek = [&](int image) {
        form->watched = image;
        form->seenAtPauses.clear();
        QTest::mousePress(form->Picture(image), Qt::RightButton, {}, QPoint(35, 10));
        QTest::mouseRelease(form->Picture(image), Qt::RightButton, {}, QPoint(35, 10));
        return form->seenAtPauses;
    };
    const std::vector<QString> nothing;
    QCOMPARE(peek(HandImage(1, 1)), nothing);  // the peek is off

    QTest::keyClick(form.get(), Qt::Key_F5, Qt::ControlModifier);
    QCOMPARE(peek(HandImage(1, 1)), std::vector<QString>{Face(kSeat1[0])});
    QCOMPARE(form->Picture(HandImage(1, 1))->PictureName(), QStringLiteral("BROBOT"));
    QCOMPARE(peek(HandImage(3, 1)), nothing);  // face up anyway
    QCOMPARE(peek(HandImage(1, 5)), nothing);  // no card
    QCOMPARE(peek(kStockImage), std::vector<QString>{Face(Id(kDiamonds, 10))});
    QCOMPARE(form->Picture(kStockImage)->PictureName(), QStringLiteral("BROBOT"));
    QCOMPARE(form->pauses.back(), kPeekMs);
}

void TableWindowTest::AbandoningEmptiesTheTableAfterYes() {
    auto form = DealtTwoPlayerTable();
    form->State().PlayerKind[3] = 1;  // a computer name beside seat 3 ...
    form->PlayersBox()->SetFrom(form->State());
    form->SetNameLabel(3, form->SeatName(3));
    form->SetPointsLabel(3, "12");  // ... and points of an earlier round
    form->confirmAbandon = [] { return false; };
    form->Command("EndGame")->trigger();
    QVERIFY(!form->State().GameOver);
    QCOMPARE(form->Picture(kPileImage)->PictureName(), Face(kUpCard));

    form->confirmAbandon = nullptr;
    ModalAnswerer answerer(QStringLiteral("Да"));
    form->Command("EndGame")->trigger();
    QCOMPARE(answerer.lastText, QStringLiteral("Закончить игру?"));
    const GameState& s = form->State();
    QVERIFY(s.GameOver && s.RoundOver);
    for (int image = 1; image <= kLastImage; ++image) {
        QCOMPARE(form->Picture(image)->PictureName(),
                 image == kStockImage ? QStringLiteral("BROBOT2") : QString());
        if (image <= kHandSlots * kSeats) QCOMPARE(s.SlotTag[image], 0);
    }
    QCOMPARE(s.StockArmed, 0);
    QVERIFY(!form->PassButton()->isVisible());
    QCOMPARE(form->ScoreTable()->BodyColour(), QApplication::palette().color(QPalette::Window));
    QVERIFY(form->Command("NewGame")->isEnabled());
    QVERIFY(!form->Command("EndGame")->isEnabled());
    QCOMPARE(form->NameLabel(3)->text(), QStringLiteral("Лумик"));
    QCOMPARE(form->PointsLabel(3)->text(), QStringLiteral("12"));
}

// Seat 1 holds slots 1 to 9 and plays slot 5; the next card goes to slot 5 and lies behind
// picture 1 and in front of picture 9.
void TableWindowTest::BringFrontAndSendBackKeepColumnsStacked() {
    auto form = OpenTable(2, {});
    GameState& s = form->State();
    for (int slot = 1; slot <= 9; ++slot) {
        s.Hands[1][slot] = slot;
        s.SlotTag[HandImage(1, slot)] = slot;
        form->ShowPicture(HandImage(1, slot), CardPictureName(slot));
        form->BringFront(HandImage(1, slot), 1);
    }
    QVERIFY(StackingHolds(*form, 1));
    const QObjectList& order = form->Felt()->children();
    auto index = [&](int image) { return order.indexOf(form->Picture(image)); };

    s.Hands[1][5] = 0;
    s.SlotTag[5] = 0;
    form->ClearPicture(5);
    form->SendBack(5, 1);
    QVERIFY(StackingHolds(*form, 1));

    s.Hands[1][5] = 20;
    s.SlotTag[5] = 5;
    form->ShowPicture(5, CardPictureName(20));
    form->BringFront(5, 1);
    QVERIFY(StackingHolds(*form, 1));
    QVERIFY(index(1) > index(5) && index(5) > index(9));
}

// A restored game lays a hand out in one go; seat 3 sits at the top, so its second row must come
// in front of the first although the window was created the other way round.
void TableWindowTest::HandLaidOutAtOnceIsStackedAsInPlay() {
    auto form = OpenTable(2, {});
    GameState& s = form->State();
    for (int slot = 1; slot <= 8; ++slot) {
        s.Hands[3][slot] = slot;
        s.SlotTag[HandImage(3, slot)] = slot;
        form->ShowPicture(HandImage(3, slot), CardPictureName(slot));
    }
    QVERIFY(!StackingHolds(*form, 3));
    form->StackHand(3);
    QVERIFY(StackingHolds(*form, 3));
}

QTEST_MAIN(TableWindowTest)
#include "table_window_test.moc"
