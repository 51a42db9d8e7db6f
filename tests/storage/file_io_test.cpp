#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>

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
    s.AnimDelay = 0;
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

}  // namespace
}  // namespace lumo
