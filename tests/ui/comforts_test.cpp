// The desktop's ways: the files in the user's folders or in a portable start folder, the options
// of "lumo-extra.ini", the file dialogs' folder, the desktop keys, a game named on the command
// line, and the statistics of the games that ended.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <fstream>

#include "model/names.h"
#include "model/scoring.h"
#include "storage/saved_game.h"
#include "storage/settings_file.h"
#include "storage/statistics_file.h"
#include "table_fixture.h"
#include "ui/command_line.h"
#include "ui/dialogs/parameters_dialog.h"
#include "ui/dialogs/players_dialog.h"
#include "ui/help_window.h"
#include "ui/statistics_window.h"
#include "ui_dialogs/dialog_test_support.h"
#include "ui_fixture.h"

using namespace lumo;
using namespace lumo::testing;

namespace {

QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Put(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A damaged file beside which every name it could be set aside under is taken.
void TakeEveryAsideName(const QString& path) {
    for (int n = 1; n < 1000; ++n)
        Put(path + ".damaged" + (n == 1 ? QString() : "-" + QString::number(n)), "x");
}

}  // namespace

class ComfortsTest : public QObject {
    Q_OBJECT

  private slots:
    // A start folder, and the user's configuration and data folders, fresh for every test.
    void init() {
        root_ = std::make_unique<QTemporaryDir>();
        QVERIFY(root_->isValid());
        QVERIFY(QDir().mkpath(Start()));
        QVERIFY(QDir::setCurrent(Start()));
        qputenv("XDG_CONFIG_HOME", root_->filePath("config").toUtf8());
        qputenv("XDG_DATA_HOME", root_->filePath("data").toUtf8());
    }
    void cleanup() { QDir::setCurrent(QDir::tempPath()); }

    void FilesGoToTheUsersFoldersUnlessTheStartFolderHoldsLumoIni_data() {
        QTest::addColumn<bool>("portable");
        QTest::newRow("user's folders") << false;
        QTest::newRow("portable start folder") << true;
    }
    void FilesGoToTheUsersFoldersUnlessTheStartFolderHoldsLumoIni() {
        QFETCH(bool, portable);
        if (portable) QVERIFY(WriteSettingsFile(kSettingsFileName, GameState(), {}).ok());
        const QString config = portable ? Start() : root_->filePath("config/lumo");
        const QString data = portable ? Start() : root_->filePath("data/lumo");
        auto window = OpenTable(2, {{0, 0}, {}, {1, 0}});
        window->ParametersBox()->SetResumeGame(false);  // the next run starts from the settings
        window->Command("SaveSettings")->trigger();
        SettleAll();
        window->NewGame();
        SettleAll();
        window->close();
        QCOMPARE(QFileInfo(config + "/lumo.ini").size(), qint64(kSettingsRecordSize));
        QVERIFY(QFileInfo(config + "/lumo-extra.ini").isFile());
        QVERIFY(QFileInfo(data + "/auto.lsf").isFile());
        const QStringList inStart = QDir(Start()).entryList(QDir::Files | QDir::NoDotAndDotDot);
        QCOMPARE(inStart.isEmpty(), !portable);  // a start folder of its own stays untouched

        // The next run reads the settings from the same place.
        GameState stored;
        stored.PlayerCount = 3;
        QVERIFY(WriteSettingsFile((config + "/lumo.ini").toStdString(), stored, {}).ok());
        TableWindow next;
        next.PrepareFirstGame();
        QCOMPARE(next.State().PlayerCount, 3);
    }

    // "Сильная игра компьютера" is off at first, kept beside "lumo.ini" and never in it.
    void StrongComputerIsKeptInTheExtraFileOnly() {
        const QString config = root_->filePath("config/lumo");
        QByteArray iniOff;
        {
            TableWindow window;
            window.PrepareFirstGame();
            QVERIFY(!window.StrongComputer());
            QCOMPARE(window.ParametersBox()->StrongComputerCheckBox->text(),
                     QString("Сильная игра компьютера"));
            window.Command("SaveSettings")->trigger();
            SettleAll();
            iniOff = Bytes(config + "/lumo.ini");
            window.ParametersBox()->StrongComputerCheckBox->click();
            QVERIFY(window.StrongComputer());
            window.Command("SaveSettings")->trigger();
            SettleAll();
            QCOMPARE(Bytes(config + "/lumo.ini"), iniOff);  // the 116 bytes do not change
            QCOMPARE(iniOff.size(), qsizetype(kSettingsRecordSize));
        }
        TableWindow next;
        next.PrepareFirstGame();
        QVERIFY(next.StrongComputer());
        QVERIFY(next.ParametersBox()->StrongComputer());
    }

    // "Подсказывать ходы" is kept beside the settings too, and comes back at the next start.
    void HintOptionIsKeptInTheExtraFile() {
        {
            TableWindow window;
            window.PrepareFirstGame();
            QVERIFY(window.ParametersBox()->HintMoves());
            window.ParametersBox()->SetHintMoves(false);
            window.Command("SaveSettings")->trigger();
            SettleAll();
        }
        TableWindow next;
        next.PrepareFirstGame();
        QVERIFY(!next.ParametersBox()->HintMoves());
    }

    // The levels of the players dialog reach the engine: a strong seat looks ahead, its search
    // runs on a thread of its own while the window waits, and the round is played out by the
    // rules. The option only sets the level that a seat turned over to the computer starts at.
    void StrongComputersPlayARoundInTheWindow() {
        auto window = OpenTable(3, {{1, 0}, {1, 0}, {1, 0}});
        window->ParametersBox()->SetAutoDeal(false);
        window->ParametersBox()->SetSliderPosition(0);
        window->ParametersBox()->SetStrongComputer(true);
        window->ApplyParameters();
        QCOMPARE(window->PlayersBox()->DefaultLevel(), ComputerLevel::Strong);
        QVERIFY(window->Game().Levels()[1] !=
                ComputerLevel::Strong);  // seat 1 was the computer's already
        for (int seat = 1; seat <= kSeats; ++seat)
            window->PlayersBox()->SetLevel(seat, ComputerLevel::Strong);
        window->PlayAtChosenLevels();
        for (int seat = 1; seat <= kSeats; ++seat)
            QVERIFY(window->Game().Levels()[static_cast<size_t>(seat)] == ComputerLevel::Strong);
        window->NewGame();
        SettleAll();
        const GameState& s = window->State();
        QCOMPARE(s.ScoreHistory.size(), size_t{1});
        QVERIFY(!s.RoundRunning());
        window->PlayersBox()->SetLevel(1, ComputerLevel::Easy);
        window->PlayAtChosenLevels();
        QCOMPARE(window->Game().Levels()[1], ComputerLevel::Easy);
    }

    // The levels of the seats are kept in the extra file only, and come back at the next start
    // over the seats that "lumo.ini" sets up; a seat the file names no level for starts at the
    // level the option gives.
    void SeatLevelsAreKeptInTheExtraFile() {
        const QString config = root_->filePath("config/lumo");
        QByteArray iniClassic;
        {
            TableWindow window;
            window.PrepareFirstGame();
            for (int seat = 2; seat <= 3; ++seat)
                QCOMPARE(window.PlayersBox()->Level(seat), ComputerLevel::Classic);
            window.Command("SaveSettings")->trigger();
            SettleAll();
            iniClassic = Bytes(config + "/lumo.ini");
            window.PlayersBox()->SetLevel(2, ComputerLevel::Easy);
            window.PlayersBox()->SetLevel(3, ComputerLevel::Strong);
            window.Command("SaveSettings")->trigger();
            SettleAll();
            QCOMPARE(Bytes(config + "/lumo.ini"), iniClassic);
        }
        const QByteArray extra = Bytes(config + "/lumo-extra.ini");
        QVERIFY(extra.contains("Level2=easy"));
        QVERIFY(extra.contains("Level3=strong"));
        {
            TableWindow next;
            next.PrepareFirstGame();
            QCOMPARE(next.PlayersBox()->Level(2), ComputerLevel::Easy);
            QCOMPARE(next.PlayersBox()->Level(3), ComputerLevel::Strong);
            QCOMPARE(next.Game().Levels()[2], ComputerLevel::Easy);
            QCOMPARE(next.Game().Levels()[3], ComputerLevel::Strong);
        }
        Put(config + "/lumo-extra.ini",
            "[Options]\nStrongComputer=true\n[Players]\nLevel2=expert\nLevel3=master\n");
        TableWindow third;
        third.PrepareFirstGame();
        QCOMPARE(third.PlayersBox()->Level(2), ComputerLevel::Expert);
        QCOMPARE(third.PlayersBox()->Level(3), ComputerLevel::Strong);  // not a level: the option's
    }

    // Unknown keys and values that do not parse leave the defaults; the file is not refused whole.
    void DamagedExtraValuesFallBackToDefaults_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("strong");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("all good") << QByteArray(
                                         "[Options]\nStrongComputer=true\n[Window]\n"
                                         "Geometry=10 20 800 600\n")
                                  << true << QRect(10, 20, 800, 600);
        QTest::newRow("nonsense values")
            << QByteArray("[Options]\nStrongComputer=maybe\n[Window]\nGeometry=10 20 -5 x\n")
            << false << QRect();
        QTest::newRow("unknown keys")
            << QByteArray("[Other]\nKey=1\n[Options]\nStrongComputer=true\n") << true << QRect();
        QTest::newRow("binary garbage")
            << QByteArray("\x00\xff\x01[[[=\n\xc3", 7) << false << QRect();
    }
    void DamagedExtraValuesFallBackToDefaults() {
        QFETCH(QByteArray, text);
        QFETCH(bool, strong);
        QFETCH(QRect, geometry);
        Put(root_->filePath("config/lumo/lumo-extra.ini"), text);
        TableWindow window;
        QCOMPARE(window.StrongComputer(), strong);
        QCOMPARE(window.Extra().normalGeometry, geometry);
        QVERIFY(window.Extra().lastFolder.isEmpty());
    }

    // Kept seats come back in their order; one that does not look like a table's digest and a
    // seat's token, or names a table twice, is let go alone.
    void KeptSeatsAreReadBackAndBadOnesLetGo() {
        const QString path = root_->filePath("config/lumo/lumo-extra.ini");
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        ExtraSettings written;
        const QString first = KeptSeatTable("127.0.0.1", 47036, "ABCDEFGH");
        const QString second = KeptSeatTable("127.0.0.1", 47036, "ABCDEFGJ");
        QVERIFY(first != second && first != KeptSeatTable("127.0.0.2", 47036, "ABCDEFGH"));
        QVERIFY(KeepSeat(written, first, QString(32, 'a')));
        QVERIFY(KeepSeat(written, second, QString(32, 'b')));
        QVERIFY(!KeepSeat(written, second, QString(32, 'b')));
        QVERIFY(WriteExtraSettings(path.toStdString(), written).ok());
        QCOMPARE(ReadExtraSettings(path.toStdString()).keptSeats, written.keptSeats);
        QCOMPARE(KeptSeatToken(written, first), QString(32, 'a'));

        const QByteArray good = first.toLatin1();
        Put(path,
            "[KeptSeats]\nsize=5\n"
            "1\\Table=" +
                good + "\n1\\Token=" + QByteArray(32, 'c') +
                "\n"
                "2\\Table=" +
                good + "\n2\\Token=" + QByteArray(32, 'd') +
                "\n"
                "3\\Table=" +
                second.toLatin1() + "\n3\\Token=" + QByteArray(31, 'e') +
                "\n"
                "4\\Table=xyz\n4\\Token=" +
                QByteArray(32, 'f') +
                "\n"
                "5\\Table=" +
                second.toLatin1() + "\n5\\Token=" + QByteArray(32, 'A') + "\n");
        const ExtraSettings read = ReadExtraSettings(path.toStdString());
        QCOMPARE(read.keptSeats, (std::vector<KeptSeat>{{first, QString(32, 'c')}}));
        for (int i = 0; i < 20; ++i)
            KeepSeat(written, KeptSeatTable("host", 1, QString::number(i)), QString(32, 'a'));
        QCOMPARE(written.keptSeats.size(), kMostKeptSeats);
        QVERIFY(ForgetSeat(written, KeptSeatTable("host", 1, "19")));
        QVERIFY(!ForgetSeat(written, KeptSeatTable("host", 1, "19")));
    }

    // A file far over the size the game writes is not read at all: it is set aside with a
    // message, or, when it cannot be, left exactly as it is and never written over.
    void HugeExtraSettingsAreNotRead_data() {
        QTest::addColumn<bool>("asideNamesTaken");
        QTest::newRow("set aside") << false;
        QTest::newRow("every aside name taken") << true;
    }
    void HugeExtraSettingsAreNotRead() {
        QFETCH(bool, asideNamesTaken);
        const QString path = root_->filePath("config/lumo/lumo-extra.ini");
        const QByteArray huge = "[Options]\nStrongComputer=true\n[Pad]\nText=" +
                                QByteArray(int(kMaxExtraSettingsSize), 'x') + "\n";
        Put(path, huge);
        if (asideNamesTaken) TakeEveryAsideName(path);
        ModalAnswerer answerer;
        {
            TableWindow window;
            QVERIFY(!window.StrongComputer());
            QCOMPARE(answerer.answered, 0);  // told once the window shows
            window.ShowAtStart();
            QTRY_COMPARE(
                answerer.lastText,
                QString("Дополнительные настройки не прочитаны; взяты значения по умолчанию."));
            window.close();
        }
        QCOMPARE(Bytes(asideNamesTaken ? path : path + ".damaged"), huge);
        if (!asideNamesTaken) QVERIFY(Bytes(path).size() < 1024);  // the window's own, anew
    }

    // A stored place is taken only when the whole window lies on a screen at a size the table
    // can use; whatever the window's size, the table is drawn no larger than a screen needs.
    void WindowPlaceIsTakenOnlyWhenItFitsAScreen_data() {
        QTest::addColumn<QByteArray>("geometry");
        QTest::addColumn<bool>("taken");
        QTest::newRow("on the screen") << QByteArray("20 30 700 560") << true;
        QTest::newRow("centre on the screen, window far larger")
            << QByteArray("-49400 -49600 100000 100000") << false;
        QTest::newRow("partly off the screen") << QByteArray("400 300 700 560") << false;
        QTest::newRow("too small for the table") << QByteArray("20 30 120 90") << false;
    }
    void WindowPlaceIsTakenOnlyWhenItFitsAScreen() {
        QFETCH(QByteArray, geometry);
        QFETCH(bool, taken);
        Put(root_->filePath("config/lumo/lumo-extra.ini"),
            "[Window]\nGeometry=" + geometry + "\nMaximized=false\n");
        TableWindow window;
        window.ShowAtStart();
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(screen.contains(window.geometry()));
        QCOMPARE(window.geometry() == window.Extra().normalGeometry, taken);
        QCOMPARE(window.isMaximized(), !taken);
        const QSize largest = QGuiApplication::primaryScreen()->size();
        QCOMPARE(TableLayout::ScaleFor(QSize(32767, 32767)), TableLayout::ScaleFor(largest));
        QVERIFY(TableLayout::ScaleFor(largest * 2) <= TableLayout::ScaleFor(largest));
    }

    // The first save dialog opens in the data folder; the next ones, in this run and the next,
    // where a file was last chosen.
    void FileDialogsStartInTheDataFolderThenWhereTheUserWas() {
        const QString elsewhere = root_->filePath("games");
        QVERIFY(QDir().mkpath(elsewhere));
        QString seen;
        auto answer = [&](const QString& pick) {
            QTimer::singleShot(0, [&seen, pick] {
                auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                QVERIFY(dialog != nullptr);
                seen = dialog->directory().absolutePath();
                if (pick.isEmpty()) {
                    dialog->reject();
                } else {
                    dialog->selectFile(pick);
                    static_cast<QDialog*>(dialog)->accept();
                }
            });
        };
        {
            auto window = OpenTable(2, {{0, 0}, {}, {1, 0}});
            window->NewGame();
            SettleAll();
            answer(elsewhere + "/one.lsf");
            window->Command("SaveGame")->trigger();
            SettleAll();
            QCOMPARE(seen, root_->filePath("data/lumo"));
            QVERIFY(QFileInfo(elsewhere + "/one.lsf").isFile());
            answer({});
            window->Command("SaveGame")->trigger();
            SettleAll();
            QCOMPARE(seen, elsewhere);
            window->ParametersBox()->SetAutoSave(false);
            window->close();
        }
        auto next = OpenTable(2, {{0, 0}, {}, {1, 0}});
        answer({});
        next->Command("LoadGame")->trigger();
        SettleAll();
        QCOMPARE(seen, elsewhere);
        QCOMPARE(QDir::currentPath(), QDir(Start()).canonicalPath());
    }

    void DesktopKeysDealAndQuitBesidesTheFunctionKeys() {
        auto window = OpenTable(2, {{0, 0}, {}, {1, 0}});
        QApplication::setActiveWindow(window.get());
        QTest::keyClick(window.get(), Qt::Key_N, Qt::ControlModifier);
        SettleAll();
        QVERIFY(window->State().GameRunning());
        QTest::keyClick(window.get(), Qt::Key_Q, Qt::ControlModifier);
        SettleAll();
        QVERIFY(!window->isVisible());
        QCOMPARE(window->Command("NewGame")->shortcuts().value(0), QKeySequence(Qt::Key_F2));
        QCOMPARE(window->Command("Quit")->shortcuts().value(0), QKeySequence(Qt::Key_F10));
    }

    void CommandLineAsksForUsageVersionOrAGame_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("game");
        QTest::addColumn<QString>("textStart");
        using A = CommandLine::Action;
        QTest::newRow("nothing") << QStringList{} << int(A::Play) << ""
                                 << "";
        QTest::newRow("a game") << QStringList{"x.lsf"} << int(A::Play) << "x.lsf"
                                << "";
        QTest::newRow("help") << QStringList{"x.lsf", "--help"} << int(A::Help) << ""
                              << "Использование: lumo";
        QTest::newRow("-h") << QStringList{"-h"} << int(A::Help) << ""
                            << "Использование";
        QTest::newRow("version") << QStringList{"--version"} << int(A::Version) << ""
                                 << "lumo 1.";
        QTest::newRow("unknown option") << QStringList{"--fast"} << int(A::Fail) << ""
                                        << "lumo: неизвестный параметр «--fast»";
        QTest::newRow("two games") << QStringList{"a.lsf", "b.lsf"} << int(A::Fail) << ""
                                   << "lumo: можно открыть только одну игру";
        QTest::newRow("a game named like an option")
            << QStringList{"--", "--help"} << int(A::Play) << "--help"
            << "";
        // Qt's own options are Qt's, and judged before Qt starts only by what is left.
        QTest::newRow("Qt's options with their values")
            << QStringList{"-platform", "xcb", "--style=Fusion", "-reverse", "x.lsf"}
            << int(A::Play) << "x.lsf"
            << "";
        QTest::newRow("unknown among Qt's")
            << QStringList{"-platform", "xcb", "--bogus"} << int(A::Fail) << ""
            << "lumo: неизвестный параметр «--bogus»";
        QTest::newRow("a value given to an option that takes none")
            << QStringList{"-reverse=yes"} << int(A::Fail) << ""
            << "lumo: неизвестный параметр";
        QTest::newRow("after --, Qt's options are file names")
            << QStringList{"--", "-platform", "x.lsf"} << int(A::Fail) << ""
            << "lumo: можно открыть только одну игру";
    }
    void CommandLineAsksForUsageVersionOrAGame() {
        QFETCH(QStringList, args);
        QFETCH(int, action);
        QFETCH(QString, game);
        QFETCH(QString, textStart);
        std::vector<std::string> list;
        for (const QString& a : args)
            list.push_back(a.toStdString());
        const CommandLine line = ParseCommandLine(WithoutQtOptions(list));
        QCOMPARE(int(line.action), action);
        QCOMPARE(QString::fromStdString(line.game), game);
        QVERIFY2(QString::fromStdString(line.text).startsWith(textStart), line.text.c_str());
    }

    // "lumo GAME.lsf": the game is on the table once the window is ready; a damaged file is
    // refused with the message of "Загрузить игру" and the table waits for a new game.
    // The name is taken as bytes: one in Windows-1251 (no UTF-8) opens too.
    void GameNamedOnTheCommandLineIsOpenedAtStartUp_data() {
        QTest::addColumn<bool>("damaged");
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("whole game") << false << QByteArray("start.lsf");
        QTest::newRow("damaged game") << true << QByteArray("start.lsf");
        QTest::newRow("named in Windows-1251") << false << QByteArray("\xcf\xe0\xf0\xf2.lsf");
    }
    void GameNamedOnTheCommandLineIsOpenedAtStartUp() {
        QFETCH(bool, damaged);
        QFETCH(QByteArray, name);
        Table t(3, 2);
        LayTwoCardsEach(t);
        std::vector<uint8_t> bytes = EncodeSavedGame(t.state, {});
        if (damaged) bytes[4] = 9;  // nine players
        const std::string path =
            QFile::encodeName(root_->path()).toStdString() + "/" + name.toStdString();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        ModalAnswerer answerer;
        TableWindow window;
        window.OpenAtStart(path);
        window.PrepareFirstGame();
        QCOMPARE(answerer.lastText, damaged ? QString("Игра не загружена.") : QString());
        QCOMPARE(!window.State().GameRunning(), damaged);
        if (!damaged) QCOMPARE(window.State().Hands[2][0], C(1, 10));
    }

    // A game of computers to its end, whatever their names: the computer counted once under the
    // kind of game it played, its loser's four letters the highest result, every round won by
    // one of its seats.
    void StatisticsCountAFinishedGame_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("kind");
        QTest::newRow("classic") << int(ComputerLevel::Classic) << QString(kComputerRecordName);
        QTest::newRow("strong") << int(ComputerLevel::Strong) << QString(kStrongComputerRecordName);
        QTest::newRow("easy") << int(ComputerLevel::Easy) << QString(kEasyComputerRecordName);
    }
    void StatisticsCountAFinishedGame() {
        QFETCH(int, level);
        QFETCH(QString, kind);
        auto window = OpenTable(3, {{1, 0}, {1, 0}, {1, 0}});
        window->PlayersBox()->ComputerNameBox(2)->setCurrentIndex(1);
        window->PlayersBox()->CopyInto(window->State());
        for (int seat = 1; seat <= kSeats; ++seat)
            window->PlayersBox()->SetLevel(seat, static_cast<ComputerLevel>(level));
        window->PlayAtChosenLevels();
        window->State().MovePause = 0;  // the dialog's pause would stretch the game to minutes
        ModalAnswerer answerer;
        window->NewGame();
        SettleAll();
        const GameState& s = window->State();
        QVERIFY(s.phase == Phase::GameOver);
        Statistics statistics;
        QVERIFY(ReadStatisticsFile(window->Places().Statistics(), statistics).ok());
        QCOMPARE(window->Places().Statistics(),
                 root_->filePath("data/lumo/statistics").toStdString());
        QCOMPARE(statistics.players.size(), size_t(1));
        const PlayerStatistics& p = statistics.players[0];
        QCOMPARE(QString::fromStdString(p.name), kind);
        QCOMPARE(p.games, 1);
        QCOMPARE(p.lost, 1);
        QCOMPARE(p.roundsWon, int(s.ScoreHistory.size()));
        int32_t lowest = INT32_MAX;
        for (int seat = 1; seat <= 3; ++seat)
            lowest = std::min(lowest, StoredResult({s.Letters[seat], s.Scores[seat]}));
        QCOMPARE(p.lowestResult, lowest);
        QCOMPARE(ResultOfStored(p.highestResult).letters, kLettersToLose);
        QVERIFY(p.lowestResult < p.highestResult);

        // The window shows them and clears them after the confirmation.
        StatisticsWindow shown(window->Places().Statistics());
        QCOMPARE(shown.Table()->rowCount(), 1);
        QCOMPARE(shown.Table()->item(0, 0)->text(), kind);
        QCOMPARE(shown.Table()->item(0, 1)->text(), QString("1"));
        QVERIFY(shown.Table()->item(0, 5)->text().startsWith(QString("ЛУМО ")));
        // Every column whole, the computer's long name too.
        shown.show();
        QVERIFY(shown.Table()->horizontalHeader()->length() <= shown.Table()->viewport()->width());
        shown.confirmClear = [] { return false; };
        shown.ClearButton()->click();
        QCOMPARE(shown.Table()->rowCount(), 1);
        shown.confirmClear = [] { return true; };
        shown.ClearButton()->click();
        QCOMPARE(shown.Table()->rowCount(), 0);
        QVERIFY(ReadStatisticsFile(window->Places().Statistics(), statistics).ok());
        QVERIFY(statistics.players.empty());
    }

    // A damaged file is set aside under another name with a message, and the game that just
    // ended starts the statistics afresh. When it cannot be set aside, it is left exactly as it
    // was, the game goes uncounted, and the message says so rather than "started afresh".
    void DamagedStatisticsAreSetAsideOrLeftAlone_data() {
        QTest::addColumn<bool>("asideNamesTaken");
        QTest::newRow("set aside") << false;
        QTest::newRow("every aside name taken") << true;
    }
    void DamagedStatisticsAreSetAsideOrLeftAlone() {
        QFETCH(bool, asideNamesTaken);
        const QString path = root_->filePath("data/lumo/statistics");
        const QByteArray damaged("lumo-statistics 1\nЛумик\t2\t9\t0\t0\t0\n");  // more lost
        Put(path, damaged);
        if (asideNamesTaken) TakeEveryAsideName(path);
        auto window = OpenTable(2, {{1, 0}, {1, 0}, {1, 0}});
        ModalAnswerer answerer;
        QStringList messages;
        answerer.beforeAnswer = [&](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) messages << box->text();
        };
        window->NewGame();
        SettleAll();
        QVERIFY(!window->State().GameRunning());
        QCOMPARE(answerer.answered, 2);  // the message, then the result
        if (asideNamesTaken) {
            QCOMPARE(messages, QStringList{"Статистика не прочитана; эта игра в неё не записана."});
            QCOMPARE(Bytes(path), damaged);
            // Nor can «Статистика» clear what it could not read.
            StatisticsWindow shown(path.toStdString());
            QCOMPARE(messages.last(), QString("Статистика не прочитана."));
            QVERIFY(!shown.ClearButton()->isEnabled());
            return;
        }
        QCOMPARE(messages, QStringList{"Файл статистики повреждён; статистика начата заново."});
        QCOMPARE(Bytes(path + ".damaged"), damaged);
        Statistics statistics;
        QVERIFY(ReadStatisticsFile(path.toStdString(), statistics).ok());
        QCOMPARE(statistics.players.size(), size_t(1));
        QCOMPARE(statistics.players[0].name, std::string(kComputerRecordName));
        QCOMPARE(statistics.players[0].games, 1);
    }

    // The players and parameters dialogs open centred over the table below the menu, at the same
    // place each time.
    void DialogsOpenOverTheTableAtTheSamePlaceEveryTime_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("players") << "ChoosePlayers";
        QTest::newRow("parameters") << "ChooseParameters";
    }
    void DialogsOpenOverTheTableAtTheSamePlaceEveryTime() {
        QFETCH(QString, command);
        auto window = OpenTable(2, {{0, 0}, {}, {1, 0}});
        window->move(40, 30);
        const QWidget* area = window->centralWidget();
        const QPoint centre = QRect(area->mapToGlobal(QPoint(0, 0)), area->size()).center();
        std::vector<QRect> seen;
        for (int opening = 0; opening < 3; ++opening) {
            WhenModal([&](QDialog* d) {
                seen.push_back(d->geometry());
                d->reject();
            });
            window->Command(command.toLatin1().constData())->trigger();
        }
        QCOMPARE(seen.size(), size_t(3));
        QCOMPARE(seen[1], seen[0]);
        QCOMPARE(seen[2], seen[0]);
        QVERIFY2((seen[0].center() - centre).manhattanLength() <= 1,
                 qPrintable(QString("%1,%2 against %3,%4")
                                .arg(seen[0].center().x())
                                .arg(seen[0].center().y())
                                .arg(centre.x())
                                .arg(centre.y())));
    }

    void HelpGoesBesideTheTableAndStaysOnTheScreen_data() {
        QTest::addColumn<QRect>("table");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("place");
        const QRect wide(0, 0, 1920, 1080);
        QTest::newRow("room on the right")
            << QRect(0, 0, 1000, 800) << wide << QSize(640, 560) << QRect(1000, 0, 640, 560);
        QTest::newRow("room on the left only")
            << QRect(1000, 100, 920, 800) << wide << QSize(640, 560) << QRect(360, 100, 640, 560);
        QTest::newRow("maximised on 1280 x 800: over the score table")
            << QRect(0, 0, 1280, 800) << QRect(0, 0, 1280, 800) << QSize(640, 590)
            << QRect(640, 0, 640, 590);
        QTest::newRow("low table on an 800-pixel screen")
            << QRect(100, 500, 700, 300) << QRect(0, 0, 1280, 800) << QSize(640, 590)
            << QRect(640, 210, 640, 590);
        QTest::newRow("screen smaller than the help")
            << QRect(0, 0, 600, 400) << QRect(0, 0, 600, 400) << QSize(640, 560)
            << QRect(0, 0, 600, 400);
    }
    void HelpGoesBesideTheTableAndStaysOnTheScreen() {
        QFETCH(QRect, table);
        QFETCH(QRect, screen);
        QFETCH(QSize, size);
        QFETCH(QRect, place);
        QCOMPARE(HelpPlace(table, screen, size), place);
    }

    // In the window: the help of a table that fills the screen lies on the screen, at its right
    // edge.
    void HelpOfATableFillingTheScreenLiesAtItsRightEdge() {
        auto window = OpenTable(2, {{0, 0}, {}, {1, 0}});
        const QRect screen = window->screen()->availableGeometry();
        window->setGeometry(screen);
        window->ShowRules();
        QVERIFY(window->Help() != nullptr && window->Help()->isVisible());
        const QRect help = window->Help()->frameGeometry();
        QVERIFY2(screen.contains(help), qPrintable(QString("%1,%2 %3x%4")
                                                       .arg(help.x())
                                                       .arg(help.y())
                                                       .arg(help.width())
                                                       .arg(help.height())));
        QCOMPARE(help.right(), screen.right());  // towards the score table, away from the cards
    }

  private:
    QString Start() const { return root_->filePath("start"); }
    std::unique_ptr<QTemporaryDir> root_;
};

QTEST_MAIN(ComfortsTest)
#include "comforts_test.moc"
