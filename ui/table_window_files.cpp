// The table window's dialogs and files: the players and parameters dialogs, the suit order and
// game over dialogs the engine asks for, the about box, the statistics, "lumo.ini",
// "lumo-extra.ini" and saved games.
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "model/names.h"
#include "model/scoring.h"
#include "storage/file_places.h"
#include "storage/saved_game.h"
#include "storage/settings_file.h"
#include "storage/statistics_file.h"
#include "ui/dialogs/about_box.h"
#include "ui/dialogs/game_over_dialog.h"
#include "ui/dialogs/parameters_dialog.h"
#include "ui/dialogs/players_dialog.h"
#include "ui/dialogs/suit_order_dialog.h"
#include "ui/picture_supply.h"
#include "ui/statistics_window.h"
#include "ui/table_window.h"

namespace lumo {

namespace {

const QString kSaveFilter = QStringLiteral("LUMO Save Files (*.lsf)");
const QString kSaveSuffix = QStringLiteral("lsf");

QString Q(const std::string& path) {
    return QString::fromStdString(path);
}

}  // namespace

// The file dialogs open in the data folder the first time, then in the folder the user last
// chose a file in; the current directory is left as it is.
QString TableWindow::AskFileName(bool save, const QString& title, const QString& proposed) {
    QString folder = extra_.lastFolder;
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        folder = Q(places_.dataFolder);
        MakeFolders(places_.dataFolder);
    }
    QFileDialog dialog(this, title, folder, kSaveFilter);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(kSaveSuffix);
    if (!proposed.isEmpty()) dialog.selectFile(proposed);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    const QString chosen = dialog.selectedFiles().constFirst();
    extra_.lastFolder = QFileInfo(chosen).absolutePath();
    WriteExtraSettings();
    return chosen;
}

void TableWindow::CreateDialogs() {
    const PictureSource pictures = [this](const QString& name) { return PictureOf(name); };
    suitDialog_ = new SuitOrderDialog(
        [this](const QString& name, QSize logical) {
            return supply_->Get(name, logical, devicePixelRatioF());
        },
        this);
    playersBox_ = new PlayersDialog(this);
    parametersBox_ = new ParametersDialog(state_, pictures, this);
    gameOverBox_ = new GameOverDialog(this);
    // The folders are settled once, by the folder the game was started in.
    places_ = PlacesFor(QDir::currentPath().toStdString());
    ReadExtraSettingsOrSetAside();
    parametersBox_->SetStrongComputer(extra_.strongComputer);
    parametersBox_->SetHintMoves(extra_.hintMoves);
    PlayStrongWhenAsked();
}

bool TableWindow::StrongComputer() const {
    return parametersBox_->StrongComputer();
}

// Every computer seat plays the strong game or the classic one, as the option says.
void TableWindow::PlayStrongWhenAsked() {
    Engine::StrongSeats seats{};
    seats.fill(StrongComputer());
    seats[0] = false;
    engine_.SetStrongSeats(seats);
}

// ---------------------------------------------------------------------------------------------
// What the engine asks of the dialogs

// A name read from a file may hold control characters; the labels and the score table show each
// as the replacement character, while the stored bytes stay as they are.
std::string TableWindow::SeatName(int seat) {
    QString name = playersBox_->ShownName(seat);
    for (QChar& c : name)
        if (c.category() == QChar::Other_Control) c = QChar::ReplacementCharacter;
    return name.toStdString();
}

int TableWindow::AskSuit(int suggestion) {
    const int suit = suitDialog_->Ask(suggestion);
    felt_->repaint();
    return suit >= 1 && suit <= 4 ? suit : suggestion;
}

void TableWindow::ShowGameOver() {
    RecordGameInStatistics();
    // Nobody moves any more; a marker would also peek out beside the dialog.
    for (int seat = 1; seat <= kSeats; ++seat)
        ClearPicture(MoveImage(seat));
    gameOverBox_->ShowResult(state_, *playersBox_);
    RepaintTable();
    ApplyMenuSet(MenuSet::NoGame);
}

// ---------------------------------------------------------------------------------------------
// Statistics

// A game that ended with a loser: every seat in play under the name it is kept by (a human
// without a name as "Игрок N", as the table shows it).
void TableWindow::RecordGameInStatistics() {
    const GameResult result = ResultOfGame(state_);
    std::vector<SeatResult> seats;
    for (int column = 0; column < state_.PlayerCount; ++column) {
        const int seat = SeatInPlay(state_.PlayerCount, column);
        std::string name = StoredSeatName(state_, seat);
        if (name.empty()) name = "Игрок " + std::to_string(seat);
        seats.push_back({name, state_.Scores[seat], roundsWon_[seat], result.lost[seat]});
    }
    MakeFolders(places_.dataFolder);
    TellRecordedGame(RecordGameInStatisticsFile(places_.Statistics(), seats), this);
}

void TableWindow::ShowStatistics() {
    StatisticsWindow window(places_.Statistics(), this);
    window.exec();
    RepaintTable();
}

Options TableWindow::CurrentOptions() {
    return parametersBox_->CheckedOptions();
}

// A setup read from a file goes into the dialogs as clicks would put it there.
void TableWindow::PushIntoDialogs(const Options& options) {
    playersBox_->SetFrom(state_);
    parametersBox_->SetSliderPosition(SliderPositionOf(state_.AnimDelay));
    parametersBox_->SetOptions(options);
}

void TableWindow::ReportFailure(const QString& what, const std::string& reason) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("ЛУМО"), what, QMessageBox::Ok, this);
    QString detail = QString::fromStdString(reason);
    if (!detail.isEmpty()) detail[0] = detail[0].toUpper();  // it reads as a sentence of its own
    box.setInformativeText(detail);
    box.exec();
}

// ---------------------------------------------------------------------------------------------
// Menu commands

// A dialog opens centred over the table (the client area below the menu), at the same place
// every time: its client area is placed, so the window frame's size cannot shift it.
void TableWindow::PlaceOverTable(QWidget* dialog) const {
    const QWidget* area = centralWidget();
    QRect place(QPoint(), dialog->size());
    place.moveCenter(QRect(area->mapToGlobal(QPoint(0, 0)), area->size()).center());
    dialog->setGeometry(place);
}

void TableWindow::ChoosePlayers() {
    PlaceOverTable(playersBox_);
    playersBox_->exec();
    // Closed by "OK" or by its close button alike: the setup is taken and the table cleared.
    playersBox_->CopyInto(state_);
    engine_.ResetTable();
    RepaintTable();
}

void TableWindow::ChooseParameters() {
    PlaceOverTable(parametersBox_);
    parametersBox_->exec();
    ApplyParameters();
    RepaintTable();
}

void TableWindow::ShowAbout() {
    AboutBox box([this](const QString& name) { return PictureOf(name); }, [this] { OpenHelp(0); },
                 AboutLinks::Configured(), this);
    box.exec();
    // The help opened from the box outlives it.
    if (help_ && help_->parentWidget() == &box) {
        help_->setParent(this, Qt::Window);
        help_->show();
    }
    RepaintTable();
}

void TableWindow::ApplyParameters() {
    state_.AnimDelay = parametersBox_->Delay();
    PlayStrongWhenAsked();
    ShowBackDesign();
}

void TableWindow::SaveSettings() {
    WriteSettings();
}

void TableWindow::SaveGame() {
    WriteGame(false);
}

void TableWindow::LoadGame() {
    if (ReadChosenGame()) RestoreAndGoOn();
}

// ---------------------------------------------------------------------------------------------
// Files

// At start-up, over the dialogs' defaults. A missing or unreadable file leaves them; values out
// of range are replaced by the defaults as the file is decoded.
void TableWindow::ReadSettings() {
    Options options = CurrentOptions();
    if (!ReadSettingsFile(places_.Settings(), state_, options)) return;
    PushIntoDialogs(options);
}

// "lumo.ini" and, beside it, the options it has no room for.
bool TableWindow::WriteSettings() {
    MakeFolders(places_.configFolder);
    FileResult result = WriteSettingsFile(places_.Settings(), state_, CurrentOptions());
    if (result) {
        extra_.strongComputer = parametersBox_->StrongComputer();
        extra_.hintMoves = parametersBox_->HintMoves();
        result = extraKeptAsItIs_ ? FileResult::Failure(FileStatus::Unwritable,
                                                        "«" + places_.ExtraSettings() +
                                                            "» не прочитан и не будет перезаписан")
                                  : lumo::WriteExtraSettings(places_.ExtraSettings(), extra_);
    }
    if (!result) ReportFailure(QStringLiteral("Настройки не сохранены."), result.reason);
    return result.ok();
}

// A damaged "lumo-extra.ini" is set aside like damaged statistics and the defaults taken; one
// that cannot be read or set aside stays untouched. Either way the player is told at start-up.
void TableWindow::ReadExtraSettingsOrSetAside() {
    const std::string path = places_.ExtraSettings();
    FileResult read;
    extra_ = ReadExtraSettings(path, &read);
    if (read || read.status == FileStatus::Missing) return;
    startNotice_ =
        QStringLiteral("Дополнительные настройки не прочитаны; взяты значения по умолчанию.");
    std::string detail = read.reason;
    std::string aside;
    const FileResult moved = read.status == FileStatus::Damaged ? SetFileAside(path, aside) : read;
    if (read.status == FileStatus::Damaged && moved) {
        detail += ". Старый файл сохранён как «" + aside + "»";
    } else {
        if (read.status == FileStatus::Damaged)
            detail += "; отложить его не удалось: " + moved.reason;
        detail += ". Файл оставлен как есть";
        extraKeptAsItIs_ = true;
    }
    startNoticeDetail_ = detail;
}

// The last folder and the window's place, silently: the options as they were last saved.
bool TableWindow::WriteExtraSettings() {
    if (extraKeptAsItIs_ || !MakeFolders(places_.configFolder)) return false;
    return lumo::WriteExtraSettings(places_.ExtraSettings(), extra_).ok();
}

bool TableWindow::WriteGame(bool automatic) {
    QString path = Q(places_.AutoSave());
    if (automatic) {
        MakeFolders(places_.dataFolder);
    } else {
        path = askSaveFileName ? askSaveFileName()
                               : AskFileName(true, QStringLiteral("Save the game"), QString());
        if (path.isEmpty()) return false;
    }
    const FileResult result =
        SaveGameFile(QFile::encodeName(path).toStdString(), state_, CurrentOptions());
    // The automatic save on closing stays silent: nobody is left to read a message.
    if (!result && !automatic) ReportFailure(QStringLiteral("Игра не сохранена."), result.reason);
    return result.ok();
}

bool TableWindow::ReadChosenGame() {
    const QString path = askLoadFileName ? askLoadFileName()
                                         : AskFileName(false, QStringLiteral("Restore the game"),
                                                       QStringLiteral("auto"));
    if (path.isEmpty()) return false;
    return ReadGameFrom(QFile::encodeName(path).toStdString());
}

void TableWindow::OpenAtStart(const std::string& path) {
    startGame_ = path;
}

bool TableWindow::ReadGameFrom(const std::string& path) {
    Options options = CurrentOptions();
    // A refused file leaves the state as it was; only a whole game goes on to the table.
    const FileResult result = LoadGameFile(path, state_, options);
    if (!result) {
        ReportFailure(QStringLiteral("Игра не загружена."), result.reason);
        return false;
    }
    PushIntoDialogs(options);
    return true;
}

}  // namespace lumo
