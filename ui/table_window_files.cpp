// The table window's dialogs and the commands that reach its files: the players and parameters
// dialogs, the game over box, the about box, the statistics, the settings and saved games (what
// they keep is TableSettings').
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

#include "model/names.h"
#include "model/scoring.h"
#include "net/net_host.h"
#include "storage/file_places.h"
#include "storage/saved_game.h"
#include "storage/settings_file.h"
#include "storage/statistics_file.h"
#include "ui/dialogs/about_box.h"
#include "ui/dialogs/game_over_dialog.h"
#include "ui/dialogs/on_screen.h"
#include "ui/dialogs/parameters_dialog.h"
#include "ui/dialogs/players_dialog.h"
#include "ui/dialogs/suit_order_dialog.h"
#include "ui/felt_pictures.h"
#include "ui/local_table.h"
#include "ui/score_panel.h"
#include "ui/statistics_window.h"
#include "ui/table_settings.h"
#include "ui/table_window.h"

namespace lumo {

void TableWindow::CreateDialogs() {
    // The engine plays by the options as they are checked.
    for (QCheckBox* box : {parametersBox_->AutoMoveCheckBox, parametersBox_->AutoDealCheckBox,
                           parametersBox_->AutoSaveCheckBox})
        connect(box, &QCheckBox::toggled, this, [this] { Game().SetOptions(CurrentOptions()); });
    Game().SetOptions(CurrentOptions());
    settings_->Open();
    // Other windows leave their games and take them up while this one runs: what waits is looked
    // at as the menu opens.
    QAction* other = Command("ResumeOtherGame");
    for (QObject* owner : other->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(owner))
            connect(menu, &QMenu::aboutToShow, this, [this, other] {
                other->setEnabled(table_->OwnsGame() && !Hosting() &&
                                  savedGames_->OtherGameWaits());
            });
    ScoreSide()->SetFolded(files_.Extra().scoresFolded);
    Command("FoldScores")->setChecked(files_.Extra().scoresFolded);
}

SuitOrderDialog* TableWindow::MakeSuitDialog() {
    auto* dialog = new SuitOrderDialog(
        [this](const QString& name, QSize logical) {
            return scene_->Controls().Pictures().Get(name, logical);
        },
        this);
    connect(dialog, &QDialog::finished, this, [this] { SuitChosen(); });
    PlaceTableDialogs(dialog, gameOverBox_.Made());
    return dialog;
}

GameOverDialog* TableWindow::MakeGameOverBox() {
    auto* box = new GameOverDialog(this);
    connect(box, &QDialog::finished, this, [this] { GameOverClosed(); });
    PlaceTableDialogs(suitDialog_.Made(), box);
    return box;
}

// The scene places them again whenever the table is laid out anew.
void TableWindow::PlaceTableDialogs(SuitOrderDialog* suit, GameOverDialog* box) {
    scene_->PlaceDialogs(suit, box);
    if (suit != nullptr) suit->SetPlacement(Layout().SuitDialogAt(), Layout().Scale());
    if (box != nullptr) box->SetPlacement(Layout().GameOverAt(), Layout().Scale());
}

// ---------------------------------------------------------------------------------------------
// The seats' names and the game over box

QPixmap TableWindow::PictureOf(const QString& name) {
    return scene_->Controls().Pictures().Prepared(name);
}

// A name read from a file may hold control characters, and one from a host invisible marks; the
// labels and the score table show each as the replacement character, while the stored bytes stay
// as they are.
std::string TableWindow::SeatName(int seat) {
    QString name = table_->SeatName(seat);
    for (QChar& c : name)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            c = QChar::ReplacementCharacter;
    return name.toStdString();
}

// The box over the table closed: the menus are those of a table without a game, and the next
// game is dealt at once, or offered on the table beside a line that says how this one ended.
// At a table hosted elsewhere the host deals it, and the player is told so.
void TableWindow::GameOverClosed() {
    scene_->RepaintTable();
    if (state_.GameRunning()) return;  // the host dealt the next one meanwhile
    ApplyMenuSet(MenuSet::NoGame);
    const bool again = gameOverBox_->NewGameChosen();
    if (again && table_->DealsHere()) {
        RunCommand([this] { NewGame(); });
        return;
    }
    const QString winner = QString::fromStdString(SeatName(ResultOfGame(state_).winner));
    QString line = QStringLiteral("Игра окончена. Победил %1").arg(winner);
    if (!table_->DealsHere()) line += QStringLiteral("\nНовую игру раздаёт хозяин стола");
    scene_->Controls().OfferNewGame(line, table_->DealsHere());
    if (table_->DealsHere())
        scene_->Tell("Новая игра: Enter или F2");
    else
        NewGame();  // at a table hosted elsewhere: the player is told who deals
}

// ---------------------------------------------------------------------------------------------
// Statistics

void TableWindow::ShowStatistics() {
    StatisticsWindow window(files_.Places().Statistics(), this);
    window.exec();
    scene_->RepaintTable();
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
    KeepWithinScreen(dialog);
}

void TableWindow::ChoosePlayers() {
    if (!table_->OwnsGame()) return;  // the seats are the host's
    // Other players make another game: one under way ends first.
    if (!local_->GiveUpGameFirst()) return;
    PlaceOverTable(playersBox_);
    playersBox_->exec();
    // Closed by "OK" or by its close button alike: the setup is taken and the table cleared.
    playersBox_->CopyInto(state_);
    PlayAtChosenLevels();
    Game().ResetTable();
    scene_->RepaintTable();
    KeepSettings();
}

void TableWindow::ChooseParameters() {
    PlaceOverTable(parametersBox_);
    settings_->OfferDecks();
    parametersBox_->exec();
    settings_->TakeChosenDeck();
    ApplyParameters();
    scene_->RepaintTable();
    KeepSettings();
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
    scene_->RepaintTable();
}

void TableWindow::ApplyParameters() {
    settings_->ApplyParameters();
    scene_->ShowBackDesign();
}

void TableWindow::SaveSettings() {
    WriteSettings();
}

// What the players and parameters dialogs were closed with is kept at once, silently; F9 writes
// the same and tells a failure.
bool TableWindow::WriteSettings() {
    return settings_->WriteSettings(OwnSettings(), true);
}

void TableWindow::KeepSettings() {
    settings_->WriteSettings(OwnSettings(), false);
}

void TableWindow::DeckMissing(const std::string& notice) {
    TellWhenStanding(notice);
}

// A notice of the start-up, or one that comes while the table moves, is told once the table is
// laid out and rests, for laying it out may clear the status line.
void TableWindow::TellWhenStanding(const std::string& notice) {
    if (notice.empty()) return;
    if (activated_ && !TableMoving())
        scene_->Tell(notice);
    else
        deckNotice_ = deckNotice_.empty() ? notice : deckNotice_ + ". " + notice;
}

void TableWindow::SaveGame() {
    savedGames_->Write(false);
}

void TableWindow::LoadGame() {
    if (!table_->OwnsGame()) return;
    if (savedGames_->ReadChosen()) RestoreAndGoOn();
}

void TableWindow::ResumeOtherGame() {
    if (!table_->OwnsGame() || Hosting()) return;  // the game is the host's, or the guests'
    if (savedGames_->ResumeOther()) RestoreAndGoOn();
}

void TableWindow::OpenAtStart(const std::string& path) {
    startGame_ = path;
}

bool TableWindow::Confirm(const QString& question) {
    return confirmAbandon ? confirmAbandon() : AskYesNo(this, question);
}

GameState TableWindow::OwnSettings() const {
    GameState own;
    playersBox_->CopyInto(own);
    own.MovePause = state_.MovePause;
    own.BackDesign = state_.BackDesign;
    return table_->OwnsGame() ? state_ : own;
}

}  // namespace lumo
