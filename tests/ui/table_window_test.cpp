// The table window driven as a player drives it: clicks on cards, the stock and the buttons,
// keys, and what the pictures show afterwards.
#include <QLabel>
#include <QMenuBar>
#include <QtTest>

#include "ui/dialogs/game_over_dialog.h"
#include "ui/dialogs/suit_order_dialog.h"
#include "ui_fixture.h"

using namespace lumo;
using namespace lumo::testing;

namespace {

const std::vector<int> kSeat3 = {Id(kDiamonds, kKing), Id(kHearts, 10), Id(kClubs, 7),
                                 Id(kClubs, kQueen)};
const std::vector<int> kSeat1 = {Id(kSpades, 6), Id(kDiamonds, 8), Id(kClubs, kAce),
                                 Id(kHearts, 9)};
const int kUpCard = Id(kSpades, 10);

std::unique_ptr<WatchedWindow> DealtTwoPlayerTable(int nextDraw = Id(kDiamonds, 10),
                                                   std::vector<int> seat3 = kSeat3) {
    auto window =
        OpenTable(2, {{0, 1}, {}, {0, 0}}, TwoPlayerDeal(seat3, kSeat1, kUpCard, nextDraw));
    QTest::mouseClick(window->DealButton(), Qt::LeftButton);
    SettleAll();
    return window;
}

// A point of a hand picture that no other picture of its column covers: its top strip.
void ClickCard(TableWindow& window, int image, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(window.Picture(image), button, {}, QPoint(35, 10));
    SettleAll();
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
    void NewBackGoesOnTheStockAndTheClosedHands();
    void BringFrontAndSendBackKeepColumnsStacked();
    void HandLaidOutAtOnceIsStackedAsInPlay();
    void TurnBadgeNamesTheSeatByItsHand_data();
    void TurnBadgeNamesTheSeatByItsHand();
    void AfterARoundTheBadgeStandsByWhoDeals_data();
    void AfterARoundTheBadgeStandsByWhoDeals();
    void ComputersShowTheirLevelByTheirNames();
    void DialogsOverTheTableAreMadeWhenFirstOpened();
};

namespace {

// The badge stands on its seat's line, after the name, and that line runs along the seat's hand.
void CheckBadgePlace(const TableWindow& window, int seat) {
    const TableLayout& layout = window.Layout();
    const QRect line = layout.NameLine(seat);
    const QRect room = layout.HandRoom(seat);
    const QWidget* badge = window.Scene()->TurnBadge(seat);
    QVERIFY(line.contains(badge->geometry()));
    QVERIFY(line.contains(window.NameLabel(seat)->geometry()));
    QVERIFY(badge->x() > window.NameLabel(seat)->geometry().right());
    QCOMPARE(line.left(), room.left());
    if (TableLayout::IsBottomSeat(seat))
        QVERIFY(line.top() >= room.bottom() && line.top() - room.bottom() <= layout.Scaled(8));
    else
        QVERIFY(room.top() >= line.bottom() && room.top() - line.bottom() <= layout.Scaled(8));
    for (int other = 1; other <= kSeats; ++other)
        if (other != seat) QVERIFY(window.Scene()->TurnBadge(other)->isHidden());
}

}  // namespace

void TableWindowTest::TurnBadgeNamesTheSeatByItsHand_data() {
    QTest::addColumn<int>("seat");
    QTest::addColumn<bool>("here");
    QTest::addColumn<QSize>("size");
    for (const QSize size : {QSize(1600, 1000), QSize(800, 560)}) {
        const QString at = QStringLiteral(" at %1 x %2").arg(size.width()).arg(size.height());
        QTest::newRow(qPrintable("the person at this screen" + at)) << 1 << true << size;
        QTest::newRow(qPrintable("a computer at the top left" + at)) << 2 << false << size;
        QTest::newRow(qPrintable("a computer at the top right" + at)) << 3 << false << size;
        QTest::newRow(qPrintable("a computer at the bottom right" + at)) << 4 << false << size;
    }
}

// «ВАШ ХОД» only for a person at this screen; anyone else's turn names the seat, whole: the
// level's tag gives way where the line is short.
void TableWindowTest::TurnBadgeNamesTheSeatByItsHand() {
    QFETCH(int, seat);
    QFETCH(bool, here);
    QFETCH(QSize, size);
    auto window = OpenTable(4, {{0, 0}, {1, 0}, {1, 0}, {1, 0}});
    window->resize(size);
    QTRY_COMPARE(window->size(), size);
    QCoreApplication::processEvents();
    window->Scene()->ShowTurn(seat);
    const QString name = QString::fromStdString(window->SeatName(seat));
    QCOMPARE(BadgeOf(*window, seat),
             here ? QStringLiteral("ВАШ ХОД") : QStringLiteral("Ходит ") + name);
    CheckBadgePlace(*window, seat);
}

void TableWindowTest::AfterARoundTheBadgeStandsByWhoDeals_data() {
    QTest::addColumn<QList<int>>("kinds");  // of seats 1 to 3
    QTest::addColumn<int>("out");
    QTest::addColumn<int>("badged");
    QTest::addColumn<QString>("text");
    QTest::newRow("the person went out") << QList<int>{0, 1, 1} << 1 << 1 << "ВАШ ХОД";
    QTest::newRow("a computer went out: the person deals")
        << QList<int>{0, 1, 1} << 2 << 1 << "ВАШ ХОД";
    QTest::newRow("two persons: the one who went out")
        << QList<int>{0, 1, 0} << 3 << 3 << "ВАШ ХОД";
    QTest::newRow("two persons: the next after the computer")
        << QList<int>{0, 1, 0} << 2 << 3 << "ВАШ ХОД";
}

// After a round the badge stands beside whoever must press «Раздать».
void TableWindowTest::AfterARoundTheBadgeStandsByWhoDeals() {
    QFETCH(QList<int>, kinds);
    QFETCH(int, out);
    QFETCH(int, badged);
    QFETCH(QString, text);
    auto window = OpenTable(3, {{kinds[0], 0}, {kinds[1], 0}, {kinds[2], 0}});
    const int nine = Id(kSpades, 9);
    std::map<int, std::vector<int>> hands;
    for (int seat = 1; seat <= 3; ++seat)
        if (seat != out) hands[seat] = {nine};
    ScoreRoundOn(*window, out, Id(kClubs, kQueen), hands);
    QCOMPARE(window->State().phase, Phase::RoundOver);
    QVERIFY(window->DealButton()->isVisible());
    QCOMPARE(BadgeOf(*window, badged), text);
    CheckBadgePlace(*window, badged);
}

// Each computer's name carries a small mark of its level, told whole in its tooltip; a person's
// carries none.
void TableWindowTest::ComputersShowTheirLevelByTheirNames() {
    auto window = OpenTable(3, {{0, 0}, {1, 0}, {1, 0}});
    SeatLevels levels = kClassicSeats;
    levels[2] = ComputerLevel::Easy;
    levels[3] = ComputerLevel::Expert;
    window->Game().SetSeatLevels(levels);
    window->Scene()->ShowSeatNames();
    TableScene* scene = window->Scene();
    QVERIFY(scene->LevelMark(1)->isHidden());
    QCOMPARE(window->NameLabel(1)->toolTip(), QString());
    const std::pair<int, QString> shown[] = {{2, QStringLiteral("Лёгкий")},
                                             {3, QStringLiteral("Эксперт")}};
    for (const auto& [seat, word] : shown) {
        QLabel* mark = scene->LevelMark(seat);
        QVERIFY(!mark->isHidden());
        QCOMPARE(mark->text(), word);
        QVERIFY(mark->toolTip().contains(word));
        QCOMPARE(window->NameLabel(seat)->toolTip(), mark->toolTip());
        QVERIFY(window->Layout().NameLine(seat).contains(mark->geometry()));
        QVERIFY(mark->x() > window->NameLabel(seat)->geometry().right());
    }
}

void TableWindowTest::DealLaysFourCardsPerSeatStackedAsTheyLie() {
    // Four players, seat 1 deals, the seventh of spades is turned up: seat 2 draws two more.
    std::vector<int> order;
    for (int card = 3; card <= 18; ++card)
        order.push_back(card);
    order.push_back(Id(kSpades, 7));
    order.push_back(19);
    order.push_back(20);
    auto window = OpenTable(4, {{}, {}, {}, {0, 1}}, order);
    QTest::mouseClick(window->DealButton(), Qt::LeftButton);
    SettleAll();
    const GameState& s = window->State();

    for (int seat = 1; seat <= 4; ++seat) {
        const int held = seat == 2 ? 6 : 4;
        QCOMPARE(s.HandCount[seat], held);
        for (int slot = 0; slot < kHandSlots; ++slot) {
            CardPicture* picture = window->Picture(HandImage(seat, slot));
            const QString expected = slot >= held ? QString()
                                     : seat == 4  ? QStringLiteral("BROBOT")
                                                  : Face(s.Hands[seat][slot]);
            QCOMPARE(picture->PictureName(), expected);
        }
        QVERIFY(StackingHolds(*window, seat));
    }
    QCOMPARE(s.Hands[2][4], 19);
    QCOMPARE(s.Hands[1][0], 6);  // the fourth card of the stock
    QCOMPARE(window->Picture(kPileImage)->PictureName(), Face(Id(kSpades, 7)));
    QCOMPARE(window->Picture(kStockImage)->PictureName(), QStringLiteral("BROBOT"));
    QCOMPARE(BadgeOf(*window, 1), QStringLiteral("ВАШ ХОД"));
    QCOMPARE(BadgeOf(*window, 2), QString());
    QVERIFY(!window->DealButton()->isVisible());
    QVERIFY(!window->PassButton()->isVisible());
}

void TableWindowTest::KeysPressTheFocusedDealButton_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

void TableWindowTest::KeysPressTheFocusedDealButton() {
    QFETCH(int, key);
    auto window = OpenTable(2, {});
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    window->DealButton()->setFocus();
    QVERIFY(window->DealButton()->hasFocus());
    QTest::keyClick(window->DealButton(), Qt::Key(key));
    SettleAll();
    QVERIFY(window->State().GameRunning());
    QCOMPARE(window->State().HandCount[1], 4);
    QVERIFY(!window->DealButton()->isVisible());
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

// The whole name shows on the felt, clear of the turn badge, of the other name on its side and
// of the table's edge, at least as large as the menu's text when the files could keep it.
void TableWindowTest::NamesBesideTheSeatsAreNeverCut() {
    QFETCH(int, seat);
    QFETCH(QString, name);
    auto window = OpenTable(4, {});
    QLabel* label = window->NameLabel(seat);
    window->Scene()->ShowTurn(seat);
    window->Scene()->SetNameLabel(seat, name.toStdString());
    QCOMPARE(label->accessibleName(), name);
    QCOMPARE(label->text().remove(QLatin1Char('\n')).remove(QLatin1Char(' ')),
             QString(name).remove(QLatin1Char(' ')));
    QVERIFY(label->width() >= label->sizeHint().width());
    QVERIFY(label->height() >= label->sizeHint().height());
    const QRect felt = window->Felt()->rect().adjusted(1, 1, -1, -1);
    QVERIFY2(felt.contains(label->geometry()),
             qPrintable(QString::number(label->geometry().right())));
    const int neighbour = seat == 1 ? 2 : seat == 2 ? 1 : seat == 3 ? 4 : 3;
    QVERIFY(!label->geometry().intersects(window->NameLabel(neighbour)->geometry()));
    if (name.size() <= 10) {  // the longest name the files keep
        QVERIFY(!BadgeOf(*window, seat).isEmpty());
        for (int other = 1; other <= kSeats; ++other)
            QVERIFY(!label->geometry().intersects(window->Scene()->TurnBadge(other)->geometry()));
        QVERIFY(!label->geometry().intersects(window->PointsLabel(seat)->geometry()));
        QVERIFY(label->font().pixelSize() >= QFontInfo(window->menuBar()->font()).pixelSize());
    }
    QVERIFY(label->font().pixelSize() >= 7);
    window->Scene()->SetNameLabel(seat, "Маша");  // a short name takes its place and face again
    QCOMPARE(label->font().pixelSize(), window->Layout().NameFontSize());
    QCOMPARE(label->x(), window->Layout().NameAt(seat).x());
}

void TableWindowTest::RefusedCardFlashesAndChangesNothing_data() {
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("image");
    QTest::addColumn<QString>("restored");
    QTest::newRow("seat to move, card that does not fit")
        << 3 << HandImage(3, 0) << Face(kSeat3[0]);
    QTest::newRow("closed hand of a seat not to move") << 3 << HandImage(1, 0) << "BROBOT";
    QTest::newRow("open hand of a seat not to move") << 1 << HandImage(3, 1) << Face(kSeat3[1]);
}

void TableWindowTest::RefusedCardFlashesAndChangesNothing() {
    QFETCH(int, current);
    QFETCH(int, image);
    QFETCH(QString, restored);
    auto window = DealtTwoPlayerTable();
    window->State().CurrentPlayer = current;
    const GameState before = window->State();
    window->watched = image;
    window->pauses.clear();
    window->seenAtPauses.clear();

    ClickCard(*window, image);

    QCOMPARE(window->pauses, std::vector<int>{kFlashMs});
    QCOMPARE(window->seenAtPauses, std::vector<QString>{QStringLiteral("EMPTY")});
    QCOMPARE(window->Picture(image)->PictureName(), restored);
    const GameState& after = window->State();
    QVERIFY(after.Hands == before.Hands && after.Pile == before.Pile);
    QCOMPARE(after.CurrentPlayer, before.CurrentPlayer);
    QCOMPARE(window->Picture(kPileImage)->PictureName(), Face(kUpCard));
}

void TableWindowTest::AcceptedCardGoesOnThePile() {
    auto window = DealtTwoPlayerTable();
    QCOMPARE(window->State().CurrentPlayer, 3);
    ClickCard(*window, HandImage(3, 1));  // ten of hearts on the ten of spades
    QCOMPARE(window->Picture(kPileImage)->PictureName(), Face(Id(kHearts, 10)));
    QVERIFY(window->Picture(HandImage(3, 1))->Empty());
    QCOMPARE(window->State().CurrentPlayer, 1);
    QCOMPARE(BadgeOf(*window, 1), QStringLiteral("ВАШ ХОД"));
    QCOMPARE(BadgeOf(*window, 3), QString());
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
    auto window = DealtTwoPlayerTable(nextDraw, seat3);
    GameState& s = window->State();
    QCOMPARE(s.CurrentPlayer, 3);
    QVERIFY(!window->PassButton()->isVisible());

    ClickCard(*window, kStockImage);
    QCOMPARE(s.Hands[3][4], nextDraw);
    QCOMPARE(window->Picture(HandImage(3, 4))->PictureName(), Face(nextDraw));
    QVERIFY(StackingHolds(*window, 3));
    if (!mustPass) {
        QCOMPARE(s.CurrentPlayer, 1);
        QCOMPARE(window->Picture(kStockImage)->PictureName(), QStringLiteral("BROBOT"));
        QVERIFY(!window->PassButton()->isVisible());
        return;
    }
    QCOMPARE(window->Picture(kStockImage)->PictureName(), QStringLiteral("BROBOT2"));
    QVERIFY(window->PassButton()->isVisible() && window->PassButton()->isEnabled());
    ClickCard(*window, kStockImage);  // one card a turn
    QCOMPARE(s.HandCount[3], 5);

    QTest::mouseClick(window->PassButton(), Qt::LeftButton);
    SettleAll();
    QCOMPARE(s.CurrentPlayer, 1);
    QCOMPARE(window->Picture(kStockImage)->PictureName(), QStringLiteral("BROBOT"));
    QVERIFY(!window->PassButton()->isVisible());
    QCOMPARE(BadgeOf(*window, 1), QStringLiteral("ВАШ ХОД"));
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
    auto window = OpenTable(2, {});
    window->PassButton()->show();
    QWidget* widget = target == "window"       ? static_cast<QWidget*>(window.get())
                      : target == "PassButton" ? window->PassButton()
                      : target == "DealButton" ? window->DealButton()
                                               : static_cast<QWidget*>(window->ScoreTable());
    QTest::keyClick(widget, Qt::Key_F5, Qt::KeyboardModifiers(modifiers));
    SettleAll();
    QCOMPARE(window->PeekMode(), toggles);
    QTest::keyClick(widget, Qt::Key_F5, Qt::KeyboardModifiers(modifiers));
    SettleAll();
    QCOMPARE(window->PeekMode(), false);
}

void TableWindowTest::PeekShowsHiddenCardsOnlyWhileOn() {
    auto window = DealtTwoPlayerTable();  // seat 1 face down, seat 3 face up
    auto peek = [&](int image) {
        window->watched = image;
        window->seenAtPauses.clear();
        QTest::mousePress(window->Picture(image), Qt::RightButton, {}, QPoint(35, 10));
        QTest::mouseRelease(window->Picture(image), Qt::RightButton, {}, QPoint(35, 10));
        SettleAll();
        return window->seenAtPauses;
    };
    const std::vector<QString> nothing;
    QCOMPARE(peek(HandImage(1, 0)), nothing);  // the peek is off

    QTest::keyClick(window.get(), Qt::Key_F5, Qt::ControlModifier);
    SettleAll();
    QCOMPARE(peek(HandImage(1, 0)), std::vector<QString>{Face(kSeat1[0])});
    QCOMPARE(window->Picture(HandImage(1, 0))->PictureName(), QStringLiteral("BROBOT"));
    QCOMPARE(peek(HandImage(3, 0)), nothing);  // face up anyway
    QCOMPARE(peek(HandImage(1, 4)), nothing);  // no card
    QCOMPARE(peek(kStockImage), std::vector<QString>{Face(Id(kDiamonds, 10))});
    QCOMPARE(window->Picture(kStockImage)->PictureName(), QStringLiteral("BROBOT"));
    QCOMPARE(window->pauses.back(), kPeekMs);
}

void TableWindowTest::AbandoningEmptiesTheTableAfterYes() {
    auto window = DealtTwoPlayerTable();
    window->State().PlayerKind[3] = 1;  // a computer name beside seat 3 ...
    window->PlayersBox()->SetFrom(window->State());
    window->Scene()->SetNameLabel(3, window->SeatName(3));
    window->Scene()->SetPointsLabel(3, "12");  // ... and points of an earlier round
    window->confirmAbandon = [] { return false; };
    window->Command("EndGame")->trigger();
    SettleAll();
    QVERIFY(window->State().GameRunning());
    QCOMPARE(window->Picture(kPileImage)->PictureName(), Face(kUpCard));

    window->confirmAbandon = nullptr;
    ModalAnswerer answerer(QStringLiteral("Да"));
    window->Command("EndGame")->trigger();
    SettleAll();
    QCOMPARE(answerer.lastText, QStringLiteral("Закончить игру?"));
    const GameState& s = window->State();
    QCOMPARE(s.phase, Phase::NoGame);
    for (int image = 1; image <= kLastImage; ++image)
        QCOMPARE(window->Picture(image)->PictureName(),
                 image == kStockImage ? QStringLiteral("BROBOT2") : QString());
    // A click on where a card lay does nothing now.
    ClickCard(*window, HandImage(3, 0));
    QVERIFY(window->Picture(HandImage(3, 0))->Empty());
    QVERIFY(!window->PassButton()->isVisible());
    QCOMPARE(window->ScoreTable()->BodyColour(), QApplication::palette().color(QPalette::Window));
    QVERIFY(window->Command("NewGame")->isEnabled());
    QVERIFY(!window->Command("EndGame")->isEnabled());
    QCOMPARE(window->NameLabel(3)->text(), QStringLiteral("Лумик"));
    QCOMPARE(window->PointsLabel(3)->text(), QStringLiteral("12"));
}

// A new back design shows on the stock, in its look (offered or dimmed), and on the face-down
// cards while the round runs; once it is scored every hand stays face up.
void TableWindowTest::NewBackGoesOnTheStockAndTheClosedHands() {
    auto window = DealtTwoPlayerTable();  // seat 1 face down, seat 3 face up and to move
    GameState& s = window->State();
    s.BackDesign = 2;
    window->Scene()->ShowBackDesign();
    QCOMPARE(window->Picture(kStockImage)->PictureName(), QStringLiteral("BFISH"));
    for (int slot = 0; slot < 4; ++slot)
        QCOMPARE(window->Picture(HandImage(1, slot))->PictureName(), QStringLiteral("BFISH"));
    QVERIFY(window->Picture(HandImage(1, 4))->Empty());  // an empty place stays empty
    QCOMPARE(window->Picture(HandImage(3, 0))->PictureName(), Face(kSeat3[0]));

    ClickCard(*window, kStockImage);  // seat 3 draws; the ten of hearts still fits
    s.BackDesign = 3;
    window->Scene()->ShowBackDesign();
    QCOMPARE(window->Picture(kStockImage)->PictureName(), QStringLiteral("BCASTLE2"));

    // Seat 3 goes out with its last card on a pile the dealer emptied.
    for (int slot = 1; slot < kHandSlots; ++slot)
        s.Hands[3][slot] = 0;
    s.HandCount[3] = 1;
    s.Pile.fill(0);
    s.PileCount = 0;
    s.phase = Phase::MustLay;
    ClickCard(*window, HandImage(3, 0));
    QCOMPARE(s.phase, Phase::RoundOver);
    s.BackDesign = 4;
    window->Scene()->ShowBackDesign();
    QCOMPARE(window->Picture(HandImage(1, 0))->PictureName(), Face(kSeat1[0]));
    QCOMPARE(window->Picture(kStockImage)->PictureName(), QStringLiteral("BBUNT2"));
}

// Seat 1 holds pictures 1 to 9 and plays picture 5: the hand closes up over the hole, every
// face still readable; the next card goes to picture 5 and takes its place between pictures 4
// and 6 again.
void TableWindowTest::BringFrontAndSendBackKeepColumnsStacked() {
    auto window = OpenTable(2, {});
    GameState& s = window->State();
    for (int slot = 0; slot < 9; ++slot) {
        s.Hands[1][slot] = slot + 1;
        window->Scene()->ShowPicture(HandImage(1, slot), CardPictureName(slot + 1));
        window->Scene()->BringFront(HandImage(1, slot), 1);
    }
    QVERIFY(StackingHolds(*window, 1));
    QVERIFY(HandClosedUp(*window, 1));
    const QRect fifth = window->Picture(5)->geometry();
    const QRect sixth = window->Picture(6)->geometry();

    s.Hands[1][4] = 0;
    window->Scene()->ClearPicture(5);
    window->Scene()->SendBack(5, 1);
    QVERIFY(StackingHolds(*window, 1));
    QVERIFY(HandClosedUp(*window, 1));
    QCOMPARE(window->Picture(6)->geometry(), window->Layout().CardPlace(1, 4, 8));  // no hole
    QCOMPARE(window->Picture(5)->geometry(), fifth);  // a card still glides from there

    s.Hands[1][4] = 20;
    window->Scene()->ShowPicture(5, CardPictureName(20));
    window->Scene()->BringFront(5, 1);
    QVERIFY(StackingHolds(*window, 1));
    QVERIFY(HandClosedUp(*window, 1));
    QCOMPARE(window->Picture(5)->geometry(), fifth);
    QCOMPARE(window->Picture(6)->geometry(), sixth);
}

// A restored game lays a hand out in one go; seat 3 sits at the top, so its second row must come
// in front of the first although the window was created the other way round.
void TableWindowTest::HandLaidOutAtOnceIsStackedAsInPlay() {
    auto window = OpenTable(2, {});
    GameState& s = window->State();
    for (int slot = 0; slot < 8; ++slot) {
        s.Hands[3][slot] = slot + 1;
        window->Scene()->ShowPicture(HandImage(3, slot), CardPictureName(slot + 1));
    }
    // As the pictures stood when the window was made: the first in front.
    for (int slot = 7; slot >= 0; --slot)
        window->Picture(HandImage(3, slot))->raise();
    QVERIFY(!StackingHolds(*window, 3));
    window->Scene()->StackHand(3);
    QVERIFY(StackingHolds(*window, 3));
    QVERIFY(HandClosedUp(*window, 3));
}

// The suit order dialog and the game over box wait until a game first needs them, and open where
// the table lays them out at its scale, as it is then and after any resize.
void TableWindowTest::DialogsOverTheTableAreMadeWhenFirstOpened() {
    auto window = OpenTable(2, {});
    QVERIFY(window->findChild<SuitOrderDialog*>() == nullptr);
    QVERIFY(window->findChild<GameOverDialog*>() == nullptr);
    const QSize designSize = window->size();
    const double designScale = window->Layout().Scale();
    window->resize(designSize * 3 / 4);
    QTRY_VERIFY(window->Layout().Scale() < designScale);
    const auto placedAsLaidOut = [&window] {
        return window->SuitDialog()->Placement() == window->Layout().SuitDialogAt() &&
               window->GameOverBox()->Placement() == window->Layout().GameOverAt();
    };
    QVERIFY(placedAsLaidOut());
    window->resize(designSize);
    QTRY_COMPARE(window->Layout().Scale(), designScale);
    QVERIFY(placedAsLaidOut());
}

QTEST_MAIN(TableWindowTest)
#include "table_window_test.moc"
