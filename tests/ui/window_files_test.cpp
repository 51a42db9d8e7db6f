// The table window with its dialogs and files: settings read at start-up and written by F9, saved
// games taken through save, abandon and load, the automatic save on closing, and the messages
// for failures the user asked about.
#include <sys/resource.h>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>

#include <QDateTime>
#include <QStatusBar>

#include <csignal>
#include <filesystem>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "model/names.h"
#include "storage/file_io.h"
#include "storage/file_places.h"
#include "storage/saved_game.h"
#include "storage/settings_file.h"
#include "table_fixture.h"
#include "ui/dialogs/parameters_dialog.h"
#include "ui/dialogs/players_dialog.h"
#include "ui/dialogs/radio_group.h"
#include "ui/help_window.h"
#include "ui/russian.h"
#include "ui_dialogs/dialog_test_support.h"
#include "ui_fixture.h"

using namespace lumo;
using namespace lumo::testing;

namespace {

// Everything a player sees of the table, and the state behind it.
struct TableLook {
    std::vector<QString> pictures;  // 1..71
    std::vector<QString> names;
    std::vector<QString> points;
    bool passVisible, passEnabled, dealVisible;
    int rows, columns, columnWidth;
    bool narrow, blank;
    QColor colour;
    std::vector<bool> menus;
    bool stacked;
    bool operator==(const TableLook&) const = default;
};

TableLook LookOf(TableWindow& window, bool withPoints = true) {
    TableLook look{};
    for (int image = 1; image <= kLastImage; ++image)
        look.pictures.push_back(window.Picture(image)->PictureName());
    for (int seat = 1; seat <= kSeats; ++seat) {
        look.names.push_back(window.NameLabel(seat)->text());
        look.points.push_back(withPoints ? window.PointsLabel(seat)->text() : QString());
    }
    look.passVisible = !window.PassButton()->isHidden();
    look.passEnabled = window.PassButton()->isEnabled();
    look.dealVisible = !window.DealButton()->isHidden();
    const ScoreGrid& grid = *window.ScoreTable();
    look.rows = grid.RowCount();
    look.columns = grid.ColumnCount();
    look.columnWidth = grid.ColumnWidth();
    look.narrow = grid.IsNarrow();
    look.blank = grid.BodyBlank();
    look.colour = grid.BodyColour();
    for (const char* name : {"NewGame", "EndGame", "SaveGame", "LoadGame", "ChoosePlayers"})
        look.menus.push_back(window.Command(name)->isEnabled());
    look.stacked = true;
    for (int seat = 1; seat <= kSeats; ++seat)
        look.stacked = look.stacked && StackingHolds(window, seat);
    return look;
}

char* Describe(const TableLook& look) {
    QStringList parts;
    for (size_t i = 0; i < look.pictures.size(); ++i)
        if (!look.pictures[i].isEmpty()) parts << QString("%1=%2").arg(i + 1).arg(look.pictures[i]);
    parts << "names:" + QStringList(look.names.begin(), look.names.end()).join('|');
    parts << "points:" + QStringList(look.points.begin(), look.points.end()).join('|');
    parts << QString("pass %1/%2 deal %3 grid %4x%5 w%6 narrow %7 blank %8")
                 .arg(look.passVisible)
                 .arg(look.passEnabled)
                 .arg(look.dealVisible)
                 .arg(look.rows)
                 .arg(look.columns)
                 .arg(look.columnWidth)
                 .arg(look.narrow)
                 .arg(look.blank);
    return qstrdup(parts.join(' ').toUtf8().constData());
}

// The game itself as the window holds it; the computer's own draw mark is left out, as a restored
// human turn keeps what it means for that turn rather than the computer's leftover mark.
bool SameGame(const GameState& a, const GameState& b) {
    return a.Hands == b.Hands && a.HandCount == b.HandCount &&
           std::equal(a.Pile.begin(), a.Pile.begin() + a.PileCount, b.Pile.begin(),
                      b.Pile.begin() + b.PileCount) &&
           a.PileCount == b.PileCount && a.Stock == b.Stock && a.StockPos == b.StockPos &&
           a.StockSize == b.StockSize && a.Scores == b.Scores && a.Letters == b.Letters &&
           a.ScoreHistory == b.ScoreHistory && a.CurrentPlayer == b.CurrentPlayer &&
           a.phase == b.phase && a.OrderedSuit == b.OrderedSuit && a.PlayerCount == b.PlayerCount &&
           a.PlayerKind == b.PlayerKind && a.CardsClosed == b.CardsClosed &&
           a.MovePause == b.MovePause && a.BackDesign == b.BackDesign;
}

// One decision of the human seat to move, as a player who lays the first card the table
// takes, else draws, else passes. A jack's suit is ordered in the dialog, which an answerer
// closes: the move is over once it is.
void HumanMove(WatchedWindow& window) {
    const GameState& s = window.State();
    const int seat = s.CurrentPlayer;
    if (const int slot = LegalMoves(s, seat).FirstSlot(); slot >= 0) {
        window.HandCardClicked(HandImage(seat, slot));
        SettleAll();
        QTRY_VERIFY(s.phase != Phase::OrderSuit);
        return;
    }
    if (s.phase == Phase::ToMove) {
        window.StockClicked();
        SettleAll();
        return;
    }
    if (window.PassButton()->isEnabled() && !window.PassButton()->isHidden()) window.PassClicked();
}

// A window that stops its chain of computer moves once the score table has the given rows.
class StoppingWindow : public WatchedWindow {
  public:
    using WatchedWindow::WatchedWindow;
    size_t stopAtRows = 0;
    bool StopRequested() const override {
        return (stopAtRows > 0 && State().ScoreHistory.size() >= stopAtRows) ||
               WatchedWindow::StopRequested();
    }
};

std::unique_ptr<StoppingWindow> OpenWindow(int players, std::vector<Seat> seats,
                                           std::vector<int> stock) {
    auto window = std::make_unique<StoppingWindow>(stock.empty() ? stock : StockOrder(stock));
    window->resize(1000, 700);
    window->show();
    window->PrepareFirstGame();
    GameState& s = window->State();
    s.PlayerCount = players;
    for (int seat = 1; seat <= kSeats; ++seat) {
        const Seat setup = seat - 1 < static_cast<int>(seats.size()) ? seats[seat - 1] : Seat{};
        s.PlayerKind[seat] = setup.kind;
        s.CardsClosed[seat] = setup.closed;
    }
    window->PlayersBox()->SetFrom(s);
    window->ParametersBox()->SetSliderPosition(0);
    s.MovePause = 0;
    window->Game().ResetTable();
    SettleAll();
    return window;
}

enum class Moment { ClosedHandsMidRound, VacantPileAfterUpCardJack, LongGameBetweenRounds };

}  // namespace

namespace QTest {
template <>
char* toString(const TableLook& look) {
    return Describe(look);
}
}  // namespace QTest

Q_DECLARE_METATYPE(Moment)

class WindowFilesTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        // "lumo.ini" and "auto.lsf" live here: the start folder is also the user's configuration
        // and data folder ($XDG_*_HOME/lumo), whether the game takes it as portable or not.
        QVERIFY(QDir(dir_.path()).mkdir("lumo"));
        QVERIFY(QDir::setCurrent(dir_.filePath("lumo")));
        qputenv("XDG_CONFIG_HOME", dir_.path().toUtf8());
        qputenv("XDG_DATA_HOME", dir_.path().toUtf8());
    }
    void init() {
        QDir here;
        for (const QString& name : here.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
            QFileInfo(name).isDir() ? QDir(name).removeRecursively() : QFile::remove(name);
    }

    void SettingsFileIsReadOverTheDialogDefaultsAtStartUp() {
        GameState stored;
        stored.PlayerCount = 2;
        stored.PlayerKind = {0, 1, 1, 0, 1};
        stored.CardsClosed = {0, 0, 0, 1, 0};  // seat 3 a human playing with a closed hand
        stored.ComputerNameIndex = {0, 1, 0, 0, 2};
        stored.PlayerNames[3] = Utf8ToCp1251("Маша").value();
        stored.MovePause = 350;
        stored.BackDesign = 3;
        QVERIFY(WriteSettingsFile(kSettingsFileName, stored, {false, true, false}).ok());

        TableWindow window;
        window.PrepareFirstGame();
        const GameState& s = window.State();
        QCOMPARE(s.PlayerCount, 2);
        QCOMPARE(s.MovePause, 350);  // the pause as read, until the parameters dialog closes
        QCOMPARE(s.BackDesign, 3);
        QCOMPARE(s.CardsClosed[3], 1);
        PlayersDialog& players = *window.PlayersBox();
        QVERIFY(players.Panel(2)->isHidden() && players.Panel(4)->isHidden());
        QCOMPARE(players.SeatLabel(3)->text(), QString("2"));
        QCOMPARE(players.CardsClosed(3), 1);
        QVERIFY(!players.NameEdit(3)->isHidden());
        ParametersDialog& parameters = *window.ParametersBox();
        QCOMPARE(parameters.SliderPosition(), 3);
        QVERIFY(!parameters.AutoMove() && parameters.AutoDeal() && !parameters.AutoSave());
        QCOMPARE(window.Picture(kStockImage)->PictureName(), QString("BCASTLE"));
        QCOMPARE(window.NameLabel(1)->text(), QString("Лумоша"));
        QCOMPARE(window.NameLabel(3)->text(), QString("Маша"));
        QVERIFY(window.NameLabel(2)->text().isEmpty());
        QCOMPARE(window.ScoreTable()->ColumnCount(), 2);
    }

    // A FIFO named "lumo.ini" is no settings file: the window starts on the defaults at once
    // instead of waiting for a writer. Should it block again, the alarm ends the run.
    void AFifoInPlaceOfTheSettingsFileIsPassedOver() {
        QVERIFY(::mkfifo(kSettingsFileName, 0644) == 0);
        ::alarm(60);
        TableWindow window;
        window.PrepareFirstGame();
        ::alarm(0);
        QCOMPARE(window.State().PlayerCount, GameState().PlayerCount);

        ModalAnswerer answerer;
        window.askLoadFileName = [] { return QString::fromLatin1(kSettingsFileName); };
        ::alarm(60);
        window.Command("LoadGame")->trigger();
        SettleAll();
        ::alarm(0);
        QCOMPARE(answerer.lastText, QString("Игра не загружена."));
        QVERIFY(::unlink(kSettingsFileName) == 0);  // the cleaning between tests sees files only
    }

    // Control characters of a stored name never reach the labels or the score table's header;
    // the name itself stays as it was read.
    void ControlCharactersOfNamesAreShownAsReplacements() {
        GameState stored;
        stored.PlayerCount = 2;
        stored.PlayerKind = {0, 0, 1, 0, 1};
        stored.PlayerNames[1] = std::string("A\x1b[2J\x07\r\n\0B", 10);
        QVERIFY(WriteSettingsFile(kSettingsFileName, stored, {}).ok());

        TableWindow window;
        window.PrepareFirstGame();
        const QString shown = QString("A") + QChar::ReplacementCharacter + "[2J" +
                              QChar::ReplacementCharacter + QChar::ReplacementCharacter +
                              QChar::ReplacementCharacter + QChar::ReplacementCharacter + "B";
        QCOMPARE(window.NameLabel(1)->text(), shown);
        QCOMPARE(window.ScoreTable()->CellText(0, 0), shown);
        QVERIFY(window.State().PlayerNames[1] == stored.PlayerNames[1]);
    }

    void F9KeepsTheSetupForTheNextRun() {
        {
            TableWindow window;
            window.PrepareFirstGame();
            window.PlayersBox()->PlayerCountGroup()->SetItemIndex(2);
            window.PlayersBox()->NameEdit(1)->setText("Александр Пушкин");
            window.PlayersBox()->CopyInto(window.State());
            window.ParametersBox()->SetAutoDeal(false);
            window.ParametersBox()->SetSliderPosition(7);
            window.ParametersBox()->ShowNextBack();
            window.ApplyParameters();
            window.Command("SaveSettings")->trigger();
            SettleAll();
            QCOMPARE(QFileInfo(kSettingsFileName).size(), qint64(kSettingsRecordSize));
        }
        TableWindow next;
        next.PrepareFirstGame();
        QCOMPARE(next.State().PlayerCount, 4);
        QCOMPARE(next.State().MovePause, 700);
        QCOMPARE(next.State().BackDesign, 2);
        QVERIFY(!next.ParametersBox()->AutoDeal() && next.ParametersBox()->AutoSave());
        QCOMPARE(next.PlayersBox()->SeatName(1), QString("Александр "));  // ten characters are kept
        QCOMPARE(next.NameLabel(1)->text(), QString("Александр "));
        QVERIFY(!next.PlayersBox()->Panel(4)->isHidden());
    }

    void SavedGameComesBackExactly_data() {
        QTest::addColumn<Moment>("moment");
        QTest::newRow("closed hands in a round") << Moment::ClosedHandsMidRound;
        QTest::newRow("vacant pile after the up-card jack") << Moment::VacantPileAfterUpCardJack;
        QTest::newRow("twenty-nine rounds, between rounds") << Moment::LongGameBetweenRounds;
    }
    void SavedGameComesBackExactly() {
        QFETCH(Moment, moment);
        ModalAnswerer answerer;  // the suit order and game over dialogs take their defaults
        // Two windows play the same game; one of them saves, abandons and loads it.
        std::unique_ptr<StoppingWindow> windows[2];
        for (auto& w : windows) {
            switch (moment) {
                case Moment::ClosedHandsMidRound:
                    w = OpenWindow(3, {{0, 0}, {1, 1}, {1, 1}}, {});
                    w->NewGame();
                    SettleAll();
                    for (int i = 0; i < 4 && w->State().RoundRunning(); ++i)
                        HumanMove(*w);
                    break;
                case Moment::VacantPileAfterUpCardJack:
                    // Twelve cards to three seats, then the jack of hearts turned up: seat 1
                    // deals and takes it.
                    w = OpenWindow(3, {{0, 0}, {1, 1}, {1, 0}},
                                   {1, 2, 3, 4, 5, 10, 11, 12, 13, 14, 19, 20, 33});
                    w->NewGame();
                    SettleAll();
                    break;
                case Moment::LongGameBetweenRounds:
                    w = OpenWindow(2, {{1, 1}, {}, {1, 0}}, {});
                    w->stopAtRows = 29;  // a score table of 30 rows
                    w->NewGame();
                    SettleAll();
                    w->stopAtRows = 0;
                    break;
            }
        }
        StoppingWindow& window = *windows[0];
        const GameState& s = window.State();
        QVERIFY2(s.GameRunning(), qPrintable(QString("rounds %1").arg(s.ScoreHistory.size())));
        // Between rounds the points of the last round are not part of a saved game.
        const bool withPoints = s.RoundRunning();
        const TableLook before = LookOf(window, withPoints);
        QVERIFY(before.stacked);
        switch (moment) {
            case Moment::ClosedHandsMidRound:
                QVERIFY(s.RoundRunning());
                QVERIFY(std::count(before.pictures.begin(), before.pictures.begin() + 48,
                                   QString("BROBOT")) > 0);
                break;
            case Moment::VacantPileAfterUpCardJack:
                QVERIFY(s.phase == Phase::MustLay && s.PileCount == 0 && s.CurrentPlayer == 1);
                break;
            case Moment::LongGameBetweenRounds:
                QVERIFY(!s.RoundRunning());
                QCOMPARE(window.ScoreTable()->RowCount(), 30);
                QVERIFY(window.ScoreTable()->IsNarrow());
                break;
        }
        const GameState stateBefore = s;

        const QString path = dir_.filePath("game.lsf");
        window.askSaveFileName = [&] { return path; };
        window.Command("SaveGame")->trigger();
        SettleAll();
        QVERIFY(QFileInfo::exists(path));
        window.confirmAbandon = [] { return true; };
        window.Command("EndGame")->trigger();
        SettleAll();
        QVERIFY(!s.GameRunning());
        QVERIFY(LookOf(window, withPoints) != before);
        window.askLoadFileName = [&] { return path; };
        window.Command("LoadGame")->trigger();
        SettleAll();

        QCOMPARE(LookOf(window, withPoints), before);
        QVERIFY(SameGame(s, stateBefore));
        if (moment == Moment::LongGameBetweenRounds) {
            QVERIFY(!window.DealButton()->isHidden());
            QCOMPARE(window.focusWidget(), window.DealButton());
            for (int seat = 1; seat <= kSeats; ++seat)  // every hand shown, closed ones too
                QVERIFY(!window.Picture(HandImage(seat, 0))->PictureName().startsWith('B'));
        }

        // ... and plays on as the game that was never saved.
        StoppingWindow& twin = *windows[1];
        for (int step = 0; step < 3 && s.GameRunning(); ++step) {
            if (!s.RoundRunning()) {
                window.DealClicked();
                SettleAll();
                twin.DealClicked();
                SettleAll();
                continue;
            }
            if (s.IsComputer(s.CurrentPlayer)) break;  // a restore starts no turn itself
            HumanMove(window);
            HumanMove(twin);
        }
        QCOMPARE(LookOf(window), LookOf(twin));
        QVERIFY(SameGame(s, twin.State()));
    }

    void AutoSaveOnClosingDuringAGameOnly_data() {
        QTest::addColumn<bool>("inGame");
        QTest::addColumn<bool>("autoSave");
        QTest::addColumn<bool>("written");
        QTest::newRow("game, option on") << true << true << true;
        QTest::newRow("game, option off") << true << false << false;
        QTest::newRow("no game") << false << true << false;
    }
    void AutoSaveOnClosingDuringAGameOnly() {
        QFETCH(bool, inGame);
        QFETCH(bool, autoSave);
        QFETCH(bool, written);
        auto window = OpenWindow(2, {{0, 1}, {}, {1, 0}}, {});
        window->ParametersBox()->SetAutoSave(autoSave);
        if (inGame) window->NewGame();
        const GameState played = window->State();
        window->close();
        QVERIFY(!window->isVisible());
        QCOMPARE(QFileInfo::exists(kAutoSaveFileName), written);
        if (!written) return;
        GameState back;
        lumo::Options options;
        QVERIFY(LoadGameFile(kAutoSaveFileName, back, options).ok());
        QCOMPARE(back.Hands, played.Hands);
        QVERIFY(!options.autoSave == !autoSave);
    }

    // The game left open at closing comes back at the next start, unless the player turned that
    // off in the parameters dialog (kept at once, without F9); a damaged "auto.lsf" is set
    // aside with a message.
    void TheGameLeftOpenComesBackAtStart_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("resumed") << "resumed";
        QTest::newRow("turned off") << "turned off";
        QTest::newRow("closed without a game") << "no game";
        QTest::newRow("damaged") << "damaged";
    }
    void TheGameLeftOpenComesBackAtStart() {
        QFETCH(QString, how);
        GameState played;
        {
            auto window = OpenWindow(2, {{0, 1}, {}, {1, 0}}, {});
            if (how == "turned off") {
                window->ParametersBox()->SetResumeGame(false);
                ModalAnswerer closes;
                window->ChooseParameters();
            }
            if (how != "no game") window->NewGame();
            played = window->State();
            window->close();
        }
        QCOMPARE(QFileInfo::exists(kAutoSaveFileName), how != "no game");
        if (how == "damaged") {
            QFile file(kAutoSaveFileName);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("garbage");
        }
        ModalAnswerer answerer;
        StoppingWindow next(std::vector<int>{});
        next.PrepareFirstGame();
        QCOMPARE(next.State().GameRunning(), how == "resumed");
        if (how == "resumed") QCOMPARE(next.State().Hands, played.Hands);
        if (how == "damaged") {
            QCOMPARE(answerer.lastText, QString("Прерванная игра не продолжена."));
            QVERIFY(QFileInfo::exists(QString(kAutoSaveFileName) + ".damaged"));
        } else {
            QCOMPARE(answerer.answered, 0);
        }
    }

    // Two windows on one home: whatever the one closed last leaves, the game the other left open
    // comes back; of two games the newest is resumed and the other offered, and taking it up keeps
    // the one on the table for the next start in turn.
    void TwoWindowsOnOneHomeLoseNoGame_data() {
        QTest::addColumn<bool>("bothPlay");
        QTest::newRow("the window closed last has no game") << false;
        QTest::newRow("both windows leave a game") << true;
    }
    void TwoWindowsOnOneHomeLoseNoGame() {
        QFETCH(bool, bothPlay);
        auto first = OpenWindow(2, {{0, 1}, {}, {1, 0}}, {});
        auto second = OpenWindow(3, {{0, 1}, {1, 0}, {1, 0}}, {});
        first->NewGame();
        if (bothPlay) second->NewGame();
        SettleAll();
        const GameState firstGame = first->State();
        const GameState secondGame = second->State();
        first->close();
        QVERIFY(QFileInfo::exists(kAutoSaveFileName));
        // Left a minute before the other.
        QFile firstFile(kAutoSaveFileName);
        QVERIFY(firstFile.open(QIODevice::ReadWrite));
        QVERIFY(firstFile.setFileTime(QDateTime::currentDateTime().addSecs(-60),
                                      QFileDevice::FileModificationTime));
        firstFile.close();
        second->close();
        QCOMPARE(QFileInfo::exists("auto-2.lsf"), bothPlay);

        StoppingWindow next(std::vector<int>{});
        QStringList offered;
        next.askOtherGame = [&](const QStringList& games) {
            offered = games;
            return 0;
        };
        next.show();
        next.PrepareFirstGame();
        SettleAll();
        QVERIFY(next.State().GameRunning());
        QCOMPARE(next.State().Hands, (bothPlay ? secondGame : firstGame).Hands);
        if (!bothPlay) return;
        QTRY_VERIFY(next.statusBar()->currentMessage().contains("Продолжить другую игру"));
        next.Command("ResumeOtherGame")->trigger();
        SettleAll();
        QCOMPARE(offered.size(), 1);
        QVERIFY2(offered.front().endsWith(" — Игрок 1, Лумик; раунд 1"),
                 qPrintable(offered.front()));
        QCOMPARE(next.State().Hands, firstGame.Hands);
        StoppingWindow third(std::vector<int>{});
        third.PrepareFirstGame();
        QCOMPARE(third.State().Hands, secondGame.Hands);
    }

    // A game a running window took up is not taken by a window started beside it; a process that
    // held one and was killed holds nothing any more.
    void AGameLeftOpenGoesToOneRunningWindowOnly_data() {
        QTest::addColumn<bool>("holderRuns");
        QTest::newRow("held by a running window") << true;
        QTest::newRow("left by a killed process") << false;
    }
    void AGameLeftOpenGoesToOneRunningWindowOnly() {
        QFETCH(bool, holderRuns);
        GameState played;
        {
            auto window = OpenWindow(2, {{0, 1}, {}, {1, 0}}, {});
            window->NewGame();
            played = window->State();
            window->close();
        }
        std::unique_ptr<StoppingWindow> holder;
        if (holderRuns) {
            holder = std::make_unique<StoppingWindow>(std::vector<int>{});
            holder->PrepareFirstGame();
            QCOMPARE(holder->State().Hands, played.Hands);
        } else {
            const std::string lock = PlacesFor(CurrentFolder()).AutoSaveLock(1);
            int ready[2];
            QCOMPARE(::pipe(ready), 0);
            const pid_t child = ::fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                FileLock held;
                if (held.Take(lock) == FileLock::Outcome::Taken) (void)!::write(ready[1], "x", 1);
                ::pause();
                ::_exit(0);
            }
            char taken = 0;
            QCOMPARE(::read(ready[0], &taken, 1), ssize_t(1));
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
            ::close(ready[0]);
            ::close(ready[1]);
        }
        StoppingWindow next(std::vector<int>{});
        next.PrepareFirstGame();
        QCOMPARE(next.State().GameRunning(), !holderRuns);
    }

    // A newer game left open that is damaged, or that cannot be read, is told, the older one is
    // resumed instead, and no window writes over the file that could not be read.
    void AWaitingGameThatDoesNotReadIsToldAndLeftAlone_data() {
        QTest::addColumn<bool>("damaged");
        QTest::newRow("damaged") << true;
        QTest::newRow("cannot be read") << false;
    }
    void AWaitingGameThatDoesNotReadIsToldAndLeftAlone() {
        QFETCH(bool, damaged);
        GameState played;
        {
            auto window = OpenWindow(2, {{0, 1}, {}, {1, 0}}, {});
            window->NewGame();
            played = window->State();
            window->close();
        }
        if (damaged) {
            QFile file("auto-2.lsf");
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("garbage");
        } else {
            QVERIFY(QDir().mkdir("auto-2.lsf"));
        }
        ModalAnswerer answerer;
        StoppingWindow next(std::vector<int>{});
        next.PrepareFirstGame();
        QCOMPARE(answerer.lastText, QString("Прерванная игра не продолжена."));
        QCOMPARE(next.State().Hands, played.Hands);
        QCOMPARE(QFileInfo::exists("auto-2.lsf.damaged"), damaged);
        if (damaged) return;
        auto other = OpenWindow(2, {{0, 1}, {}, {1, 0}}, {});
        other->NewGame();
        other->close();
        QVERIFY(QFileInfo("auto-2.lsf").isDir());
        QVERIFY(QFileInfo::exists("auto-3.lsf"));
    }

    // An "auto.lsf" that does not read whole, though it holds no game left open, is not written
    // over: the game left open at closing goes beside it and comes back from there.
    void AnAutoSaveThatDoesNotReadIsNotWrittenOver() {
        QFile file(kAutoSaveFileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("garbage");
        file.close();
        GameState played;
        {
            auto window = OpenWindow(2, {{0, 1}, {}, {1, 0}}, {});
            window->NewGame();
            played = window->State();
            window->close();
        }
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("garbage"));
        StoppingWindow next(std::vector<int>{});
        next.PrepareFirstGame();
        QCOMPARE(next.State().Hands, played.Hands);
    }

    // A start folder named in another encoding than UTF-8 is found as it is: its own "lumo.ini"
    // makes it the game's folder.
    void AStartFolderNamedInAnotherEncodingKeepsItsSettings() {
        const std::string folder =
            QFile::encodeName(dir_.path()).toStdString() + "/\xcf\xe0\xef\xea\xe0";
        QVERIFY(::mkdir(folder.c_str(), 0700) == 0);
        GameState stored;
        stored.PlayerCount = 3;
        QVERIFY(WriteSettingsFile(folder + "/" + kSettingsFileName, stored, {}).ok());
        QVERIFY(::chdir(folder.c_str()) == 0);
        {
            TableWindow window;
            window.PrepareFirstGame();
            QVERIFY(QDir::setCurrent(dir_.filePath("lumo")));
            QVERIFY(window.Places().portable);
            QCOMPARE(window.Places().configFolder, folder);
            QCOMPARE(window.State().PlayerCount, 3);
        }
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // Closing in the middle of the computers' moves saves the game with a computer seat to move;
    // loaded again, the computers go on at once and the human is to move or the round is over.
    void GameSavedWhileTheComputersMovedGoesOnWithThem() {
        Table t(3, 2);
        t.Computers({2, 3});
        LayTwoCardsEach(t);
        const QString path = dir_.filePath("computers.lsf");
        QVERIFY(SaveGameFile(path.toStdString(), t.state, {}).ok());

        auto window = OpenWindow(3, {{0, 0}, {1, 0}, {1, 0}}, {});
        window->askLoadFileName = [&] { return path; };
        window->Command("LoadGame")->trigger();
        SettleAll();
        const GameState& s = window->State();
        // Seat 2 lays the ten of spades, seat 3 the queen; then the human is to move.
        QVERIFY(s.RoundRunning());
        QCOMPARE(s.CurrentPlayer, 1);
        QCOMPARE(s.TopCard(), C(1, kQueen));
        QCOMPARE(s.HandCount[2], 1);
    }

    // A closing whose automatic save fails says why and lets the player choose: closing anyway
    // keeps whatever was saved before for the next start, saving elsewhere closes once the game
    // is kept there, and playing on leaves the window and its game as they were.
    void AFailedAutoSaveIsToldAndThePlayerChooses_data() {
        QTest::addColumn<QString>("choice");
        QTest::newRow("close anyway") << "close";
        QTest::newRow("save elsewhere") << "elsewhere";
        QTest::newRow("keep playing") << "play";
    }
    void AFailedAutoSaveIsToldAndThePlayerChooses() {
        QFETCH(QString, choice);
        // A game saved before, to come back at the next start.
        GameState before;
        {
            auto window = OpenWindow(2, {{0, 0}, {}, {1, 0}}, {});
            window->NewGame();
            SettleAll();
            before = window->State();
            window->close();
        }
        // It is resumed, played on, and the disk is full: a limit of no bytes on the files this
        // process writes (lifted once the player is asked) stands in for it.
        auto window = std::make_unique<StoppingWindow>(std::vector<int>{});
        window->show();
        window->PrepareFirstGame();
        SettleAll();
        QVERIFY(window->State().GameRunning());
        rlimit sizes{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &sizes), 0);
        const rlimit noBytes{0, sizes.rlim_max};
        std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &noBytes), 0);
        const GameState played = window->State();
        QStringList reasons;
        const QString elsewhere = dir_.filePath("elsewhere.lsf");
        window->askSaveFileName = [&] { return elsewhere; };
        window->askAfterFailedSave = [&](const QString& reason) {
            setrlimit(RLIMIT_FSIZE, &sizes);
            reasons << reason;
            return choice == "close"       ? TableWindow::FailedSave::CloseAnyway
                   : choice == "elsewhere" ? TableWindow::FailedSave::SaveElsewhere
                                           : TableWindow::FailedSave::KeepPlaying;
        };
        window->close();
        QCOMPARE(reasons.size(), 1);
        QVERIFY(!reasons.front().isEmpty());
        QCOMPARE(window->isVisible(), choice == "play");
        if (choice == "play") {
            QVERIFY(SameGame(window->State(), played));
            HumanMove(*window);  // the table still plays
            SettleAll();
            QVERIFY(!SameGame(window->State(), played));
            window->close();  // and is saved once it can be
            QVERIFY(!window->isVisible());
            StoppingWindow next(std::vector<int>{});
            next.PrepareFirstGame();
            QVERIFY(!SameGame(next.State(), before));
            QVERIFY(next.State().GameRunning());
            return;
        }
        if (choice == "elsewhere") {
            GameState there;
            lumo::Options options;
            QVERIFY(LoadGameFile(QFile::encodeName(elsewhere).toStdString(), there, options).ok());
            QCOMPARE(there.Hands, played.Hands);
        }
        // The game as it was saved before is not marked gone: it comes back next time.
        StoppingWindow next(std::vector<int>{});
        next.PrepareFirstGame();
        QVERIFY(next.State().GameRunning());
        QCOMPARE(next.State().Hands, before.Hands);
    }

    void FailuresTheUserAskedAboutAreToldAndChangeNothing() {
        auto window = OpenWindow(2, {{0, 0}, {}, {1, 0}}, {});
        window->NewGame();
        SettleAll();
        const TableLook look = LookOf(*window);
        const GameState state = window->State();

        ModalAnswerer answerer;
        window->askSaveFileName = [&] { return dir_.filePath("no/such/folder/game.lsf"); };
        window->Command("SaveGame")->trigger();
        SettleAll();
        QCOMPARE(answerer.lastText, QString("Игра не сохранена."));

        QVERIFY(QDir().mkdir(kSettingsFileName));
        window->Command("SaveSettings")->trigger();
        SettleAll();
        QCOMPARE(answerer.lastText, QString("Настройки не сохранены."));
        QCOMPARE(answerer.answered, 2);
        QCOMPARE(LookOf(*window), look);

        // A damaged game is refused whole: the table, the state and the dialogs stay.
        window->confirmAbandon = [] { return true; };
        window->Command("EndGame")->trigger();
        SettleAll();
        const TableLook abandoned = LookOf(*window);
        const GameState before = window->State();
        std::vector<uint8_t> bytes = EncodeSavedGame(state, {true, true, true});
        bytes[4] = 9;  // nine players
        QFile damaged(dir_.filePath("damaged.lsf"));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        damaged.close();
        window->askLoadFileName = [&] { return damaged.fileName(); };
        window->Command("LoadGame")->trigger();
        SettleAll();
        QCOMPARE(answerer.lastText, QString("Игра не загружена."));
        QCOMPARE(LookOf(*window), abandoned);
        QVERIFY(SameGame(window->State(), before));
        QCOMPARE(window->PlayersBox()->PlayerCount(), 2);

        window->askLoadFileName = [] { return QString(); };  // cancelled: not a failure
        window->Command("LoadGame")->trigger();
        SettleAll();
        QCOMPARE(answerer.answered, 3);
    }

    void FileSizesReadInRussian_data() {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("one") << qint64(1) << "1 байт";
        QTest::newRow("three") << qint64(3) << "3 байта";
        QTest::newRow("twelve") << qint64(12) << "12 байт";
        QTest::newRow("kibibytes") << qint64(2048) << "2,0 КБ";
        QTest::newRow("mebibytes") << qint64(5'000'000) << "4,8 МБ";
    }
    void FileSizesReadInRussian() {
        QFETCH(qint64, bytes);
        QFETCH(QString, shown);
        QCOMPARE(RussianFileSize(bytes), shown);
    }

    void FileDialogsAskAsTheGameDid() {
        auto window = OpenWindow(2, {{0, 0}, {}, {1, 0}}, {});
        window->NewGame();
        SettleAll();
        SpeakRussian();
        QString title, filter, suffix, proposed;
        QLocale::Language language = QLocale::AnyLanguage;
        bool listedInRussian = false;
        auto look = [&] {
            QTimer::singleShot(0, [&] {
                auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                QVERIFY(dialog != nullptr);
                title = dialog->windowTitle();
                language = dialog->locale().language();
                listedInRussian = dialog->proxyModel() != nullptr;
                filter = dialog->nameFilters().join(';');
                suffix = dialog->defaultSuffix();
                proposed = QFileInfo(dialog->selectedFiles().value(0)).completeBaseName();
                dialog->reject();
            });
        };
        look();
        window->Command("SaveGame")->trigger();
        SettleAll();
        QCOMPARE(title, QString("Сохранить игру"));
        QCOMPARE(filter, QString("Сохранённые игры ЛУМО (*.lsf)"));
        QCOMPARE(language, QLocale::Russian);
        QVERIFY(listedInRussian);  // the sizes and dates of its list
        QCOMPARE(suffix, QString("lsf"));
        window->confirmAbandon = [] { return true; };
        window->Command("EndGame")->trigger();
        SettleAll();
        look();
        window->Command("LoadGame")->trigger();
        SettleAll();
        QCOMPARE(title, QString("Загрузить игру"));
        QCOMPARE(proposed, QString("auto"));
        QCOMPARE(QDir::currentPath(), QDir(dir_.filePath("lumo")).canonicalPath());
    }

    void MenusOpenTheDialogsAndTheTableFollows() {
        auto window = OpenWindow(3, {{0, 0}, {1, 1}, {1, 0}}, {});
        window->NewGame();
        SettleAll();
        // "Параметры" in a game: the next back at once on the stock and the closed hand.
        WhenModal([](QDialog* d) {
            auto* parameters = qobject_cast<ParametersDialog*>(d);
            QVERIFY(parameters != nullptr);
            QTest::keyClick(parameters->SpeedSlider, Qt::Key_End);
            QTest::mouseClick(parameters->NextBackButton, Qt::LeftButton);
            QTest::mouseClick(parameters->OkButton, Qt::LeftButton);
        });
        window->Command("ChooseParameters")->trigger();
        SettleAll();
        const GameState& s = window->State();
        QCOMPARE(s.BackDesign, 2);
        QCOMPARE(s.MovePause, 1000);
        QVERIFY(window->Picture(kStockImage)->PictureName().startsWith("BFISH"));
        for (int slot = 0; slot < kHandSlots; ++slot)
            if (s.Hands[2][slot] != 0)
                QCOMPARE(window->Picture(HandImage(2, slot))->PictureName(), QString("BFISH"));

        // "Игроки" after the game: closing it, even untouched, clears the table for a new game.
        window->confirmAbandon = [] { return true; };
        window->Command("EndGame")->trigger();
        SettleAll();
        WhenModal([](QDialog* d) {
            auto* players = qobject_cast<PlayersDialog*>(d);
            QVERIFY(players != nullptr);
            QTest::keyClick(players->NameEdit(1), Qt::Key_F1);  // help beside the dialog
            QTest::mouseClick(players->PlayerCountGroup()->Item(2), Qt::LeftButton);
            players->close();
        });
        window->Command("ChoosePlayers")->trigger();
        SettleAll();
        QCOMPARE(window->Help()->CurrentPage(), HelpPageOf(kHelpPlayers));
        QCOMPARE(s.PlayerCount, 4);
        QCOMPARE(s.CurrentPlayer, 1);
        QCOMPARE(window->ScoreTable()->ColumnCount(), 4);
        QVERIFY(window->ScoreTable()->BodyBlank());
        QCOMPARE(window->ScoreTable()->CellText(1, 0),
                 QString("Лумик (2)"));  // another seat is Лумик too
        QCOMPARE(window->Picture(kStockImage)->PictureName(), QString("BFISH"));
    }

  private:
    QTemporaryDir dir_;
};

QTEST_MAIN(WindowFilesTest)
#include "window_files_test.moc"
