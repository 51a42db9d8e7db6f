// The settings files where the system makes them hard: a home folder whose name is not UTF-8,
// a «lumo-extra.ini» that is not ini text, and a «lumo.ini» that is not a settings record.
#include <sys/stat.h>
#include <unistd.h>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>
#include <fstream>

#include "storage/file_places.h"
#include "storage/saved_game.h"
#include "storage/settings_file.h"
#include "table_fixture.h"
#include "ui/extra_settings.h"
#include "ui_fixture.h"

using namespace lumo;
using namespace lumo::testing;
namespace fs = std::filesystem;

namespace {

// Makes the missing parent folders first, since opening a stream creates none. The stream is a
// temporary, so the file is flushed and closed by the end of the statement and can be read at
// once.
void Put(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A file that cannot be opened gives an empty string, not an error.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Compared word for word with the last dialog text, which also tells apart which of the two files
// was refused.
const QString kSettingsRefused =
    QStringLiteral("Настройки не прочитаны; взяты значения по умолчанию.");
const QString kExtraRefused =
    QStringLiteral("Дополнительные настройки не прочитаны; взяты значения по умолчанию.");

}  // namespace

// Runs the settings code and the real window against files in a temporary home. Qt Test calls init
// and cleanup around every data row, and a slot ending in _data supplies the rows of the slot with
// the same name. The rows share only the process environment and root_, both set anew by init, so
// files of one row never reach the next.
class SettingsFilesTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        root_ = std::make_unique<QTemporaryDir>();
        QVERIFY(root_->isValid());
        QVERIFY(QDir::setCurrent(root_->path()));
        Home(root_->path().toStdString());
    }
    void cleanup() {
        // Leaves the folder before it is deleted, so the process does not stay in a directory that
        // is gone.
        QDir::setCurrent(QDir::tempPath());
        fs::remove_all(root_->path().toStdString());  // names Qt cannot spell, too
    }

    // The folders are named in bytes that no UTF-8 text holds: the options are read from there,
    // the interrupted game goes on, and closing keeps the options where they were.
    void OptionsAndTheGameLiveInAFolderNamedInOtherBytes_data() {
        QTest::addColumn<bool>("byHome");
        QTest::newRow("XDG_CONFIG_HOME and XDG_DATA_HOME") << false;
        QTest::newRow("HOME") << true;
    }
    void OptionsAndTheGameLiveInAFolderNamedInOtherBytes() {
        QFETCH(bool, byHome);
        // 0xC4 opens a two-byte sequence in UTF-8 but 0xEE cannot continue it, and 0xFF occurs
        // nowhere in UTF-8, so a detour through decoded text would change the path.
        const std::string home =
            root_->path().toStdString() + "/\xc4\xee\xec-\xff";  // "Дом" in 1251
        // init has set both XDG variables, and they would win over HOME, so they have to go before
        // HOME can decide the folders.
        if (byHome) {
            qunsetenv("XDG_CONFIG_HOME");
            qunsetenv("XDG_DATA_HOME");
            qputenv("HOME", QByteArray::fromStdString(home));
        } else {
            Home(home);
        }
        // Asked for only after the environment is set; the prefix check shows that the raw bytes
        // of the name came through unchanged.
        const std::string config = UserConfigFolder(), data = UserDataFolder();
        QVERIFY(config.starts_with(home) && data.starts_with(home));
        Put(config + "/" + kExtraSettingsFileName,
            "[Options]\nStrongComputer=true\nHintMoves=false\n[Files]\nOpenGameSaved=true\n");
        Table t(3, 1);
        t.Pile({C(1, 9)});
        t.Hand(1, {C(1, 6), C(2, 6)});
        t.Hand(2, {C(4, 8)});
        t.Hand(3, {C(3, 7)});
        t.StockRest();
        QVERIFY(MakeFolders(data));
        QVERIFY(SaveGameFile(data + "/auto.lsf", t.state, {true, true, true}).ok());
        {
            // The answerer is made before the window so that it is there for any dialog the window
            // opens, and the block ends both before the options file is read again. No dialog may
            // appear, neither at the start nor on closing.
            ModalAnswerer answerer;
            TableWindow window;
            window.PrepareFirstGame();
            QVERIFY(window.StrongComputer());
            QVERIFY(!window.Extra().hintMoves);
            QCOMPARE(answerer.lastText, QString());
            QVERIFY(window.State().GameRunning());
            QCOMPARE(window.State().Hands, t.state.Hands);
            window.close();
            QCOMPARE(answerer.answered, 0);
        }
        const ExtraSettings kept = ReadExtraSettings(config + "/" + kExtraSettingsFileName);
        QVERIFY(kept.strongComputer);
        QVERIFY(!kept.hintMoves);
    }

    // Only UTF-8 text of sections, "key=value" lines, comments and blank lines is an ini file;
    // in one of that shape an odd value keeps its default alone.
    void ExtraSettingsThatAreNoIniTextAreRefused_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<bool>("strong");
        auto row = [](const char* name, QByteArray text, bool refused, bool strong) {
            QTest::newRow(name) << text << refused << strong;
        };
        row("plain", "[Options]\nStrongComputer=true\n", false, true);
        row("comments, blank lines, CR LF, a mark of UTF-8",
            "\xef\xbb\xbf; mine\r\n\r\n# also\r\n  [Options]  \r\n StrongComputer = true\r\n",
            false, true);
        // A bad boolean, a bad geometry, an unknown section and a Cyrillic key are all tolerated,
        // and the good value beside them still counts.
        row("odd values beside a good one",
            "[Options]\nStrongComputer=true\nHintMoves=perhaps\n[Window]\nGeometry=1 2 x\n"
            "[Other]\nКлюч=значение\n",
            false, true);
        // The length is given because the text holds a NUL, where a plain C string would end: 10
        // bytes of section line, 20 of option line, then the NUL and a newline make 32. As in the
        // other refused rows with StrongComputer=true, the good line is dropped along with the
        // rest.
        row("a NUL byte", QByteArray("[Options]\nStrongComputer=true\n\0\n", 32), true, false);
        row("random bytes", "\x8f\x13\xfa\xd2=\x01\xc3\x28[\xff\n\x9b", true, false);
        row("Windows-1251 text", "[Network]\nJoinName=\xcf\xe5\xf2\xff\n", true, false);
        row("a control character", "[Options]\nStrongComputer=true\x1b[2J\n", true, false);
        row("a line of words", "[Options]\nStrongComputer=true\nthis is not ini\n", true, false);
        row("a key without a name", "[Options]\nStrongComputer=true\n=true\n", true, false);
        row("a section left open", "[Options\nStrongComputer=true\n", true, false);
    }
    void ExtraSettingsThatAreNoIniTextAreRefused() {
        QFETCH(QByteArray, text);
        QFETCH(bool, refused);
        QFETCH(bool, strong);
        const std::string path = UserConfigFolder() + "/" + kExtraSettingsFileName;
        Put(path, text.toStdString());
        FileResult read;
        // A refused file still returns usable options, all at their defaults; only the status
        // tells that the text was damaged.
        QCOMPARE(ReadExtraSettings(path, &read).strongComputer, strong);
        QCOMPARE(read.status, refused ? FileStatus::Damaged : FileStatus::Ok);
        if (!refused) return;
        // The window sets it aside, says so, and writes its own in its place.
        ModalAnswerer answerer;
        {
            TableWindow window;
            window.ShowAtStart();
            // Polls while the event loop runs, because the message need not have been answered by
            // the time ShowAtStart returns.
            QTRY_COMPARE(answerer.lastText, kExtraRefused);
            window.close();
        }
        // The refused text must survive byte for byte under the new name, while the old path now
        // holds a file that reads well and gives the default.
        QCOMPARE(QByteArray::fromStdString(Bytes(path + ".damaged")), text);
        QCOMPARE(ReadExtraSettings(path, &read).strongComputer, false);
        QVERIFY(read.ok());
    }

    // The address to open the table on is kept only as an address in the form the system writes
    // it back; anything else listens on every interface, as by default.
    void OnlyAPlainAddressIsKeptToListenOn_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("kept");
        const std::pair<const char*, bool> rows[] = {{"127.0.0.1", true},
                                                     {"192.168.001.002", false},
                                                     {"1.2.3", false},
                                                     {"localhost", false},
                                                     {"::1", true},
                                                     {"::", true},
                                                     {"2001:db8::1", true},
                                                     {"2001:DB8::1", false},
                                                     {"0:0:0:0:0:0:0:1", false},
                                                     {"2001:db8:0:1:1:1:1:1", true},
                                                     {"::ffff:1.2.3.4", true},
                                                     {"fe80::1%eth0", true},
                                                     {"fe80::1%", false},
                                                     {"1.2.3.4%eth0", false}};
        for (const auto& [address, kept] : rows)
            QTest::newRow(address) << QString::fromLatin1(address) << kept;
    }
    void OnlyAPlainAddressIsKeptToListenOn() {
        QFETCH(QString, address);
        QFETCH(bool, kept);
        const std::string path = UserConfigFolder() + "/" + kExtraSettingsFileName;
        Put(path, "[Network]\nAddress=" + address.toStdString() + "\n");
        FileResult read;
        // An address that is not kept reads as empty, yet the file itself still counts as well
        // formed.
        QCOMPARE(ReadExtraSettings(path, &read).hostAddress, kept ? address : QString());
        QVERIFY(read.ok());
    }

    // A «lumo.ini» that is no settings record gives the defaults, and the player is told why,
    // once.
    void SettingsThatAreNoRecordAreToldOnce_data() {
        QTest::addColumn<QString>("what");
        for (const char* what :
             {"a FIFO", "a folder", "a link to /dev/zero", "unreadable", "garbage", "5 GB"})
            QTest::newRow(what) << QString(what);
    }
    void SettingsThatAreNoRecordAreToldOnce() {
        QFETCH(QString, what);
        const std::string path = UserConfigFolder() + "/" + kSettingsFileName;
        // Needed here because mkfifo, create_directory and create_symlink do not make missing
        // parents, as Put does.
        QVERIFY(MakeFolders(UserConfigFolder()));
        GameState stored;
        stored.PlayerCount = 4;
        const std::vector<uint8_t> record = EncodeSettings(stored, {});
        const std::string good(record.begin(), record.end());
        // Opening a FIFO for reading normally blocks until a writer comes, and none ever does
        // here, so a plain open would hang the start.
        if (what == "a FIFO") {
            QCOMPARE(::mkfifo(path.c_str(), 0600), 0);
        } else if (what == "a folder") {
            QVERIFY(fs::create_directory(path));
        } else if (what == "a link to /dev/zero") {
            // Reading /dev/zero never reaches an end, so a reader that waits for one would not
            // return.
            fs::create_symlink("/dev/zero", path);
        } else if (what == "unreadable") {
            // Permission bits do not stop root, so under root this row could not produce an
            // unreadable file.
            if (::geteuid() == 0) QSKIP("root reads every file");
            Put(path, good);
            fs::permissions(path, fs::perms::none);
        } else if (what == "garbage") {
            // Has exactly the size of a record, so the contents must be what gets it refused.
            Put(path, std::string(kSettingsRecordSize, '\xa5'));
        } else {
            // The file begins with a good record but is 5 * 2^30 bytes long, so its length alone
            // must get it refused.
            Put(path, good);
            fs::resize_file(path, 5ull << 30);  // sparse: the disk holds only the record
        }
        ModalAnswerer answerer;
        TableWindow window;
        window.ShowAtStart();
        QTRY_COMPARE(answerer.lastText, kSettingsRefused);
        // Leaves time for a second message to turn up; the count must still be 1 afterwards.
        QTest::qWait(200);
        QCOMPARE(answerer.answered, 1);
        QCOMPARE(window.State().PlayerCount, GameState().PlayerCount);
        window.close();
        if (what == "unreadable") fs::permissions(path, fs::perms::owner_all);
    }

  private:
    // Changes the environment of the whole process, so it has to run before a test asks for the
    // folders or opens a window.
    static void Home(const std::string& home) {
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(home + "/config"));
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(home + "/data"));
    }

    // Held by pointer so that init can replace the folder with a fresh one for each row.
    std::unique_ptr<QTemporaryDir> root_;
};

QTEST_MAIN(SettingsFilesTest)
#include "settings_files_test.moc"
