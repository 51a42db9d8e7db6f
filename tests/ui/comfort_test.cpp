// The comforts of the table: the hint marks, playing by the keyboard, and the glide of moved
// cards, driven as a player drives them.
#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QtTest>

#include "ui/card_motion.h"
#include "ui/dialogs/parameters_dialog.h"
#include "ui/dialogs/suit_order_dialog.h"
#include "ui_fixture.h"

using namespace lumo;
using namespace lumo::testing;

namespace {

// On the ten of spades only the ten of hearts (slot 2) fits; the next draw is the ten of
// diamonds. Seat 1 holds the nine of hearts in slot 4.
const std::vector<int> kSeat3 = {Id(kDiamonds, kKing), Id(kHearts, 10), Id(kClubs, 7),
                                 Id(kClubs, kQueen)};
const std::vector<int> kSeat3NothingFits = {Id(kDiamonds, kKing), Id(kHearts, 8), Id(kClubs, 7),
                                            Id(kClubs, kQueen)};
const std::vector<int> kSeat1 = {Id(kSpades, 6), Id(kDiamonds, 8), Id(kClubs, kAce),
                                 Id(kHearts, 9)};
const int kUpCard = Id(kSpades, 10);
const int kNextDraw = Id(kDiamonds, 10);

std::unique_ptr<TestForm> DealtTable(std::vector<int> seat3 = kSeat3, Seat seat1 = {0, 1},
                                     Seat seat3Kind = {0, 0}, int upCard = kUpCard,
                                     int animDelay = 0) {
    auto form =
        OpenTable(2, {seat1, {}, seat3Kind}, TwoPlayerDeal(seat3, kSeat1, upCard, kNextDraw));
    form->State().AnimDelay = animDelay;
    QTest::mouseClick(form->DealButton(), Qt::LeftButton);
    return form;
}

// Every mark on the table against the legal moves of the seat to move.
void CheckMarksAreTheLegalMoves(TestForm& form, bool expectSome = true) {
    const GameState& s = form.State();
    const MoveList moves = LegalMoves(s, s.CurrentPlayer);
    int marked = 0;
    for (int seat = 1; seat <= kSeats; ++seat) {
        for (int slot = 1; slot <= kHandSlots; ++slot) {
            const bool expected = seat == s.CurrentPlayer && moves.MayLay(slot);
            QCOMPARE(form.Picture(HandImage(seat, slot))->Marked(), expected);
            marked += expected;
        }
    }
    const bool stock = !moves.AnyCard() && moves.draw;
    QCOMPARE(form.Picture(kStockImage)->Marked(), stock);
    marked += stock;
    for (int image = kPileImage; image <= kLastImage; ++image)
        QVERIFY(!form.Picture(image)->Marked());
    if (expectSome) QVERIFY(marked > 0);
}

int MarkedCount(TableWindow& form) {
    int marked = 0;
    for (int image = 1; image <= kLastImage; ++image)
        marked += form.Picture(image)->Marked();
    return marked;
}

void Press(QWidget* at, int key) {
    QTest::keyClick(at, Qt::Key(key));
}

struct TableCards {
    std::array<std::array<int32_t, kHandSlots + 1>, kSeats + 1> hands;
    std::array<int32_t, kCardCount> pile;
    int current;
    int stockPos;
    bool operator==(const TableCards&) const = default;
};
TableCards TableOf(const GameState& s) {
    return {s.Hands, s.Pile, s.CurrentPlayer, s.StockPos};
}

}  // namespace

class ComfortTest : public QObject {
    Q_OBJECT
  private slots:
    void MarksAreTheLegalMoves_data();
    void MarksAreTheLegalMoves();
    void MarksVanishWhenTheTurnPasses();
    void NoMarksWhenTheHintIsOff();
    void ArrowsWalkTheHandInTheOrderItLies();
    void EnterOrSpaceLaysTheFocusedCard_data();
    void EnterOrSpaceLaysTheFocusedCard();
    void DrawAndPassKeysActOnlyWhenLegal_data();
    void DrawAndPassKeysActOnlyWhenLegal();
    void EnterDealsWhenTheDealButtonShows_data();
    void EnterDealsWhenTheDealButtonShows();
    void KeysDoNothingWhileMovesRun();
    void GlidesFitTheirPause();
    void DealtCardsGlideFromTheStockWithinThePause();
    void NothingGlidesAtSpeedZero();
    void SuitDialogAnswersToKeys_data();
    void SuitDialogAnswersToKeys();
    void HelpListsEveryKey();
};

void ComfortTest::MarksAreTheLegalMoves_data() {
    QTest::addColumn<std::vector<int>>("seat3");
    QTest::addColumn<bool>("drawFirst");
    QTest::addColumn<int>("upCard");
    QTest::newRow("a card fits") << kSeat3 << false << kUpCard;
    QTest::newRow("nothing fits: the stock") << kSeat3NothingFits << false << kUpCard;
    QTest::newRow("the drawn card fits") << kSeat3NothingFits << true << kUpCard;
    QTest::newRow("a card fits after a draw") << kSeat3 << true << kUpCard;
    QTest::newRow("a jack turned up: any card") << kSeat3 << false << Id(kHearts, kJack);
}

void ComfortTest::MarksAreTheLegalMoves() {
    QFETCH(std::vector<int>, seat3);
    QFETCH(bool, drawFirst);
    QFETCH(int, upCard);
    auto form = DealtTable(seat3, {0, 1}, {0, 0}, upCard);
    if (drawFirst) QTest::mouseClick(form->Picture(kStockImage), Qt::LeftButton);
    CheckMarksAreTheLegalMoves(*form);
}

void ComfortTest::MarksVanishWhenTheTurnPasses() {
    // Seat 3, a person, lays the ten of hearts; seat 1, the computer, moves with the marks gone;
    // then seat 3 is marked again.
    auto form = DealtTable(kSeat3, {1, 1}, {0, 0});
    QCOMPARE(form->State().CurrentPlayer, 3);
    CheckMarksAreTheLegalMoves(*form);
    int marksDuringMoves = 0;
    form->atPause = [&] { marksDuringMoves += MarkedCount(*form); };
    QTest::mouseClick(form->Picture(HandImage(3, 2)), Qt::LeftButton, {}, QPoint(35, 10));
    QVERIFY(!form->pauses.empty());
    QCOMPARE(marksDuringMoves, 0);
    QVERIFY(!form->Picture(HandImage(3, 2))->Marked());
    if (form->State().CurrentPlayer == 3 && !form->State().RoundOver)
        CheckMarksAreTheLegalMoves(*form, false);
    else
        QCOMPARE(MarkedCount(*form), 0);

    // Between two people: the marks go over to the next seat.
    auto people = DealtTable();
    QTest::mouseClick(people->Picture(HandImage(3, 2)), Qt::LeftButton, {}, QPoint(35, 10));
    QCOMPARE(people->State().CurrentPlayer, 1);
    CheckMarksAreTheLegalMoves(*people);
    QVERIFY(people->Picture(HandImage(1, 4))->Marked());
}

void ComfortTest::NoMarksWhenTheHintIsOff() {
    auto form = DealtTable(kSeat3NothingFits);
    QVERIFY(form->ParametersBox()->HintMoves());  // on unless the player turns it off
    QVERIFY(form->Picture(kStockImage)->Marked());
    form->ParametersBox()->HintCheckBox->setChecked(false);
    QCOMPARE(MarkedCount(*form), 0);
    form->ParametersBox()->HintCheckBox->setChecked(true);
    CheckMarksAreTheLegalMoves(*form);
}

void ComfortTest::ArrowsWalkTheHandInTheOrderItLies() {
    auto form = DealtTable();
    QWidget* table = form.get();
    QVERIFY(!form->FocusShown());
    // The first key shows the focus on the first card that may be laid (slot 2), then the
    // arrows walk slot by slot, round the ends.
    const std::vector<std::pair<int, int>> steps = {
        {Qt::Key_Right, 2}, {Qt::Key_Right, 3}, {Qt::Key_Right, 4}, {Qt::Key_Right, 1},
        {Qt::Key_Left, 4},  {Qt::Key_Home, 1},  {Qt::Key_End, 4},   {Qt::Key_Left, 3}};
    for (const auto& [key, slot] : steps) {
        Press(table, key);
        QVERIFY(form->FocusShown());
        QCOMPARE(form->FocusSeat(), 3);
        QCOMPARE(form->FocusSlot(), slot);
        for (int image = 1; image <= kHandSlots * kSeats; ++image)
            QCOMPARE(form->Picture(image)->Focused(), image == HandImage(3, slot));
    }
    // A draw fills slot 5, which the walk then reaches after slot 4.
    Press(table, Qt::Key_Insert);
    QCOMPARE(form->State().Hands[3][5], kNextDraw);
    Press(table, Qt::Key_Right);
    Press(table, Qt::Key_Right);
    QCOMPARE(form->FocusSlot(), 5);
    // A press of the mouse hides the focus until the next key.
    QTest::mousePress(form->Felt(), Qt::LeftButton, {}, QPoint(2, 2));
    QVERIFY(!form->FocusShown());
    QVERIFY(!form->Picture(HandImage(3, 5))->Focused());
}

void ComfortTest::EnterOrSpaceLaysTheFocusedCard_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

void ComfortTest::EnterOrSpaceLaysTheFocusedCard() {
    QFETCH(int, key);
    auto form = DealtTable();
    const GameState& s = form->State();
    // The focus shows first; then a card that may not be laid is refused, the one that may is
    // laid and the turn passes to seat 1.
    Press(form.get(), key);
    QVERIFY(form->FocusShown());
    QCOMPARE(s.HandCount[3], 4);
    Press(form.get(), Qt::Key_Right);  // the seven of clubs does not fit
    Press(form.get(), key);
    QCOMPARE(s.HandCount[3], 4);
    QCOMPARE(s.CurrentPlayer, 3);
    Press(form.get(), Qt::Key_Left);
    Press(form.get(), key);
    QCOMPARE(s.HandCount[3], 3);
    QCOMPARE(s.TopCard(), Id(kHearts, 10));
    QCOMPARE(s.CurrentPlayer, 1);
    // Seat 1's turn: the focus starts on its first card that may be laid.
    QCOMPARE(form->FocusSeat(), 1);
    QCOMPARE(form->FocusSlot(), 4);
    QVERIFY(form->Picture(HandImage(1, 4))->Focused());
}

void ComfortTest::DrawAndPassKeysActOnlyWhenLegal_data() {
    QTest::addColumn<int>("drawKey");
    QTest::addColumn<int>("passKey");
    QTest::newRow("Insert and Delete") << int(Qt::Key_Insert) << int(Qt::Key_Delete);
    QTest::newRow("plus and minus") << int(Qt::Key_Plus) << int(Qt::Key_Minus);
}

void ComfortTest::DrawAndPassKeysActOnlyWhenLegal() {
    QFETCH(int, drawKey);
    QFETCH(int, passKey);
    auto form = DealtTable();
    const GameState& s = form->State();
    Press(form.get(), passKey);  // the stock is armed: no pass yet
    QCOMPARE(s.CurrentPlayer, 3);
    Press(form.get(), drawKey);
    QCOMPARE(s.HandCount[3], 5);
    Press(form.get(), drawKey);  // one draw a turn
    QCOMPARE(s.HandCount[3], 5);
    QCOMPARE(s.StockPos, 11);
    Press(form.get(), passKey);
    QCOMPARE(s.CurrentPlayer, 1);
    QCOMPARE(s.HandCount[3], 5);

    // On a turned-up jack nothing is open but laying a card.
    auto jack = DealtTable(kSeat3, {0, 1}, {0, 0}, Id(kHearts, kJack));
    const int seat = jack->State().CurrentPlayer;
    const TableCards before = TableOf(jack->State());
    Press(jack.get(), drawKey);
    Press(jack.get(), passKey);
    QVERIFY(TableOf(jack->State()) == before);
    QCOMPARE(jack->State().CurrentPlayer, seat);
}

void ComfortTest::EnterDealsWhenTheDealButtonShows_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
}

// Whatever holds the focus, Enter deals while "Раздать" shows.
void ComfortTest::EnterDealsWhenTheDealButtonShows() {
    QFETCH(int, key);
    auto form = OpenTable(2, {});
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    form->ScoreTable()->setFocus();
    QVERIFY(!form->DealButton()->hasFocus());
    Press(form->ScoreTable(), key);
    QVERIFY(!form->State().GameOver);
    QCOMPARE(form->State().HandCount[1], 4);
    QVERIFY(!form->DealButton()->isVisible());
}

// While the cards are dealt (seat 1, a person, is to move meanwhile) keys sent at once and keys
// queued for the pauses change nothing: the table ends as it does without them.
void ComfortTest::KeysDoNothingWhileMovesRun() {
    auto quiet = DealtTable();
    const TableCards expected = TableOf(quiet->State());

    auto form =
        OpenTable(2, {{0, 1}, {}, {0, 0}}, TwoPlayerDeal(kSeat3, kSeat1, kUpCard, kNextDraw));
    int pausesSeen = 0;
    form->atPause = [&] {
        ++pausesSeen;
        for (int key : {Qt::Key_Insert, Qt::Key_Right, Qt::Key_Return, Qt::Key_Space,
                        Qt::Key_Delete, Qt::Key_Plus}) {
            Press(form.get(), key);
            QCoreApplication::postEvent(form.get(),
                                        new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
        }
    };
    QTest::mouseClick(form->DealButton(), Qt::LeftButton);
    form->atPause = nullptr;
    QCoreApplication::processEvents();
    QVERIFY(pausesSeen >= 9);
    QVERIFY(TableOf(form->State()) == expected);
    QVERIFY(!form->FocusShown());
}

// The pause of every slider position and its deal step leave room for their glide.
void ComfortTest::GlidesFitTheirPause() {
    QCOMPARE(GlideMs(0), 0);
    for (int position = 0; position <= 10; ++position) {
        const int move = MovePauseMs(position);
        for (int pause : {move, DealStepMs(move)}) {
            QVERIFY(GlideMs(pause) <= pause);
            QVERIFY(GlideMs(pause) == 0 || GlideMs(pause) >= kGlideShortestMs);
        }
    }
    QVERIFY(GlideMs(MovePauseMs(3)) > 0);
}

void ComfortTest::DealtCardsGlideFromTheStockWithinThePause() {
    auto form =
        OpenTable(2, {{0, 1}, {}, {0, 0}}, TwoPlayerDeal(kSeat3, kSeat1, kUpCard, kNextDraw));
    form->State().AnimDelay = MovePauseMs(3);
    CardMotion* motion = form->Motion();
    // Noted as each pause begins: the glide of the pause before, if one ran.
    std::vector<CardMotion::Glide> glides;
    std::vector<int> pauseOfGlide;
    int counted = 0;
    auto note = [&] {
        if (motion->GlideCount() == counted) return;
        QCOMPARE(motion->GlideCount(), counted + 1);
        counted = motion->GlideCount();
        glides.push_back(motion->LastGlide());
        pauseOfGlide.push_back(form->pauses.size() >= 2 ? form->pauses[form->pauses.size() - 2]
                                                        : 0);
    };
    form->atPause = note;
    QTest::mouseClick(form->DealButton(), Qt::LeftButton);
    form->pauses.push_back(0);
    note();
    form->atPause = nullptr;

    const QRect stock = form->Picture(kStockImage)->geometry();
    QCOMPARE(glides.size(), size_t(9));  // eight cards and the up-card
    for (size_t i = 0; i < glides.size(); ++i) {
        QVERIFY(glides[i].ms > 0);
        QVERIFY(glides[i].ms <= pauseOfGlide[i]);
        QCOMPARE(glides[i].from, stock);
    }
    // The cards go round the seats, seat 3 first, slot by slot; the up-card to the pile.
    for (int i = 0; i < 8; ++i) {
        const int seat = i % 2 == 0 ? 3 : 1;
        QCOMPARE(glides[i].to, form->Picture(HandImage(seat, i / 2 + 1))->geometry());
    }
    QCOMPARE(glides[8].to, form->Picture(kPileImage)->geometry());
    QVERIFY(!motion->isVisible());
    for (int image = 1; image <= kLastImage; ++image)
        QVERIFY(!form->Picture(image)->Veiled());

    // A laid card glides from its picture to the pile.
    form->atPause = note;
    const QRect from = form->Picture(HandImage(3, 2))->geometry();
    QTest::mouseClick(form->Picture(HandImage(3, 2)), Qt::LeftButton, {}, QPoint(35, 10));
    QCOMPARE(motion->GlideCount(), 10);
    QCOMPARE(motion->LastGlide().from, from);
    QCOMPARE(motion->LastGlide().to, form->Picture(kPileImage)->geometry());
    QVERIFY(motion->LastGlide().ms <= form->State().AnimDelay);
}

void ComfortTest::NothingGlidesAtSpeedZero() {
    auto form = DealtTable(kSeat3, {1, 1}, {0, 0});
    QTest::mouseClick(form->Picture(HandImage(3, 2)), Qt::LeftButton, {}, QPoint(35, 10));
    QTest::mouseClick(form->Picture(kStockImage), Qt::LeftButton);
    QVERIFY(form->pauses.size() > 9);
    QCOMPARE(form->Motion()->GlideCount(), 0);
}

void ComfortTest::SuitDialogAnswersToKeys_data() {
    QTest::addColumn<std::vector<int>>("keys");
    QTest::addColumn<int>("suggestion");
    QTest::addColumn<int>("expected");
    QTest::newRow("down") << std::vector<int>{Qt::Key_Down} << 2 << 3;
    QTest::newRow("right twice") << std::vector<int>{Qt::Key_Right, Qt::Key_Right} << 2 << 4;
    QTest::newRow("down past the last") << std::vector<int>{Qt::Key_Down} << 4 << 1;
    QTest::newRow("up past the first") << std::vector<int>{Qt::Key_Up} << 1 << 4;
    QTest::newRow("left") << std::vector<int>{Qt::Key_Left} << 3 << 2;
    for (int suit = 1; suit <= 4; ++suit)
        QTest::addRow("digit %d", suit) << std::vector<int>{Qt::Key_0 + suit} << 2 << suit;
    QTest::newRow("digit then arrow")
        << std::vector<int>{Qt::Key_4, Qt::Key_Up, Qt::Key_Up} << 1 << 2;
}

void ComfortTest::SuitDialogAnswersToKeys() {
    QFETCH(std::vector<int>, keys);
    QFETCH(int, suggestion);
    QFETCH(int, expected);
    auto form = OpenTable(2, {});
    SuitOrderDialog* dialog = form->SuitDialog();
    bool answered = false;
    QTimer::singleShot(0, dialog, [&] {
        for (int key : keys)
            Press(QApplication::focusWidget() ? QApplication::focusWidget() : dialog, key);
        QCOMPARE(dialog->ChosenSuit(), expected);
        answered = true;
        Press(QApplication::focusWidget() ? QApplication::focusWidget() : dialog, Qt::Key_Return);
    });
    QCOMPARE(dialog->Ask(suggestion), expected);
    QVERIFY(answered);
}

void ComfortTest::HelpListsEveryKey() {
    QFile page(QStringLiteral(":/help/table.html"));
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(page.readAll());
    for (const char* key : {"←", "→", "Home", "End", "Enter", "Пробел", "Insert", "Delete", "«+»",
                            "«-»", "Ctrl+F5", "F1", "F2", "F3", "F6", "F7", "F9", "F10"})
        QVERIFY2(text.contains(QString::fromUtf8(key)), key);
}

QTEST_MAIN(ComfortTest)
#include "comfort_test.moc"
