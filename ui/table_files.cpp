#include "ui/table_files.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <utility>

#include "storage/saved_game.h"
#include "storage/settings_file.h"
#include "ui/failure_message.h"
#include "ui/russian.h"
#include "ui/statistics_window.h"

namespace lumo {

namespace {

const QString kSaveFilter = QStringLiteral("Сохранённые игры ЛУМО (*.lsf)");
const QString kSaveSuffix = QStringLiteral("lsf");

}  // namespace

void TableFiles::Open(const std::string& startFolder) {
    places_ = PlacesFor(startFolder);
    const std::string path = places_.ExtraSettings();
    FileResult read;
    extra_ = ReadExtraSettings(path, &read);
    if (read || read.status == FileStatus::Missing) return;
    std::string detail = read.reason;
    std::string aside;
    if (SetAsideIfDamaged(path, read, aside, detail)) {
        detail += ". Старый файл сохранён как «" + aside + "»";
    } else {
        detail += ". Файл оставлен как есть";
        extraKeptAsItIs_ = true;
    }
    startNotices_.push_back(
        {QStringLiteral("Дополнительные настройки не прочитаны; взяты значения по умолчанию."),
         detail});
}

void TableFiles::TellStartNotice() {
    for (const Notice& notice : std::exchange(startNotices_, {}))
        ReportFailure(window_, notice.what, notice.reason);
}

bool TableFiles::ReadSettings(GameState& state, Options& options) {
    const FileResult read = ReadSettingsFile(places_.Settings(), state, options);
    if (!read && read.status != FileStatus::Missing)
        startNotices_.push_back(
            {QStringLiteral("Настройки не прочитаны; взяты значения по умолчанию."), read.reason});
    return read.ok();
}

bool TableFiles::WriteSettings(const GameState& state, const Options& options, bool tell) {
    MakeFolders(places_.configFolder);
    FileResult result = WriteSettingsFile(places_.Settings(), state, options);
    if (result)
        result = extraKeptAsItIs_ ? FileResult::Failure(FileStatus::Unwritable,
                                                        "«" + places_.ExtraSettings() +
                                                            "» не прочитан и не будет перезаписан")
                                  : WriteExtraSettings(places_.ExtraSettings(), extra_);
    if (!result && tell)
        ReportFailure(window_, QStringLiteral("Настройки не сохранены."), result.reason);
    return result.ok();
}

bool TableFiles::WriteExtra() {
    if (extraKeptAsItIs_ || !MakeFolders(places_.configFolder)) return false;
    return WriteExtraSettings(places_.ExtraSettings(), extra_).ok();
}

QString TableFiles::AskFileName(bool save, const QString& title, const QString& proposed) {
    QString folder = extra_.lastFolder;
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        folder = QFile::decodeName(QByteArray::fromStdString(places_.dataFolder));
        MakeFolders(places_.dataFolder);
    }
    QFileDialog dialog(window_, title, folder, kSaveFilter);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(kSaveSuffix);
    ListFilesInRussian(dialog);
    if (!proposed.isEmpty()) dialog.selectFile(proposed);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    const QString chosen = dialog.selectedFiles().constFirst();
    extra_.lastFolder = QFileInfo(chosen).absolutePath();
    WriteExtra();
    return chosen;
}

FileResult TableFiles::SaveGame(const std::string& path, const GameState& state,
                                const Options& options, bool automatic) const {
    if (automatic) MakeFolders(places_.dataFolder);
    const FileResult result = SaveGameFile(path, state, options);
    // The automatic save on closing is told by the window, which asks what to do then.
    if (!result && !automatic)
        ReportFailure(window_, QStringLiteral("Игра не сохранена."), result.reason);
    return result;
}

bool TableFiles::LoadGame(const std::string& path, GameState& state, Options& options) const {
    // A refused file leaves the state as it was; only a whole game goes on to the table.
    const FileResult result = LoadGameFile(path, state, options);
    if (!result) ReportFailure(window_, QStringLiteral("Игра не загружена."), result.reason);
    return result.ok();
}

bool TableFiles::ResumeGame(GameState& state, Options& options) {
    if (!extra_.openGameSaved) return false;
    extra_.openGameSaved = false;
    const std::string path = places_.AutoSave();
    const FileResult read = LoadGameFile(path, state, options);
    if (read || read.status == FileStatus::Missing) return read.ok();
    std::string detail = read.reason;
    std::string aside;
    if (SetAsideIfDamaged(path, read, aside, detail))
        detail += ". Файл сохранён как «" + aside + "»";
    ReportFailure(window_, QStringLiteral("Прерванная игра не продолжена."), detail);
    return false;
}

void TableFiles::RecordGame(const std::vector<SeatResult>& seats) const {
    MakeFolders(places_.dataFolder);
    TellRecordedGame(RecordGameInStatisticsFile(places_.Statistics(), seats), window_);
}

}  // namespace lumo
