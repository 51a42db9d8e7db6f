// The table window's dialogs and files: the players and parameters dialogs, the suit order and
// game over dialogs the engine asks for, the about box, "lumo.ini" and saved games.
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

#include "storage/saved_game.h"
#include "storage/settings_file.h"
#include "ui/dialogs/about_box.h"
#include "ui/dialogs/game_over_dialog.h"
#include "ui/dialogs/parameters_dialog.h"
#include "ui/dialogs/players_dialog.h"
#include "ui/dialogs/suit_order_dialog.h"
#include "ui/table_window.h"

namespace lumo {

namespace {

const QString kSaveFilter = QStringLiteral("LUMO Save Files (*.lsf)");
const QString kSaveSuffix = QStringLiteral("lsf");

// The file dialogs open in the current directory and leave it as it is, so "lumo.ini" and
// "auto.lsf" stay where the program was started.
QString AskFileName(QWidget* parent, QFileDialog::AcceptMode mode, const QString& title,
                    const QString& proposed) {
    QFileDialog dialog(parent, title, QDir::currentPath(), kSaveFilter);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile
                                                       : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(kSaveSuffix);
    if (!proposed.isEmpty()) dialog.selectFile(proposed);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

}  // namespace

void TableWindow::CreateDialogs() {
    const PictureSource pictures = [this](const QString& name) { return PictureOf(name); };
    suitDialog_ = new SuitOrderDialog(pictures, this);
    playersBox_ = new PlayersDialog(this);
    parametersBox_ = new ParametersDialog(state_, pictures, this);
    gameOverBox_ = new GameOverDialog(this);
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
    // Nobody moves any more; a marker would also peek out beside the dialog.
    for (int seat = 1; seat <= kSeats; ++seat)
        ClearPicture(MoveImage(seat));
    gameOverBox_->ShowResult(state_, *playersBox_);
}

Options TableWindow::CurrentOptions() {
    return parametersBox_->CheckedOptions();
}

// A setup read from a file goes into the dialogs as clicks would put it there.
void TableWindow::PushIntoDialogs(const Options& options) {
    playersBox_->SetFrom(state_);
    parametersBox_->SetTrackPosition(SliderPositionOf(state_.AnimDelay));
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

void TableWindow::ChoosePlayers() {
    playersBox_->exec();
    // Closed by "OK" or by its close button alike: the setup is taken and the table cleared.
    playersBox_->CopyInto(state_);
    engine_.ResetTable();
    RepaintTable();
}

void TableWindow::ChooseParameters() {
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
    engine_.ShowBackDesign();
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
    if (!ReadSettingsFile(kSettingsFileName, state_, options)) return;
    PushIntoDialogs(options);
}

bool TableWindow::WriteSettings() {
    const FileResult result = WriteSettingsFile(kSettingsFileName, state_, CurrentOptions());
    if (!result) ReportFailure(QStringLiteral("Настройки не сохранены."), result.reason);
    return result.ok();
}

bool TableWindow::WriteGame(bool automatic) {
    QString path = QString::fromLatin1(kAutoSaveFileName);
    if (!automatic) {
        path = askSaveFileName ? askSaveFileName()
                               : AskFileName(this, QFileDialog::AcceptSave,
                                             QStringLiteral("Save the game"), QString());
        if (path.isEmpty()) return false;
    }
    const FileResult result = SaveGameFile(path.toStdString(), state_, CurrentOptions());
    // The automatic save on closing stays silent: nobody is left to read a message.
    if (!result && !automatic) ReportFailure(QStringLiteral("Игра не сохранена."), result.reason);
    return result.ok();
}

bool TableWindow::ReadChosenGame() {
    const QString path =
        askLoadFileName ? askLoadFileName()
                        : AskFileName(this, QFileDialog::AcceptOpen,
                                      QStringLiteral("Restore the game"), QStringLiteral("auto"));
    if (path.isEmpty()) return false;
    Options options = CurrentOptions();
    // A refused file leaves the state as it was; only a whole game goes on to the table.
    const FileResult result = LoadGameFile(path.toStdString(), state_, options);
    if (!result) {
        ReportFailure(QStringLiteral("Игра не загружена."), result.reason);
        return false;
    }
    PushIntoDialogs(options);
    return true;
}

}  // namespace lumo
