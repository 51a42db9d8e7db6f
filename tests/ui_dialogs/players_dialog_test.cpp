/*
 * Checks the players dialog as the user sees it and as the game state stores it. Tests change the
 * controls by clicks, typed text or setters, then look at which controls are shown and what the
 * dialog reports. Others push a GameState in with SetFrom or take one out with CopyInto, and
 * compare the two sides. Seats are numbered 1 to 4 throughout, while the items of a radio group
 * count from 0. Two players sit at seats 1 and 3, which is behind much of what is expected of
 * labels, panels and shown names.
 */
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "model/names.h"
#include "ui/dialogs/help_context.h"
#include "ui/dialogs/name_validator.h"
#include "ui/dialogs/players_dialog.h"
#include "ui/dialogs/radio_group.h"

using namespace lumo;

namespace {

// Clicks the button itself, so the change takes the same path as a user's and not that of
// SetItemIndex.
void ClickItem(RadioGroup* group, int index) {
    QTest::mouseClick(group->Item(index), Qt::LeftButton);
}

// Asks whether the widget itself was hidden, not whether it can be seen. A control inside a hidden
// panel still counts as shown: at the start panel 4 is hidden, yet its computer name box must pass
// this check. isVisible() would say false there.
bool Shown(QWidget* w) {
    return !w->isHidden();
}

// Types text a character at a time as a keyboard with any layout would; Qt Test's own key
// clicks know only Latin-1.
void Type(QWidget* widget, const QString& text) {
    // Goes by whole code points, so an emoji, which takes two UTF-16 units, arrives in one key
    // press and not as two broken halves. The key code is 0 because the text alone matters to the
    // field.
    for (char32_t code : text.toUcs4()) {
        const QString one = QString::fromUcs4(&code, 1);
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, one);
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, one);
        QApplication::sendEvent(widget, &release);
    }
}

}  // namespace

// The tests share form_, which Qt Test renews through init() and cleanup() around each test and
// each data row, so nothing carries over from one to the next.
class PlayersDialogTest : public QObject {
    Q_OBJECT

  private slots:
    // The dialog is shown because the tests click its controls and ask about focus.
    void init() {
        form_ = std::make_unique<PlayersDialog>();
        form_->show();
    }
    // Runs after a failed test as well, so the dialog goes away even when a check has left the
    // test early.
    void cleanup() { form_.reset(); }

    void StartsWithThreePlayersOneHumanAndOpenHands() {
        PlayersDialog& f = *form_;
        QCOMPARE(f.windowTitle(), QString("Игроки"));
        QCOMPARE(f.size(), QSize(497, 376));
        QCOMPARE(HelpContextOf(f.NameEdit(1)), 40);
        QCOMPARE(f.PlayerCount(), 3);
        QCOMPARE(f.SeatLabel(3)->text(), QString("3"));
        QVERIFY(Shown(f.Panel(2)) && !Shown(f.Panel(4)));
        for (int seat = 1; seat <= 4; ++seat) {
            // Kind 0 is a person and 1 the computer. Seat 4 has its values too, although its panel
            // is hidden with three players.
            QCOMPARE(f.PlayerKind(seat), seat == 1 ? 0 : 1);
            QCOMPARE(f.CardsClosed(seat), 0);
            QCOMPARE(f.ComputerNameBox(seat)->currentText(), QString("Лумик"));
            QCOMPARE(f.NameEdit(seat)->text(), QString());
            // The two name controls of a seat take turns: the edit for a person, the box of fixed
            // names for the computer.
            QCOMPARE(Shown(f.NameEdit(seat)), seat == 1);
            QCOMPARE(Shown(f.ComputerNameBox(seat)), seat != 1);
        }
        QCOMPARE(f.focusWidget(), f.OkButton);
    }

    // «Игрок по сети» is a computer seat to the files, with its cards closed to this screen and no
    // level of its own; turned back, the seat is an ordinary computer.
    void ANetworkSeatIsTheComputersUntilAGuestComes() {
        PlayersDialog& f = *form_;
        // Item 2 is the network player. The dialog reports it as kind 1, so NetworkSeat() is what
        // tells it from an ordinary computer.
        f.KindGroup(2)->SetItemIndex(2);
        QVERIFY(f.NetworkSeat(2));
        QCOMPARE(f.PlayerKind(2), 1);
        QCOMPARE(f.CardsClosed(2), 1);
        QVERIFY(Shown(f.ComputerNameBox(2)));
        QVERIFY(!Shown(f.LevelBox(2)) && !Shown(f.NameEdit(2)));
        GameState state;
        f.CopyInto(state);
        QCOMPARE(state.PlayerKind[2], 1);
        // Taking the network mark away leaves the kind at 1, and the level box comes back.
        f.SetNetworkSeat(2, false);
        QVERIFY(!f.NetworkSeat(2));
        QCOMPARE(f.PlayerKind(2), 1);
        QVERIFY(Shown(f.LevelBox(2)));
    }

    // With two players seat 2 is out, so seat 3 is the second player and its label reads 2. From
    // three players on it reads 3 again.
    void NumberOfPlayersShowsTheSeatsInPlay_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("seat3Label");
        QTest::addColumn<bool>("seat2");
        QTest::addColumn<bool>("seat4");
        QTest::newRow("2") << 0 << "2" << false << false;
        QTest::newRow("3") << 1 << "3" << true << false;
        QTest::newRow("4") << 2 << "3" << true << true;
    }
    void NumberOfPlayersShowsTheSeatsInPlay() {
        QFETCH(int, item);
        QFETCH(QString, seat3Label);
        QFETCH(bool, seat2);
        QFETCH(bool, seat4);
        PlayersDialog& f = *form_;
        ClickItem(f.PlayerCountGroup(), 2);  // from four players, so every change is seen
        ClickItem(f.PlayerCountGroup(), item);
        QCOMPARE(f.SeatLabel(3)->text(), seat3Label);
        QCOMPARE(Shown(f.Panel(2)), seat2);
        // A panel out of play is disabled as well as hidden.
        QCOMPARE(f.Panel(2)->isEnabled(), seat2);
        QCOMPARE(Shown(f.Panel(4)), seat4);
        QCOMPARE(f.Panel(4)->isEnabled(), seat4);
        QVERIFY(Shown(f.Panel(1)) && Shown(f.Panel(3)));
        // The items stand for 2, 3 and 4 players, so the count is the item plus 2.
        QCOMPARE(f.PlayerCount(), item + 2);
    }

    // Choosing a person opens the hand, while choosing the computer leaves it as it was. Either
    // way the cards can be changed afterwards, so the order of the clicks decides the result.
    void HumanOpensTheHandComputerLeavesIt() {
        PlayersDialog& f = *form_;
        ClickItem(f.PlayerCountGroup(), 2);
        for (int seat = 1; seat <= 4; ++seat) {
            RadioGroup* kind = f.KindGroup(seat);
            RadioGroup* cards = f.CardsGroup(seat);
            // Starts from a computer with a closed hand, so that the opening by the next click
            // shows up as a change from 1 to 0.
            ClickItem(kind, 1);
            ClickItem(cards, 1);
            ClickItem(kind, 0);  // "Человек"
            QCOMPARE(cards->ItemIndex(), 0);
            QVERIFY(Shown(f.NameEdit(seat)) && !Shown(f.ComputerNameBox(seat)));
            ClickItem(cards, 1);  // a human may still play with the hand closed
            QCOMPARE(f.CardsClosed(seat), 1);
            ClickItem(kind, 1);  // "Компьютер"
            QCOMPARE(cards->ItemIndex(), 1);
            QVERIFY(!Shown(f.NameEdit(seat)) && Shown(f.ComputerNameBox(seat)));
        }
    }

    // A computer seat shows its level beside its name, inside its panel and clear of the other
    // controls; a person's seat shows none.
    void EveryComputerSeatHasALevel() {
        PlayersDialog& f = *form_;
        ClickItem(f.PlayerCountGroup(), 2);
        for (int seat = 1; seat <= 4; ++seat) {
            QComboBox* level = f.LevelBox(seat);
            QCOMPARE(level->count(), 4);
            QCOMPARE(level->itemText(0), QString("Лёгкий"));
            QCOMPARE(level->itemText(1), QString("Классический"));
            QCOMPARE(level->itemText(2), QString("Сильный"));
            QCOMPARE(level->itemText(3), QString("Эксперт"));
            QCOMPARE(Shown(level), seat != 1);
            QCOMPARE(f.Level(seat), ComputerLevel::Classic);
            // The level's geometry is relative to its parent, so it is compared with the panel's
            // own rectangle, which starts at 0, 0.
            QVERIFY(f.Panel(seat)->rect().contains(level->geometry()));
            QVERIFY(level->sizeHint().width() <= level->width());  // "Классический" whole
            // The casts give the list one element type, as the four controls are of different
            // classes.
            for (QWidget* other : {static_cast<QWidget*>(f.ComputerNameBox(seat)),
                                   static_cast<QWidget*>(f.SeatLabel(seat)),
                                   static_cast<QWidget*>(f.KindGroup(seat)),
                                   static_cast<QWidget*>(f.CardsGroup(seat))})
                QVERIFY2(!level->geometry().intersects(other->geometry()),
                         qPrintable(other->objectName()));
            for (ComputerLevel chosen : kComputerLevels) {
                f.SetLevel(seat, chosen);
                QCOMPARE(f.Level(seat), chosen);
                // Levels() is indexed by seat number, as the arrays of GameState are.
                QCOMPARE(f.Levels()[static_cast<size_t>(seat)], chosen);
            }
        }
    }

    // A seat turned over to the computer starts at the default level; one that stays the
    // computer's keeps its own, whatever the default becomes.
    void NewComputerSeatsStartAtTheDefaultLevel() {
        PlayersDialog& f = *form_;
        f.SetLevel(2, ComputerLevel::Easy);
        f.SetDefaultLevel(ComputerLevel::Strong);
        // Seat 1 goes from person to computer and takes Strong, the default at that moment. Seat 2
        // was the computer's already and keeps Easy.
        ClickItem(f.KindGroup(1), 1);
        QCOMPARE(f.Level(1), ComputerLevel::Strong);
        QVERIFY(Shown(f.LevelBox(1)));
        QCOMPARE(f.Level(2), ComputerLevel::Easy);
        ClickItem(f.KindGroup(2), 1);  // already the computer's
        QCOMPARE(f.Level(2), ComputerLevel::Easy);
        // Passing through a person and back makes seat 2 a new computer seat, so it loses Easy and
        // takes the default of the time, Classic.
        ClickItem(f.KindGroup(2), 0);
        QVERIFY(!Shown(f.LevelBox(2)));
        f.SetDefaultLevel(ComputerLevel::Classic);
        ClickItem(f.KindGroup(2), 1);
        QCOMPARE(f.Level(2), ComputerLevel::Classic);
        // A state pushed in turns seats over as a click would.
        GameState s;
        s.PlayerCount = 3;
        s.PlayerKind = {0, 0, 1, 1, 1};
        f.SetDefaultLevel(ComputerLevel::Easy);
        // Two pushes are needed: seat 1 is the computer's by now, so the first makes it a person
        // and the second turns it over again, which is when it takes Easy. Seat 2 is the
        // computer's in both and keeps Classic.
        f.SetFrom(s);
        s.PlayerKind = {0, 1, 1, 1, 1};
        f.SetFrom(s);
        QCOMPARE(f.Level(1), ComputerLevel::Easy);
        QCOMPARE(f.Level(2), ComputerLevel::Classic);
    }

    void SettingAGroupFromCodeActsLikeAClickOnlyWhenItChanges() {
        PlayersDialog& f = *form_;
        int clicks = 0;
        // Counts the signals: setting the item already chosen sends none, and a real change sends
        // one.
        connect(f.KindGroup(3), &RadioGroup::Click, this, [&] { ++clicks; });
        f.KindGroup(3)->SetItemIndex(1);  // already "Компьютер"
        QCOMPARE(clicks, 0);
        // Closes the hand first, so that its opening when the seat becomes a person's can be seen.
        f.CardsGroup(3)->SetItemIndex(1);
        f.KindGroup(3)->SetItemIndex(0);
        QCOMPARE(clicks, 1);
        QCOMPARE(f.CardsClosed(3), 0);
        QVERIFY(Shown(f.NameEdit(3)));
    }

    // A name fits when the Windows-1251 code page of the files can hold it and it has no control
    // or invisible characters. The soft hyphen exists in that code page and is still refused, so
    // being storable is not enough.
    void NameFieldsTakeOnlyWhatTheFilesCanStore_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fits");
        QTest::newRow("cyrillic") << "Вася Пупкин" << true;
        QTest::newRow("latin and digits") << "Player 2" << true;
        QTest::newRow("yo and euro") << "Ёжик €" << true;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("chinese") << "玩家" << false;
        QTest::newRow("emoji") << "Петя 😀" << false;
        QTest::newRow("greek") << "Ωмега" << false;
        QTest::newRow("control") << "a\tb" << false;
        // Invisible marks that would make the name look like another.
        QTest::newRow("soft hyphen") << QStringLiteral("Ва\u00adся") << false;
        QTest::newRow("right-to-left override") << QStringLiteral("\u202eасяВ") << false;
        QTest::newRow("zero-width space") << QStringLiteral("Ва\u200bся") << false;
    }
    void NameFieldsTakeOnlyWhatTheFilesCanStore() {
        QFETCH(QString, text);
        QFETCH(bool, fits);
        QCOMPARE(FitsNameField(text), fits);
        QLineEdit* edit = form_->NameEdit(1);
        edit->clear();
        edit->setFocus();
        // Typed text is judged a character at a time, so the fitting part of a refused text may
        // stay in the field. The check is therefore that whatever remains fits, with the full text
        // expected just for names that fit.
        Type(edit, text);
        if (fits) QCOMPARE(edit->text(), text);
        QVERIFY(FitsNameField(edit->text()));
        edit->clear();
        // An insertion is taken or refused as a whole: one bad character leaves the field empty.
        edit->insert(text);  // as a paste does
        QCOMPARE(edit->text(), fits ? text : QString());
    }

    void TheTableShowsTheWholeNameTheFilesKeepTen() {
        PlayersDialog& f = *form_;
        const QString name = "Александр Пушкин";  // 16 characters
        f.NameEdit(1)->setText(name);
        QCOMPARE(f.SeatName(1), name);
        const std::string stored = f.StoredName(1).toStdString();
        // Windows-1251 uses one byte for a character, so ten bytes are ten characters. Here they
        // are the nine letters of the first name and the space after it.
        QCOMPARE(stored.size(), size_t{10});
        QCOMPARE(QString::fromStdString(Cp1251ToUtf8(stored)), name.left(10));
        f.ComputerNameBox(2)->setCurrentIndex(2);
        QCOMPARE(f.SeatName(2), QString("Лумоний"));
    }

    // A blank name becomes "Игрок" with the player's number, and a name that occurs twice among
    // the seats in play gets the number in brackets at each of them. The number is the place in
    // play: with two players seat 3 counts as 2.
    void ShownNamesAreNeverEmptyNorRepeated_data() {
        QTest::addColumn<int>("players");
        QTest::addColumn<QList<int>>("kinds");      // seats 1..4: 0 human, 1 computer
        QTest::addColumn<QList<int>>("computers");  // the computer names' indexes
        QTest::addColumn<QStringList>("typed");     // the humans' names
        QTest::addColumn<QStringList>("shown");     // the seats in play
        QTest::newRow("defaults: a nameless human, then computers")
            << 3 << QList<int>{0, 1, 1, 1} << QList<int>{0, 0, 0, 0} << QStringList{"", "", "", ""}
            << QStringList{"Игрок 1", "Лумик (2)", "Лумик (3)"};
        QTest::newRow("four computers of one name")
            << 4 << QList<int>{1, 1, 1, 1} << QList<int>{0, 0, 0, 0} << QStringList{"", "", "", ""}
            << QStringList{"Лумик (1)", "Лумик (2)", "Лумик (3)", "Лумик (4)"};
        QTest::newRow("a repeat out of play does not count")
            << 2 << QList<int>{1, 1, 1, 1} << QList<int>{0, 0, 2, 0} << QStringList{"", "", "", ""}
            << QStringList{"Лумик", "Лумоний"};
        // The name of seat 4 is a single space, which counts as no name.
        QTest::newRow("a human named like a computer, and two nameless humans")
            << 4 << QList<int>{0, 1, 0, 0} << QList<int>{0, 0, 0, 0}
            << QStringList{"Лумик", "", "", " "}
            << QStringList{"Лумик (1)", "Лумик (2)", "Игрок 3", "Игрок 4"};
        // With two players the dialog numbers seat 3 as the second.
        QTest::newRow("two nameless humans")
            << 2 << QList<int>{0, 1, 0, 1} << QList<int>{0, 0, 0, 0} << QStringList{"", "", "", ""}
            << QStringList{"Игрок 1", "Игрок 2"};
        QTest::newRow("two computers of one name")
            << 2 << QList<int>{1, 1, 1, 1} << QList<int>{0, 0, 0, 0} << QStringList{"", "", "", ""}
            << QStringList{"Лумик (1)", "Лумик (2)"};
        QTest::newRow("different names stay as typed")
            << 2 << QList<int>{0, 1, 0, 1} << QList<int>{0, 0, 0, 0}
            << QStringList{"Константин", "", "Маша", ""} << QStringList{"Константин", "Маша"};
    }
    void ShownNamesAreNeverEmptyNorRepeated() {
        QFETCH(int, players);
        QFETCH(QList<int>, kinds);
        QFETCH(QList<int>, computers);
        QFETCH(QStringList, typed);
        QFETCH(QStringList, shown);
        PlayersDialog& f = *form_;
        GameState s;
        s.PlayerCount = players;
        // The lists of a row start at index 0 and the state's arrays at 1. Names are held in the
        // state as Windows-1251, hence the conversion.
        for (int seat = 1; seat <= 4; ++seat) {
            s.PlayerKind[seat] = kinds[seat - 1];
            s.ComputerNameIndex[seat] = computers[seat - 1];
            s.PlayerNames[seat] = Utf8ToCp1251(typed[seat - 1].toStdString()).value();
        }
        f.SetFrom(s);
        QStringList found;
        // SeatInPlay turns a place into a seat: of two players, place 0 is seat 1 and place 1 is
        // seat 3.
        for (int i = 0; i < players; ++i)
            found << f.ShownName(SeatInPlay(players, i));
        QCOMPARE(found, shown);
    }

    // Seats 2 and 4 are set while four play and then hidden by the change to two. Their values
    // still have to reach the state, or they would be lost when the state is pushed back.
    void EverySeatIsCopiedWhateverTheNumberOfPlayers() {
        PlayersDialog& f = *form_;
        ClickItem(f.PlayerCountGroup(), 2);
        ClickItem(f.KindGroup(2), 0);  // seat 2 becomes a human
        f.NameEdit(2)->setText("Скрытый игрок");
        ClickItem(f.CardsGroup(4), 1);  // seat 4 closed
        f.ComputerNameBox(4)->setCurrentIndex(1);
        ClickItem(f.PlayerCountGroup(), 0);  // two players hide seats 2 and 4
        GameState s;
        f.CopyInto(s);
        QCOMPARE(s.PlayerCount, 2);
        QCOMPARE(s.PlayerKind[2], 0);
        // The 13 characters typed are cut to the first ten when stored.
        QCOMPARE(QString::fromStdString(Cp1251ToUtf8(s.PlayerNames[2])), QString("Скрытый иг"));
        QCOMPARE(s.CardsClosed[4], 1);
        QCOMPARE(s.ComputerNameIndex[4], 1);
        QCOMPARE(s.PlayerKind[4], 1);
    }

    // Pushes a state in, checks the controls, then copies it out into a fresh state that must
    // match in all the fields compared.
    void StateIsPushedIntoTheControlsWithTheEffectsOfClicks() {
        PlayersDialog& f = *form_;
        GameState s;
        s.PlayerCount = 2;
        s.PlayerKind = {0, 1, 1, 0, 1};
        s.CardsClosed = {0, 0, 0, 1, 1};  // seat 3 a human with a closed hand
        // Seat 2 has -1, no name chosen. It must come back as -1 and not turn into the first name.
        s.ComputerNameIndex = {0, 2, -1, 1, 0};
        s.PlayerNames[3] = Utf8ToCp1251("Маша").value();
        s.PlayerNames[1] = "";
        f.SetFrom(s);
        QCOMPARE(f.PlayerCountGroup()->ItemIndex(), 0);
        QVERIFY(!Shown(f.Panel(2)) && !Shown(f.Panel(4)));
        QCOMPARE(f.SeatLabel(3)->text(), QString("2"));
        QCOMPARE(f.PlayerKind(3), 0);
        QCOMPARE(f.CardsClosed(3), 1);  // set after "Человек", so the stored value stands
        QVERIFY(Shown(f.NameEdit(3)) && !Shown(f.ComputerNameBox(3)));
        QCOMPARE(f.SeatName(3), QString("Маша"));
        QCOMPARE(f.SeatName(1), QString("Лумоний"));
        QVERIFY(Shown(f.ComputerNameBox(1)) && !Shown(f.NameEdit(1)));
        QCOMPARE(f.ComputerNameIndex(2), -1);
        // The arrays are compared whole, so the unused element 0 has to match as well; the pushed
        // state keeps it at 0.
        GameState back;
        f.CopyInto(back);
        QCOMPARE(back.PlayerCount, s.PlayerCount);
        QCOMPARE(back.PlayerKind, s.PlayerKind);
        QCOMPARE(back.CardsClosed, s.CardsClosed);
        QCOMPARE(back.ComputerNameIndex, s.ComputerNameIndex);
        for (int seat = 1; seat <= 4; ++seat)
            QCOMPARE(back.PlayerNames[seat], s.PlayerNames[seat]);

        s.PlayerCount = 4;  // and back to four: every panel shows again
        f.SetFrom(s);
        QVERIFY(Shown(f.Panel(2)) && Shown(f.Panel(4)));
        QCOMPARE(f.SeatLabel(3)->text(), QString("3"));
    }

  private:
    // Holds a dialog between init() and cleanup() and is null otherwise, so it is to be used from
    // within tests.
    std::unique_ptr<PlayersDialog> form_;
};

// Supplies main() with a QApplication, which the widgets need. The .moc file is included below
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(PlayersDialogTest)
#include "players_dialog_test.moc"
