// The comforts of the table: the hint marks, playing by the keyboard, and the glide of moved
// cards, driven as a player drives them.
#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QStatusBar>
#include <QtTest>

#include "ui/card_motion.h"
#include "ui/card_picture.h"
#include "ui/dialogs/parameters_dialog.h"
#include "ui/dialogs/suit_order_dialog.h"
#include "ui/table_status.h"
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

std::unique_ptr<WatchedWindow> DealtTable(std::vector<int> seat3 = kSeat3, Seat seat1 = {0, 1},
                                          Seat seat3Kind = {0, 0}, int upCard = kUpCard,
                                          int animDelay = 0) {
    auto window =
        OpenTable(2, {seat1, {}, seat3Kind}, TwoPlayerDeal(seat3, kSeat1, upCard, kNextDraw));
    window->State().MovePause = animDelay;
    QTest::mouseClick(window->DealButton(), Qt::LeftButton);
    SettleAll();
    return window;
}

// Every mark on the table against the legal moves of the seat to move.
void CheckMarksAreTheLegalMoves(WatchedWindow& window, bool expectSome = true) {
    const GameState& s = window.State();
    const MoveList moves = LegalMoves(s, s.CurrentPlayer);
    int marked = 0;
    for (int seat = 1; seat <= kSeats; ++seat) {
        for (int slot = 0; slot < kHandSlots; ++slot) {
            const bool expected = seat == s.CurrentPlayer && moves.MayLay(slot);
            QCOMPARE(window.Picture(HandImage(seat, slot))->Marked(), expected);
            marked += expected;
        }
    }
    const bool stock = !moves.AnyCard() && moves.draw;
    QCOMPARE(window.Picture(kStockImage)->Marked(), stock);
    marked += stock;
    for (int image = kPileImage; image <= kLastImage; ++image)
        QVERIFY(!window.Picture(image)->Marked());
    if (expectSome) QVERIFY(marked > 0);
}

int MarkedCount(TableWindow& window) {
    int marked = 0;
    for (int image = 1; image <= kLastImage; ++image)
        marked += window.Picture(image)->Marked();
    return marked;
}

// A key, and what it set moving played out; from a pause or a dialog, only the key.
void Press(QWidget* at, int key) {
    const bool settle = QApplication::activeModalWidget() == nullptr && !AnyTableMoving();
    QTest::keyClick(at, Qt::Key(key));
    if (settle) SettleAll();
}

struct TableCards {
    std::array<Hand, kSeats + 1> hands;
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
    void MarkShowsOnlyWhereTheCardShows();
    void ArrowsWalkTheHandInTheOrderItLies();
    void EnterOrSpaceLaysTheFocusedCard_data();
    void EnterOrSpaceLaysTheFocusedCard();
    void AfterAMouseClickTheFirstEnterLays();
    void DrawAndPassKeysActOnlyWhenLegal_data();
    void DrawAndPassKeysActOnlyWhenLegal();
    void AfterADrawTheFocusGoesToACardThatFits();
    void StatusLineTellsWhatACardDoes_data();
    void StatusLineTellsWhatACardDoes();
    void EnterDealsWhenTheDealButtonShows_data();
    void EnterDealsWhenTheDealButtonShows();
    void KeysDoNothingWhileMovesRun();
    void GlidesFitTheirPause();
    void DealtCardsGlideFromTheStockWithinThePause();
    void TurnMarkerMovesWhenTheCardLands();
    void NothingGlidesAtSpeedZero();
    void SuitDialogAnswersToKeys_data();
    void SuitDialogAnswersToKeys();
    void AdviceMarksItsMoveAndChangesNothing_data();
    void AdviceMarksItsMoveAndChangesNothing();
    void AdviceSeesOnlyWhatTheSeatSees();
    void AdviceWaitsForThePersonsTurn();
    void AdviceSaysWhy_data();
    void AdviceSaysWhy();
    void EnterTakesTheAdvice_data();
    void EnterTakesTheAdvice();
    void AdviceNamesTheSuitToOrderAfterAJack_data();
    void AdviceNamesTheSuitToOrderAfterAJack();
    void AdvisedJackOffersTheAdvisedSuit();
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
    auto window = DealtTable(seat3, {0, 1}, {0, 0}, upCard);
    if (drawFirst) QTest::mouseClick(window->Picture(kStockImage), Qt::LeftButton);
    SettleAll();
    CheckMarksAreTheLegalMoves(*window);
}

void ComfortTest::MarksVanishWhenTheTurnPasses() {
    // Seat 3, a person, lays the ten of hearts; seat 1, the computer, moves with the marks gone;
    // then seat 3 is marked again.
    auto window = DealtTable(kSeat3, {1, 1}, {0, 0});
    QCOMPARE(window->State().CurrentPlayer, 3);
    CheckMarksAreTheLegalMoves(*window);
    int marksDuringMoves = 0;
    window->atPause = [&] { marksDuringMoves += MarkedCount(*window); };
    QTest::mouseClick(window->Picture(HandImage(3, 1)), Qt::LeftButton, {}, QPoint(35, 10));
    SettleAll();
    QVERIFY(!window->pauses.empty());
    QCOMPARE(marksDuringMoves, 0);
    QVERIFY(!window->Picture(HandImage(3, 1))->Marked());
    if (window->State().CurrentPlayer == 3 && window->State().RoundRunning())
        CheckMarksAreTheLegalMoves(*window, false);
    else
        QCOMPARE(MarkedCount(*window), 0);

    // Between two people: the marks go over to the next seat.
    auto people = DealtTable();
    QTest::mouseClick(people->Picture(HandImage(3, 1)), Qt::LeftButton, {}, QPoint(35, 10));
    SettleAll();
    QCOMPARE(people->State().CurrentPlayer, 1);
    CheckMarksAreTheLegalMoves(*people);
    QVERIFY(people->Picture(HandImage(1, 3))->Marked());
}

void ComfortTest::NoMarksWhenTheHintIsOff() {
    auto window = DealtTable(kSeat3NothingFits);
    QVERIFY(window->ParametersBox()->HintMoves());  // on unless the player turns it off
    QVERIFY(window->Picture(kStockImage)->Marked());
    window->ParametersBox()->HintCheckBox->setChecked(false);
    QCOMPARE(MarkedCount(*window), 0);
    window->ParametersBox()->HintCheckBox->setChecked(true);
    CheckMarksAreTheLegalMoves(*window);
}

// A playable card half covered by one that is not: its rim shows above the card in front, and
// not down that card's sides, where the rounded face leaves a margin.
void ComfortTest::MarkShowsOnlyWhereTheCardShows() {
    QWidget hand;
    hand.resize(60, 120);
    const QSize size(60, 90);
    CardPicture behind(1, size, &hand);
    CardPicture front(2, size, &hand);
    front.move(0, 30);
    QPixmap plain(size);
    plain.fill(Qt::white);
    QPixmap rounded(size);
    rounded.fill(Qt::transparent);
    {
        QPainter painter(&rounded);
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(QRect(QPoint(), size).adjusted(4, 4, -4, -4), 6, 6);
    }
    behind.Show(QStringLiteral("B"), plain);
    front.Show(QStringLiteral("F"), rounded);
    behind.SetMarked(true);

    const QImage shot = hand.grab().toImage();
    const auto gold = [&](int x, int y) {
        const QColor c = shot.pixelColor(x, y);
        return c.red() > 200 && c.green() > 150 && c.blue() < 100;
    };
    QVERIFY(gold(1, 15));   // the rim where the card shows
    QVERIFY(!gold(1, 80));  // beside the card in front
    QVERIFY(!gold(58, 80));
}

void ComfortTest::ArrowsWalkTheHandInTheOrderItLies() {
    auto window = DealtTable();
    QWidget* table = window.get();
    QVERIFY(!window->FocusShown());
    // The first key shows the focus on the first card that may be laid (slot 1), then the
    // arrows walk slot by slot, round the ends.
    const std::vector<std::pair<int, int>> steps = {
        {Qt::Key_Right, 1}, {Qt::Key_Right, 2}, {Qt::Key_Right, 3}, {Qt::Key_Right, 0},
        {Qt::Key_Left, 3},  {Qt::Key_Home, 0},  {Qt::Key_End, 3},   {Qt::Key_Left, 2}};
    for (const auto& [key, slot] : steps) {
        Press(table, key);
        QVERIFY(window->FocusShown());
        QCOMPARE(window->FocusSeat(), 3);
        QCOMPARE(window->FocusSlot(), slot);
        for (int image = 1; image <= kLastHandImage; ++image) {
            QCOMPARE(window->Picture(image)->Focused(), image == HandImage(3, slot));
            // The focused card stands a little above its place; the others lie in theirs.
            CardPicture* picture = window->Picture(image);
            const QRect place = picture->geometry().translated(0, picture->Lift());
            QCOMPARE(picture->Lifted(), image == HandImage(3, slot));
            if (!picture->Empty())
                QCOMPARE(place,
                         window->Layout().CardPlace(SeatOfImage(image), SeatIndex(*window, image),
                                                    HandSize(*window, SeatOfImage(image))));
        }
    }
    // A draw fills slot 4. The focused seven of clubs still does not fit, so the focus goes back
    // to the first card that does; the walk reaches the new card after slot 3.
    Press(table, Qt::Key_Insert);
    QCOMPARE(window->State().Hands[3][4], kNextDraw);
    QCOMPARE(window->FocusSlot(), 1);
    for (int slot : {2, 3, 4}) {
        Press(table, Qt::Key_Right);
        QCOMPARE(window->FocusSlot(), slot);
    }
    // A press of the mouse hides the focus until the next key.
    QTest::mousePress(window->Felt(), Qt::LeftButton, {}, QPoint(2, 2));
    QVERIFY(!window->FocusShown());
    QVERIFY(!window->Picture(HandImage(3, 4))->Focused());
}

void ComfortTest::EnterOrSpaceLaysTheFocusedCard_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

void ComfortTest::EnterOrSpaceLaysTheFocusedCard() {
    QFETCH(int, key);
    auto window = DealtTable();
    const GameState& s = window->State();
    // A card that may not be laid is refused, the one that may is laid and the turn passes to
    // seat 1.
    Press(window.get(), Qt::Key_Right);  // shows the focus on the ten of hearts
    QVERIFY(window->FocusShown());
    QCOMPARE(s.HandCount[3], 4);
    Press(window.get(), Qt::Key_Right);  // the seven of clubs does not fit
    Press(window.get(), key);
    QCOMPARE(s.HandCount[3], 4);
    QCOMPARE(s.CurrentPlayer, 3);
    Press(window.get(), Qt::Key_Left);
    Press(window.get(), key);
    QCOMPARE(s.HandCount[3], 3);
    QCOMPARE(s.TopCard(), Id(kHearts, 10));
    QCOMPARE(s.CurrentPlayer, 1);
    // Seat 1's turn: the focus starts on its first card that may be laid.
    QCOMPARE(window->FocusSeat(), 1);
    QCOMPARE(window->FocusSlot(), 3);
    QVERIFY(window->Picture(HandImage(1, 3))->Focused());
}

// The mouse hid the focus; Enter lays the card it stands on when that card fits, not only shows
// it.
void ComfortTest::AfterAMouseClickTheFirstEnterLays() {
    auto window = DealtTable();  // dealt by a click on «Раздать»
    const GameState& s = window->State();
    QTest::mouseClick(window->Picture(HandImage(3, 0)), Qt::LeftButton, {}, QPoint(35, 40));
    SettleAll();  // the king of diamonds is refused
    QCOMPARE(s.HandCount[3], 4);
    QVERIFY(!window->FocusShown());
    Press(window.get(), Qt::Key_Return);
    QCOMPARE(s.HandCount[3], 3);
    QCOMPARE(s.TopCard(), Id(kHearts, 10));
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
    auto window = DealtTable();
    const GameState& s = window->State();
    Press(window.get(), passKey);  // the stock is armed: no pass yet
    QCOMPARE(s.CurrentPlayer, 3);
    Press(window.get(), drawKey);
    QCOMPARE(s.HandCount[3], 5);
    Press(window.get(), drawKey);  // one draw a turn
    QCOMPARE(s.HandCount[3], 5);
    QCOMPARE(s.StockPos, 11);
    Press(window.get(), passKey);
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

// Nothing fits the ten of spades until the ten of diamonds is drawn: the focus goes to it, so
// Enter lays it. A card refused before says why in the status line.
void ComfortTest::AfterADrawTheFocusGoesToACardThatFits() {
    auto window = DealtTable(kSeat3NothingFits);
    const GameState& s = window->State();
    QCOMPARE(s.CurrentPlayer, 3);
    Press(window.get(), Qt::Key_Right);  // shows the focus
    const int refused = s.Hands[3][window->FocusSlot()];
    Press(window.get(), Qt::Key_Return);
    QCOMPARE(s.HandCount[3], 4);
    QCOMPARE(window->statusBar()->currentMessage(),
             QStringLiteral("Нужна масть ♠, значение 10 или валет"));
    QVERIFY(refused != 0);

    Press(window.get(), Qt::Key_Insert);
    QCOMPARE(s.HandCount[3], 5);
    QCOMPARE(s.Hands[3][window->FocusSlot()], kNextDraw);
    QVERIFY(window->Picture(HandImage(3, window->FocusSlot()))->Focused());
    Press(window.get(), Qt::Key_Return);
    QCOMPARE(s.TopCard(), kNextDraw);
}

void ComfortTest::StatusLineTellsWhatACardDoes_data() {
    QTest::addColumn<int>("card");
    QTest::addColumn<int>("players");
    QTest::addColumn<QString>("said");
    QTest::newRow("seven") << Id(kClubs, 7) << 3
                           << "Семёрка: следующий игрок берёт две карты, положивший ходит ещё раз";
    QTest::newRow("king of hearts")
        << Id(kHearts, kKing) << 2
        << "Король червей: следующий игрок берёт четыре карты, положивший ходит ещё раз";
    QTest::newRow("king of spades") << Id(kSpades, kKing) << 2 << "";
    QTest::newRow("six, two players")
        << Id(kSpades, 6) << 2 << "Шестёрка: положивший ходит ещё раз";
    QTest::newRow("six, four players")
        << Id(kSpades, 6) << 4 << "Шестёрка: следующий игрок пропускает ход";
    QTest::newRow("eight, two players") << Id(kHearts, 8) << 2 << "";
    QTest::newRow("eight, three players")
        << Id(kHearts, 8) << 3 << "Восьмёрка: положивший ходит ещё раз";
    QTest::newRow("eight, four players")
        << Id(kHearts, 8) << 4 << "Восьмёрка: пропускают ход двое следующих";
}

// The line says what the rules page says of the card, for the number of players at the table.
void ComfortTest::StatusLineTellsWhatACardDoes() {
    QFETCH(int, card);
    QFETCH(int, players);
    QFETCH(QString, said);
    QCOMPARE(QString::fromStdString(WhatCardDoes(card, players)), said);
}

void ComfortTest::EnterDealsWhenTheDealButtonShows_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
}

// Whatever holds the focus, Enter deals while "Раздать" shows.
void ComfortTest::EnterDealsWhenTheDealButtonShows() {
    QFETCH(int, key);
    auto window = OpenTable(2, {});
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    window->ScoreTable()->setFocus();
    QVERIFY(!window->DealButton()->hasFocus());
    Press(window->ScoreTable(), key);
    QVERIFY(window->State().GameRunning());
    QCOMPARE(window->State().HandCount[1], 4);
    QVERIFY(!window->DealButton()->isVisible());
}

// While the cards are dealt (seat 1, a person, is to move meanwhile) keys sent at once and keys
// queued for the pauses change nothing: the table ends as it does without them.
void ComfortTest::KeysDoNothingWhileMovesRun() {
    auto quiet = DealtTable();
    const TableCards expected = TableOf(quiet->State());

    auto window =
        OpenTable(2, {{0, 1}, {}, {0, 0}}, TwoPlayerDeal(kSeat3, kSeat1, kUpCard, kNextDraw));
    int pausesSeen = 0;
    window->atPause = [&] {
        ++pausesSeen;
        for (int key : {Qt::Key_Insert, Qt::Key_Right, Qt::Key_Return, Qt::Key_Space,
                        Qt::Key_Delete, Qt::Key_Plus}) {
            Press(window.get(), key);
            QCoreApplication::postEvent(window.get(),
                                        new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
        }
    };
    QTest::mouseClick(window->DealButton(), Qt::LeftButton);
    SettleAll();
    window->atPause = nullptr;
    QCoreApplication::processEvents();
    QVERIFY(pausesSeen >= 9);
    QVERIFY(TableOf(window->State()) == expected);
    QVERIFY(!window->FocusShown());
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
    auto window =
        OpenTable(2, {{0, 1}, {}, {0, 0}}, TwoPlayerDeal(kSeat3, kSeat1, kUpCard, kNextDraw));
    window->State().MovePause = MovePauseMs(3);
    CardMotion* motion = window->Motion();
    // Noted as each pause begins: the glide of the pause before, if one ran.
    std::vector<CardMotion::Glide> glides;
    std::vector<int> pauseOfGlide;
    int counted = 0;
    auto note = [&] {
        if (motion->GlideCount() == counted) return;
        QCOMPARE(motion->GlideCount(), counted + 1);
        counted = motion->GlideCount();
        glides.push_back(motion->LastGlide());
        pauseOfGlide.push_back(
            window->pauses.size() >= 2 ? window->pauses[window->pauses.size() - 2] : 0);
    };
    window->atPause = note;
    QTest::mouseClick(window->DealButton(), Qt::LeftButton);
    SettleAll();
    window->pauses.push_back(0);
    note();
    window->atPause = nullptr;

    const QRect stock = window->Picture(kStockImage)->geometry();
    QCOMPARE(glides.size(), size_t(9));  // eight cards and the up-card
    for (size_t i = 0; i < glides.size(); ++i) {
        QVERIFY(glides[i].ms > 0);
        QVERIFY(glides[i].ms <= pauseOfGlide[i]);
        QCOMPARE(glides[i].from, stock);
    }
    // The cards go round the seats, seat 3 first, slot by slot; the up-card to the pile.
    for (int i = 0; i < 8; ++i) {
        const int seat = i % 2 == 0 ? 3 : 1;
        QCOMPARE(glides[i].to, window->Picture(HandImage(seat, i / 2))->geometry());
    }
    QCOMPARE(glides[8].to, window->Picture(kPileImage)->geometry());
    QVERIFY(!motion->isVisible());
    for (int image = 1; image <= kLastImage; ++image)
        QVERIFY(!window->Picture(image)->Veiled());

    // A laid card glides from its picture to the pile.
    window->atPause = note;
    const QRect from = window->Picture(HandImage(3, 1))->geometry();
    QTest::mouseClick(window->Picture(HandImage(3, 1)), Qt::LeftButton, {}, QPoint(35, 10));
    SettleAll();
    QCOMPARE(motion->GlideCount(), 10);
    QCOMPARE(motion->LastGlide().from, from);
    QCOMPARE(motion->LastGlide().to, window->Picture(kPileImage)->geometry());
    QVERIFY(motion->LastGlide().ms <= window->State().MovePause);
}

// The turn badge stays with the seat that laid until its card has landed on the pile.
void ComfortTest::TurnMarkerMovesWhenTheCardLands() {
    auto window =
        OpenTable(2, {{0, 1}, {}, {0, 0}}, TwoPlayerDeal(kSeat3, kSeat1, kUpCard, kNextDraw));
    window->State().MovePause = 0;
    QTest::mouseClick(window->DealButton(), Qt::LeftButton);
    SettleAll();
    window->State().MovePause = MovePauseMs(3);
    QVERIFY(!BadgeOf(*window, 3).isEmpty());
    // Looked at once while the card glides.
    bool sampled = false, markerStayed = false;
    QTimer look;
    look.setInterval(1);
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (sampled || !window->Motion()->Running()) return;
        sampled = true;
        markerStayed = !BadgeOf(*window, 3).isEmpty() && BadgeOf(*window, 1).isEmpty();
    });
    look.start();
    QTest::mouseClick(window->Picture(HandImage(3, 1)), Qt::LeftButton, {}, QPoint(35, 10));
    SettleAll();
    look.stop();
    QVERIFY(sampled);  // during the card's glide
    QVERIFY(markerStayed);
    QVERIFY(BadgeOf(*window, 3).isEmpty());
    QVERIFY(!BadgeOf(*window, 1).isEmpty());
}

void ComfortTest::NothingGlidesAtSpeedZero() {
    auto window = DealtTable(kSeat3, {1, 1}, {0, 0});
    QTest::mouseClick(window->Picture(HandImage(3, 1)), Qt::LeftButton, {}, QPoint(35, 10));
    SettleAll();
    QTest::mouseClick(window->Picture(kStockImage), Qt::LeftButton);
    SettleAll();
    QVERIFY(window->pauses.size() > 9);
    QCOMPARE(window->Motion()->GlideCount(), 0);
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
    auto window = OpenTable(2, {});
    SuitOrderDialog* dialog = window->SuitDialog();
    // Opened beside the table as the game opens it. The keys go where the keyboard's would: to
    // the focus, once the window system has handed it to the dialog.
    dialog->Offer(suggestion);
    QTRY_VERIFY(dialog->isAncestorOf(QApplication::focusWidget()));
    for (int key : keys)
        Press(QApplication::focusWidget(), key);
    QCOMPARE(dialog->ChosenSuit(), expected);
    Press(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(dialog->ChosenSuit(), expected);
}

void ComfortTest::AdviceMarksItsMoveAndChangesNothing_data() {
    QTest::addColumn<std::vector<int>>("seat3");
    QTest::addColumn<int>("image");
    QTest::addColumn<QString>("said");
    QTest::newRow("one card fits")
        << kSeat3 << HandImage(3, 1) << QString("Совет: подходит только эта карта");
    QTest::newRow("nothing fits")
        << kSeat3NothingFits << kStockImage
        << QString("Совет: ни одна карта не подходит: возьмите карту из колоды");
}

// The advised card or stock is marked and lifted, the status line says why, and nothing else
// changes; the next move takes the mark away and puts the picture back in its place.
void ComfortTest::AdviceMarksItsMoveAndChangesNothing() {
    QFETCH(std::vector<int>, seat3);
    QFETCH(int, image);
    QFETCH(QString, said);
    auto window = DealtTable(seat3);
    const TableCards before = TableOf(window->State());
    CardPicture* picture = window->Picture(image);
    const QPoint place = picture->pos();

    QTest::keyClick(window.get(), Qt::Key_F4);
    SettleAll();
    window->FinishAdvice();
    QCOMPARE(window->AdvisedImage(), image);
    QVERIFY(picture->Advised());
    QVERIFY(!window->PassAdvised());
    QVERIFY(picture->y() < place.y());
    QCOMPARE(window->statusBar()->currentMessage(), said);
    QVERIFY(TableOf(window->State()) == before);
    QCOMPARE(MarkedCount(*window), 1);  // the hint's rim stays on what may be played

    QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(35, 40));
    SettleAll();
    QVERIFY(!(TableOf(window->State()) == before));
    QVERIFY(!picture->Advised());
    QCOMPARE(window->AdvisedImage(), 0);
    QCOMPARE(picture->pos(), place);
}

// Two tables that look the same from seat 3, with seat 1's closed hand and the stock otherwise,
// get the same advice.
void ComfortTest::AdviceSeesOnlyWhatTheSeatSees() {
    const std::vector<int> seat3 = {Id(kHearts, 10), Id(kSpades, 7), Id(kSpades, kAce),
                                    Id(kSpades, kQueen)};
    const std::vector<int> otherSeat1 = {Id(kClubs, 6), Id(kHearts, 8), Id(kClubs, kKing),
                                         Id(kDiamonds, 9)};
    auto first = DealtTable(seat3);
    auto second = OpenTable(2, {{0, 1}, {}, {0, 0}},
                            TwoPlayerDeal(seat3, otherSeat1, kUpCard, Id(kClubs, 8)));
    second->State().MovePause = 0;
    QTest::mouseClick(second->DealButton(), Qt::LeftButton);
    SettleAll();
    QVERIFY(first->State().Hands[1] != second->State().Hands[1]);
    QCOMPARE(first->State().Hands[3], second->State().Hands[3]);

    for (auto* window : {first.get(), second.get()}) {
        window->Command("Advise")->trigger();
        window->FinishAdvice();
        QVERIFY(IsHandImage(window->AdvisedImage()));
    }
    QCOMPARE(first->AdvisedImage(), second->AdvisedImage());
    QCOMPARE(first->statusBar()->currentMessage(), second->statusBar()->currentMessage());
}

void ComfortTest::AdviceWaitsForThePersonsTurn() {
    auto window =
        OpenTable(2, {{0, 1}, {}, {0, 0}}, TwoPlayerDeal(kSeat3, kSeat1, kUpCard, kNextDraw));
    window->Command("Advise")->trigger();
    SettleAll();
    window->FinishAdvice();
    QCOMPARE(window->AdvisedImage(), 0);
    QCOMPARE(window->statusBar()->currentMessage(), QString("Совет даётся, когда ваш ход"));
}

void ComfortTest::AdviceSaysWhy_data() {
    QTest::addColumn<std::vector<int>>("hand");
    QTest::addColumn<int>("players");
    QTest::addColumn<int>("move");  // a card, or 0 to draw, -1 to pass after drawing
    QTest::addColumn<QString>("said");
    // On the ten of spades.
    const std::vector<int> many = {Id(kSpades, 7), Id(kHearts, 10), Id(kSpades, kAce),
                                   Id(kSpades, 9), Id(kSpades, 6),  Id(kDiamonds, 8)};
    QTest::newRow("seven") << many << 3 << Id(kSpades, 7)
                           << QString("выгоднее сбросить семёрку: следующий берёт две");
    QTest::newRow("ace") << many << 3 << Id(kSpades, kAce)
                         << QString("выгоднее сбросить туза: вы ходите ещё раз");
    QTest::newRow("six, three players")
        << many << 3 << Id(kSpades, 6)
        << QString("выгоднее сбросить шестёрку: следующий пропускает ход");
    QTest::newRow("dearest card") << std::vector<int>{Id(kHearts, 10), Id(kSpades, 9)} << 3
                                  << Id(kHearts, 10)
                                  << QString(
                                         "выгоднее сбросить десятку: в руке эта карта "
                                         "стоила бы 10 очков");
    QTest::newRow("nine") << std::vector<int>{Id(kHearts, 10), Id(kSpades, 9)} << 3
                          << Id(kSpades, 9)
                          << QString(
                                 "выгоднее сбросить девятку: остальные карты пригодятся "
                                 "дальше");
    QTest::newRow("last card") << std::vector<int>{Id(kSpades, 9)} << 2 << Id(kSpades, 9)
                               << QString("последняя карта: вы выходите из партии");
    QTest::newRow("draw though a card fits")
        << many << 3 << 0 << QString("выгоднее взять карту из колоды и придержать свои");
    QTest::newRow("pass though a card fits")
        << many << 3 << -1 << QString("выгоднее спасовать и придержать свои карты");
    QTest::newRow("pass, nothing fits") << std::vector<int>{Id(kDiamonds, 8)} << 3 << -1
                                        << QString("ни одна карта не подходит: остаётся «Пас»");
}

void ComfortTest::AdviceSaysWhy() {
    QFETCH(std::vector<int>, hand);
    QFETCH(int, players);
    QFETCH(int, move);
    QFETCH(QString, said);
    GameState s;
    s.PlayerCount = players;
    s.CurrentPlayer = 1;
    s.phase = move == -1 ? Phase::Drawn : Phase::ToMove;
    s.Pile[0] = Id(kSpades, 10);
    s.PileCount = 1;
    for (size_t slot = 0; slot < hand.size(); ++slot)
        s.Hands[1][slot] = hand[slot];
    s.HandCount[1] = static_cast<int>(hand.size());
    const Move advised = move > 0 ? Move::Lay(move) : move == 0 ? Move::Draw() : Move::Pass();
    QCOMPARE(QString::fromStdString(WhyAdvised(s, 1, advised)), said);
}

void ComfortTest::EnterTakesTheAdvice_data() {
    QTest::addColumn<std::vector<int>>("seat3");
    QTest::addColumn<int>("stockLeft");  // how many cards the stock holds after the move
    QTest::addColumn<int>("top");        // the pile's top card after it
    // The focus is walked to the seven of clubs first; the advice takes it to the ten.
    QTest::newRow("a card") << kSeat3 << 0 << Id(kHearts, 10);
    QTest::newRow("the stock") << kSeat3NothingFits << -1 << kUpCard;
}

// Whatever the focus stood on, Enter after the advice makes the advised move.
void ComfortTest::EnterTakesTheAdvice() {
    QFETCH(std::vector<int>, seat3);
    QFETCH(int, stockLeft);
    QFETCH(int, top);
    auto window = DealtTable(seat3);
    const GameState& s = window->State();
    const int stock = s.StockLeft();
    for (int key : {Qt::Key_Home, Qt::Key_Home, Qt::Key_Right, Qt::Key_Right})
        Press(window.get(), key);
    QCOMPARE(window->FocusSlot(), 2);
    QTest::keyClick(window.get(), Qt::Key_F4);
    SettleAll();
    window->FinishAdvice();
    if (IsHandImage(window->AdvisedImage())) {
        QCOMPARE(HandImage(3, window->FocusSlot()), window->AdvisedImage());
        QVERIFY(window->Picture(window->AdvisedImage())->Focused());
    } else {
        QVERIFY(!window->FocusShown());  // no card's frame where Enter draws
    }
    Press(window.get(), Qt::Key_Return);
    QCOMPARE(s.TopCard(), top);
    QCOMPARE(s.StockLeft(), stock + stockLeft);
    QCOMPARE(s.HandCount[3], stockLeft < 0 ? 5 : 3);
}

void ComfortTest::AdviceNamesTheSuitToOrderAfterAJack_data() {
    QTest::addColumn<std::vector<int>>("hand");
    QTest::addColumn<int>("suit");
    QTest::addColumn<QString>("said");
    // On the ten of spades.
    QTest::newRow("among others") << std::vector<int>{Id(kClubs, kJack), Id(kSpades, 9)}
                                  << int(kHearts)
                                  << QString("выгоднее сбросить валета и заказать масть ♥");
    QTest::newRow("the only card that fits")
        << std::vector<int>{Id(kClubs, kJack), Id(kHearts, 9)} << int(kDiamonds)
        << QString("подходит только эта карта; закажите масть ♦");
    QTest::newRow("no suit worked out") << std::vector<int>{Id(kClubs, kJack), Id(kSpades, 9)} << 0
                                        << QString("выгоднее сбросить валета и заказать масть");
}

void ComfortTest::AdviceNamesTheSuitToOrderAfterAJack() {
    QFETCH(std::vector<int>, hand);
    QFETCH(int, suit);
    QFETCH(QString, said);
    GameState s;
    s.PlayerCount = 3;
    s.CurrentPlayer = 1;
    s.phase = Phase::ToMove;
    s.Pile[0] = Id(kSpades, 10);
    s.PileCount = 1;
    for (size_t slot = 0; slot < hand.size(); ++slot)
        s.Hands[1][slot] = hand[slot];
    s.HandCount[1] = static_cast<int>(hand.size());
    Move jack = Move::Lay(hand[0]);
    jack.suit = suit;
    QCOMPARE(QString::fromStdString(WhyAdvised(s, 1, jack)), said);
}

// Only the jack fits, and a suit of three cards would follow it: the advice names a suit, and
// once Enter has laid the jack the suit dialog offers that suit.
void ComfortTest::AdvisedJackOffersTheAdvisedSuit() {
    const std::vector<int> seat3 = {Id(kDiamonds, kJack), Id(kHearts, 7), Id(kHearts, kQueen),
                                    Id(kHearts, kAce)};
    auto window = DealtTable(seat3);
    QTest::keyClick(window.get(), Qt::Key_F4);
    SettleAll();
    window->FinishAdvice();
    QCOMPARE(window->AdvisedImage(), HandImage(3, 0));
    const QString said = window->statusBar()->currentMessage();
    const QString prefix = QStringLiteral("Совет: подходит только эта карта; закажите масть ");
    QVERIFY2(said.startsWith(prefix), qPrintable(said));
    int named = 0;
    for (int suit = 1; suit <= 4; ++suit)
        if (said.mid(prefix.size()) == QString::fromStdString(SuitSign(suit))) named = suit;
    QVERIFY2(named != 0, qPrintable(said));
    Press(window.get(), Qt::Key_Return);
    QCOMPARE(window->State().TopCard(), Id(kDiamonds, kJack));
    QTRY_VERIFY(window->SuitDialog()->isVisible());
    QCOMPARE(window->SuitDialog()->ChosenSuit(), named);
    window->SuitDialog()->accept();
    SettleAll();
    QCOMPARE(window->State().OrderedSuit, named);
}

QTEST_MAIN(ComfortTest)
#include "comfort_test.moc"
