#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "storage/file_io.h"
#include "storage/saved_game.h"
#include "storage/settings_file.h"

namespace lumo {
namespace {

namespace fs = std::filesystem;

class Folder : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("lumo-storage-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    size_t Entries() const {
        return static_cast<size_t>(std::distance(fs::directory_iterator(dir_), {}));
    }
    static std::vector<uint8_t> Contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path dir_;
};

GameState FullSetup() {
    GameState s;
    s.PlayerCount = 2;
    s.MovePause = 0;
    s.BackDesign = 4;
    return s;
}

TEST_F(Folder, SettingsFileWritesAndReadsBack) {
    ASSERT_TRUE(WriteSettingsFile(Path("lumo.ini"), FullSetup(), {true, false, true}));
    EXPECT_EQ(fs::file_size(Path("lumo.ini")), 116u);
    GameState s;
    Options o;
    ASSERT_TRUE(ReadSettingsFile(Path("lumo.ini"), s, o));
    EXPECT_EQ(s.PlayerCount, 2);
    EXPECT_EQ(s.BackDesign, 4);
    EXPECT_EQ(o, (Options{true, false, true}));
    EXPECT_EQ(Entries(), 1u) << "a temporary file was left behind";
}

TEST_F(Folder, MissingFilesChangeNothing) {
    GameState s;
    Options o{false, false, false};
    const auto settings = ReadSettingsFile(Path("lumo.ini"), s, o);
    EXPECT_EQ(settings.status, FileStatus::Missing);
    EXPECT_EQ(LoadGameFile(Path("auto.lsf"), s, o).status, FileStatus::Missing);
    EXPECT_EQ(s.PlayerCount, GameState().PlayerCount);
    EXPECT_EQ(o, (Options{false, false, false}));
}

TEST_F(Folder, AFolderIsNoFile) {
    fs::create_directory(Path("auto.lsf"));
    GameState s;
    Options o;
    EXPECT_EQ(LoadGameFile(Path("auto.lsf"), s, o).status, FileStatus::Unreadable);
    const auto written = SaveGameFile(Path("auto.lsf"), s, o);
    EXPECT_EQ(written.status, FileStatus::Unwritable);
    EXPECT_NE(written.reason.find("auto.lsf"), std::string::npos);
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(Folder, NoFolderNoFile) {
    const auto result = WriteSettingsFile(Path("missing/lumo.ini"), FullSetup(), {});
    EXPECT_EQ(result.status, FileStatus::Unwritable);
    EXPECT_FALSE(fs::exists(Path("missing")));
}

// A write that fails half-way (here the file size limit stands in for a full disk) leaves the
// old file as it was and no temporary beside it.
TEST_F(Folder, AFailedWriteKeepsTheOldFile) {
    ASSERT_TRUE(WriteSettingsFile(Path("lumo.ini"), FullSetup(), {}));
    const auto before = Contents(Path("lumo.ini"));

    GameState other = FullSetup();
    other.PlayerCount = 4;
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 50;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto settings = WriteSettingsFile(Path("lumo.ini"), other, {});
    const auto game = SaveGameFile(Path("auto.lsf"), other, {});
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);

    EXPECT_EQ(settings.status, FileStatus::Unwritable);
    EXPECT_EQ(game.status, FileStatus::Unwritable);
    EXPECT_EQ(Contents(Path("lumo.ini")), before);
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(Folder, ADamagedGameIsRefusedWithTheFileNamed) {
    std::ofstream(Path("bad.lsf"), std::ios::binary) << std::string(800, '\x01');
    GameState s;
    Options o;
    const auto result = LoadGameFile(Path("bad.lsf"), s, o);
    EXPECT_EQ(result.status, FileStatus::Damaged);
    EXPECT_NE(result.reason.find("bad.lsf"), std::string::npos);
}

TEST_F(Folder, AnOverlongFileIsRefusedWithoutReadingItAll) {
    {
        std::ofstream out(Path("huge.lsf"), std::ios::binary);
        out.seekp(static_cast<std::streamoff>(kMaxSavedGameSize + 10));
        out.put('\0');
    }
    GameState s;
    Options o;
    const auto result = LoadGameFile(Path("huge.lsf"), s, o);
    EXPECT_EQ(result.status, FileStatus::Damaged);
}

// ---------------------------------------------------------------------------------------------
// Names that hold no regular file

enum class Node { Fifo, Socket, Folder, Device };

const char* NodeName(Node node) {
    switch (node) {
        case Node::Fifo:
            return "FIFO";
        case Node::Socket:
            return "socket";
        case Node::Folder:
            return "folder";
        case Node::Device:
            return "device";
    }
    return "";
}

// Makes the node; false when this machine does not let us (a device needs the superuser).
bool MakeNode(Node node, const std::string& path) {
    switch (node) {
        case Node::Fifo:
            return ::mkfifo(path.c_str(), 0644) == 0;
        case Node::Folder:
            return ::mkdir(path.c_str(), 0755) == 0;
        case Node::Device:
            return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;  // a null device
        case Node::Socket: {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            if (fd < 0 || path.size() >= sizeof(address.sun_path)) return false;
            std::strcpy(address.sun_path, path.c_str());
            const bool bound =
                ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
            ::close(fd);  // the socket file stays
            return bound;
        }
    }
    return false;
}

mode_t TypeOf(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? (info.st_mode & S_IFMT) : 0;
}

const Node kNodes[] = {Node::Fifo, Node::Socket, Node::Folder, Node::Device};

// Nothing waits on a writer that never comes: each is refused at once. Should a reader block
// again, the alarm ends the run instead of leaving it hanging.
TEST_F(Folder, WhatIsNoRegularFileIsNotRead) {
    for (Node node : kNodes) {
        const std::string path = Path(std::string("node-") + NodeName(node));
        if (!MakeNode(node, path)) continue;
        ::alarm(60);
        GameState s;
        Options o{false, true, false};
        const FileResult game = LoadGameFile(path, s, o);
        const FileResult settings = ReadSettingsFile(path, s, o);
        ::alarm(0);
        EXPECT_EQ(game.status, FileStatus::Unreadable) << NodeName(node);
        EXPECT_EQ(settings.status, FileStatus::Unreadable) << NodeName(node);
        EXPECT_NE(game.reason.find(node == Node::Folder ? "папка" : "не обычный файл"),
                  std::string::npos)
            << game.reason;
        EXPECT_EQ(EncodeSettings(s, o), EncodeSettings(GameState(), Options{false, true, false}));
    }
}

// A save never puts a regular file in the place of a FIFO, a socket, a device or a folder.
TEST_F(Folder, WhatIsNoRegularFileIsNotReplaced) {
    for (Node node : kNodes) {
        const std::string path = Path(std::string("node-") + NodeName(node));
        if (!MakeNode(node, path)) continue;
        const mode_t type = TypeOf(path);
        const size_t entries = Entries();
        const FileResult game = SaveGameFile(path, FullSetup(), {});
        const FileResult settings = WriteSettingsFile(path, FullSetup(), {});
        EXPECT_EQ(game.status, FileStatus::Unwritable) << NodeName(node);
        EXPECT_EQ(settings.status, FileStatus::Unwritable) << NodeName(node);
        EXPECT_NE(game.reason.find(node == Node::Folder ? "папка" : "не обычный файл"),
                  std::string::npos)
            << game.reason;
        EXPECT_EQ(TypeOf(path), type) << NodeName(node);
        EXPECT_EQ(Entries(), entries) << NodeName(node) << ": a temporary was left";
    }
}

// A symbolic link is replaced by the saved file; whatever it pointed to stays as it was.
TEST_F(Folder, ALinkIsReplacedAndItsTargetKept) {
    std::ofstream(Path("target.lsf")) << "old";
    ASSERT_TRUE(MakeNode(Node::Fifo, Path("fifo")));
    for (const char* target : {"target.lsf", "fifo", "nowhere"}) {
        const std::string link = Path(std::string("link-") + target);
        fs::create_symlink(Path(target), link);
        ASSERT_TRUE(SaveGameFile(link, FullSetup(), {})) << target;
        EXPECT_EQ(TypeOf(link), S_IFREG) << target;
        EXPECT_EQ(Contents(link).size(), kSavedGameFixedSize);
    }
    EXPECT_EQ(Contents(Path("target.lsf")), std::vector<uint8_t>({'o', 'l', 'd'}));
    EXPECT_EQ(TypeOf(Path("fifo")), S_IFIFO);
    EXPECT_FALSE(fs::exists(Path("nowhere")));
}

mode_t ModeOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

// A file saved over keeps its permission bits; a new one gets the usual mode under the umask.
TEST_F(Folder, AReplacedFileKeepsItsMode) {
    const mode_t oldMask = ::umask(022);
    for (const mode_t mode : {0600, 0640, 0644, 0664, 0666, 0200}) {
        const std::string path = Path("mode-" + std::to_string(mode));
        std::ofstream(path) << "old";
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        EXPECT_TRUE(SaveGameFile(path, FullSetup(), {})) << std::oct << mode;
        EXPECT_EQ(ModeOf(path), mode) << std::oct << mode;
    }
    for (const mode_t mask : {022, 077, 002}) {
        ::umask(mask);
        const std::string path = Path("new-" + std::to_string(mask));
        EXPECT_TRUE(WriteSettingsFile(path, FullSetup(), {}));
        EXPECT_EQ(ModeOf(path), 0666 & ~mask) << std::oct << mask;
    }
    ::umask(oldMask);
}

// The kernel's form of a POSIX access list: a version, then (tag, rights, id) entries.
std::vector<char> AccessList(std::initializer_list<std::array<uint32_t, 3>> entries) {
    std::vector<char> bytes(4);
    const uint32_t version = 2;
    std::memcpy(bytes.data(), &version, 4);
    for (const auto& [tag, rights, id] : entries) {
        const uint16_t head[2] = {static_cast<uint16_t>(tag), static_cast<uint16_t>(rights)};
        const size_t at = bytes.size();
        bytes.resize(at + 8);
        std::memcpy(bytes.data() + at, head, 4);
        std::memcpy(bytes.data() + at + 4, &id, 4);
    }
    return bytes;
}

std::vector<char> AccessListOf(const std::string& path) {
    std::vector<char> bytes(1024);
    const ssize_t n =
        ::getxattr(path.c_str(), "system.posix_acl_access", bytes.data(), bytes.size());
    bytes.resize(n < 0 ? 0 : static_cast<size_t>(n));
    return bytes;
}

// A file shared with one more user through its access list comes back shared the same way,
// under its owner and group: never open to its whole group, never closed to that user.
TEST_F(Folder, AReplacedFileKeepsItsAccessListOwnerAndGroup) {
    const std::string path = Path("shared.lsf");
    std::ofstream(path) << "old";
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    constexpr uint32_t kOwner = 0x01, kUser = 0x02, kGroup = 0x04, kMask = 0x10, kOther = 0x20;
    constexpr uint32_t kAnyone = 0xffffffff;
    const std::vector<char> shared = AccessList({{kOwner, 6, kAnyone},
                                                 {kUser, 6, 4321},
                                                 {kGroup, 0, kAnyone},
                                                 {kMask, 6, kAnyone},
                                                 {kOther, 0, kAnyone}});
    if (::setxattr(path.c_str(), "system.posix_acl_access", shared.data(), shared.size(), 0) != 0) {
        GTEST_SKIP() << "no access lists here: " << std::strerror(errno);
    }
    const bool mayGiveAway = ::geteuid() == 0;
    if (mayGiveAway) {
        ASSERT_EQ(::chown(path.c_str(), 4321, 8765), 0);
    }
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);

    ASSERT_TRUE(SaveGameFile(path, FullSetup(), {}));
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(AccessListOf(path), shared);
    EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);

    // A file without a list gets none, even in a folder that hands one to its new files.
    const std::vector<char> handedDown = AccessList({{kOwner, 6, kAnyone},
                                                     {kUser, 6, 4321},
                                                     {kGroup, 4, kAnyone},
                                                     {kMask, 6, kAnyone},
                                                     {kOther, 4, kAnyone}});
    ASSERT_EQ(::setxattr(dir_.c_str(), "system.posix_acl_default", handedDown.data(),
                         handedDown.size(), 0),
              0);
    const std::string plain = Path("plain.lsf");
    std::ofstream(plain) << "old";
    ASSERT_EQ(::removexattr(plain.c_str(), "system.posix_acl_access"), 0);
    ASSERT_EQ(::chmod(plain.c_str(), 0600), 0);
    ASSERT_TRUE(SaveGameFile(plain, FullSetup(), {}));
    EXPECT_TRUE(AccessListOf(plain).empty());
    EXPECT_EQ(ModeOf(plain), 0600u);
}

// A secret is for its owner alone, though the old file, the umask or the folder's list would
// have shared it.
TEST_F(Folder, AFileOfSecretsIsForItsOwnerOnly) {
    constexpr uint32_t kOwner = 0x01, kGroup = 0x04, kOther = 0x20, kAnyone = 0xffffffff;
    const std::vector<char> open =
        AccessList({{kOwner, 6, kAnyone}, {kGroup, 4, kAnyone}, {kOther, 4, kAnyone}});
    const bool lists =
        ::setxattr(dir_.c_str(), "system.posix_acl_default", open.data(), open.size(), 0) == 0;
    const mode_t oldMask = ::umask(002);
    const std::vector<uint8_t> secret = {'k', 'e', 'y'};
    const std::string shared = Path("shared.ini");
    std::ofstream(shared) << "old";
    ASSERT_EQ(::chmod(shared.c_str(), 0664), 0);
    for (const std::string& path : {shared, Path("new.ini")}) {
        EXPECT_TRUE(ReplaceFile(path, secret, FileReaders::OwnerOnly).ok()) << path;
        EXPECT_EQ(ModeOf(path), 0600u) << path;
        if (lists) {
            EXPECT_TRUE(AccessListOf(path).empty()) << path;
        }
    }
    ::umask(oldMask);
}

// A file nobody may write is not written, not even by the superuser, and stays as it was.
TEST_F(Folder, AReadOnlyFileIsRefused) {
    for (const mode_t mode : {0444, 0400, 0000, 0555}) {
        const std::string path = Path("read-only-" + std::to_string(mode));
        std::ofstream(path) << "old";
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        const FileResult result = SaveGameFile(path, FullSetup(), {});
        EXPECT_EQ(result.status, FileStatus::Unwritable) << std::oct << mode;
        EXPECT_NE(result.reason.find("защищён от записи"), std::string::npos) << result.reason;
        EXPECT_EQ(ModeOf(path), mode);
        ::chmod(path.c_str(), 0600);
        EXPECT_EQ(Contents(path), std::vector<uint8_t>({'o', 'l', 'd'}));
    }
    EXPECT_EQ(Entries(), 4u) << "a temporary was left";
}

// The temporary beside the file has a short name of its own, so a name near the longest a
// folder allows is written too.
TEST_F(Folder, ANameNearTheLengthLimitIsWritten) {
    const std::string path = Path(std::string(251, 'g') + ".lsf");
    const FileResult result = SaveGameFile(path, FullSetup(), {});
    ASSERT_TRUE(result) << result.reason;
    EXPECT_EQ(Contents(path).size(), kSavedGameFixedSize);
    EXPECT_EQ(Entries(), 1u);
}

// Temporaries of a writer killed before its rename are removed by the next write to the folder,
// when they are our own name pattern exactly and older than a minute; nothing else is touched.
TEST_F(Folder, StaleTemporariesOfAKilledWriterAreRemoved) {
    struct Leftover {
        const char* name;
        bool old;
        bool removed;
    };
    const Leftover leftovers[] = {
        {".lumo-Ab3xYz", true, true},      {".lumo-000000", true, true},
        {".lumo-Ab3xY", true, false},      {".lumo-Ab3xYz1", true, false},
        {"x.lumo-Ab3xYz", true, false},    {".lumo-Ab3-Yz", true, false},
        {".Lumo-Ab3xYz", true, false},     {".lumo-Qw9rTy", false, false},
        {"auto.lsf.tmp-1-0", true, false},
    };
    for (const Leftover& l : leftovers) {
        std::ofstream(Path(l.name)) << "half";
        if (l.old)
            fs::last_write_time(Path(l.name),
                                fs::file_time_type::clock::now() - std::chrono::minutes(5));
    }
    fs::create_directory(Path(".lumo-DirDir"));
    fs::last_write_time(Path(".lumo-DirDir"),
                        fs::file_time_type::clock::now() - std::chrono::minutes(5));

    ASSERT_TRUE(SaveGameFile(Path("auto.lsf"), FullSetup(), {}));
    for (const Leftover& l : leftovers)
        EXPECT_EQ(fs::exists(Path(l.name)), !l.removed) << l.name;
    EXPECT_TRUE(fs::is_directory(Path(".lumo-DirDir")));
}

// Every reason is a Russian sentence, also for errors the program rarely meets.
// A lock has one holder at a time, another lock of this process as much as another process, and
// a holder that is killed holds it no more.
TEST_F(Folder, AFileLockHasOneHolderAndGoesWithIt) {
    const std::string path = Path("game.lock");
    FileLock first;
    FileLock second;
    EXPECT_EQ(first.Take(path), FileLock::Outcome::Taken);
    EXPECT_EQ(second.Take(path), FileLock::Outcome::Held);
    first.Release();
    EXPECT_EQ(second.Take(path), FileLock::Outcome::Taken);
    second.Release();

    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        FileLock held;
        if (held.Take(path) == FileLock::Outcome::Taken) (void)!::write(ready[1], "x", 1);
        ::pause();
        ::_exit(0);
    }
    char taken = 0;
    ASSERT_EQ(::read(ready[0], &taken, 1), 1);
    EXPECT_EQ(first.TakeWithin(path, 50), FileLock::Outcome::Held);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_EQ(first.Take(path), FileLock::Outcome::Taken);
    EXPECT_EQ(FileLock().Take(Path("no/such/folder/game.lock")), FileLock::Outcome::Unavailable);
}

TEST_F(Folder, EveryReasonIsRussian) {
    fs::create_symlink(Path("loop-b"), Path("loop-a"));
    fs::create_symlink(Path("loop-a"), Path("loop-b"));
    std::ofstream(Path("plain")) << "x";
    const std::string cases[] = {
        Path("loop-a/auto.lsf"), Path("plain/auto.lsf"), Path(std::string(300, 'n')), "",
        Path("loop-a"),  // last: the save replaces the link
    };
    auto russianAfterName = [](const std::string& reason) {
        const size_t colon = reason.rfind("»: ");
        const std::string why = reason.substr(colon == std::string::npos ? 0 : colon + 4);
        // Cyrillic letters begin with the bytes D0 or D1 in UTF-8.
        return !why.empty() && (static_cast<unsigned char>(why[0]) == 0xD0 ||
                                static_cast<unsigned char>(why[0]) == 0xD1);
    };
    for (const std::string& path : cases) {
        GameState s;
        Options o;
        const FileResult read = LoadGameFile(path, s, o);
        EXPECT_FALSE(read.ok()) << path;
        if (read.status != FileStatus::Missing) {
            EXPECT_TRUE(russianAfterName(read.reason)) << read.reason;
        }
        // The link loop itself is a link, and a link is replaced by the file.
        const FileResult written = SaveGameFile(path, FullSetup(), {});
        EXPECT_EQ(written.ok(), path == Path("loop-a")) << path;
        if (!written.ok()) {
            EXPECT_TRUE(russianAfterName(written.reason)) << written.reason;
        }
    }
    for (int error = 1; error < 134; ++error)
        EXPECT_TRUE(russianAfterName(SystemErrorText(error)))
            << error << ": " << SystemErrorText(error);
}

}  // namespace
}  // namespace lumo
