// The table window's dialogs and files: the players and parameters dialogs, the suit order and
// game over dialogs the engine asks for, the about box, "lumo.ini" and saved games.
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

#include "storage/saved_game.h"
#include "storage/settings_file.h"
#include "ui/dialogs/about_box.h"
#include "ui/dialogs/ask_suit.h"
#include "ui/dialogs/game_over_dialog.h"
#include "ui/dialogs/parameters_dialog.h"
#include "ui/dialogs/players_dialog.h"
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

void TForm1::CreateDialogs() {
    const PictureSource pictures = [this](const QString& name) { return PictureOf(name); };
    form2_ = new TForm2(pictures, this);
    form3_ = new TForm3(this);
    form4_ = new TForm4(state_, pictures, this);
    form5_ = new TForm5(this);
}

// ---------------------------------------------------------------------------------------------
// What the engine asks of the dialogs

// A name read from a file may hold control characters; the labels and the score table show each
// as the replacement character, while the stored bytes stay as they are.
std::string TForm1::SeatName(int seat) {
    QString name = form3_->ShownName(seat);
    for (QChar& c : name)
        if (c.category() == QChar::Other_Control) c = QChar::ReplacementCharacter;
    return name.toStdString();
}

int TForm1::AskSuit(int suggestion) {
    const int suit = form2_->Ask(suggestion);
    panel2_->repaint();
    return suit >= 1 && suit <= 4 ? suit : suggestion;
}

void TForm1::ShowGameOver() {
    form5_->ShowResult(state_, *form3_);
}

bool TForm1::OptionChecked(Option option) {
    switch (option) {
        case Option::AutoMove:
            return form4_->AutoMove();
        case Option::AutoDeal:
            return form4_->AutoDeal();
        case Option::AutoSave:
            return form4_->AutoSave();
    }
    return false;
}

Options TForm1::CheckedOptions() const {
    return {form4_->AutoMove(), form4_->AutoDeal(), form4_->AutoSave()};
}

// A setup read from a file goes into the dialogs as clicks would put it there.
void TForm1::PushIntoDialogs(const Options& options) {
    form3_->SetFrom(state_);
    form4_->SetTrackPosition(state_.AnimDelay / 100);
    form4_->SetAutoMove(options.autoMove);
    form4_->SetAutoDeal(options.autoDeal);
    form4_->SetAutoSave(options.autoSave);
}

void TForm1::ReportFailure(const QString& what, const std::string& reason) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("ЛУМО"), what, QMessageBox::Ok, this);
    QString detail = QString::fromStdString(reason);
    if (!detail.isEmpty()) detail[0] = detail[0].toUpper();  // it reads as a sentence of its own
    box.setInformativeText(detail);
    box.exec();
}

// ---------------------------------------------------------------------------------------------
// Menu commands

void TForm1::N15Click() {
    form3_->exec();
    // Closed by "OK" or by its close button alike: the setup is taken and the table cleared.
    form3_->CopyInto(state_);
    engine_.ResetTable();
    RepaintTable();
}

void TForm1::N16Click() {
    form4_->exec();
    form4_->ApplyToTable(engine_);
    RepaintTable();
}

void TForm1::N13Click() {
    TAboutForm box([this](const QString& name) { return PictureOf(name); }, [this] { OpenHelp(0); },
                   AboutLinks::Configured(), this);
    box.exec();
    // The help opened from the box outlives it.
    if (help_ && help_->parentWidget() == &box) {
        help_->setParent(this, Qt::Window);
        help_->show();
    }
    RepaintTable();
}

void TForm1::N8Click() {
    SaveSettings();
}

void TForm1::N6Click() {
    SaveGame(false);
}

void TForm1::N7Click() {
    if (LoadGame()) RestoreAndGoOn();
}

// ---------------------------------------------------------------------------------------------
// Files

// At start-up, over the dialogs' defaults. A missing or unreadable file leaves them; values out
// of range are replaced by the defaults as the file is decoded.
void TForm1::LoadSettings() {
    Options options = CheckedOptions();
    if (!ReadSettingsFile(kSettingsFileName, state_, options)) return;
    PushIntoDialogs(options);
}

bool TForm1::SaveSettings() {
    const FileResult result = WriteSettingsFile(kSettingsFileName, state_, CheckedOptions());
    if (!result) ReportFailure(QStringLiteral("Настройки не сохранены."), result.reason);
    return result.ok();
}

bool TForm1::SaveGame(bool automatic) {
    QString path = QString::fromLatin1(kAutoSaveFileName);
    if (!automatic) {
        path = askSaveFileName ? askSaveFileName()
                               : AskFileName(this, QFileDialog::AcceptSave,
                                             QStringLiteral("Save the game"), QString());
        if (path.isEmpty()) return false;
    }
    const FileResult result = SaveGameFile(path.toStdString(), state_, CheckedOptions());
    // The automatic save on closing stays silent: nobody is left to read a message.
    if (!result && !automatic) ReportFailure(QStringLiteral("Игра не сохранена."), result.reason);
    return result.ok();
}

bool TForm1::LoadGame() {
    const QString path =
        askLoadFileName ? askLoadFileName()
                        : AskFileName(this, QFileDialog::AcceptOpen,
                                      QStringLiteral("Restore the game"), QStringLiteral("auto"));
    if (path.isEmpty()) return false;
    Options options = CheckedOptions();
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
