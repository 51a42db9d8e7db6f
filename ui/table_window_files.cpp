// The table window's dialogs and the commands that reach its files: the players and parameters
// dialogs, the game over box, the about box, the
// statistics, the settings and saved games (the files themselves are TableFiles').
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QMessageBox>

#include "model/names.h"
#include "net/net_host.h"
#include "storage/file_places.h"
#include "storage/saved_game.h"
#include "storage/settings_file.h"
#include "storage/statistics_file.h"
#include "ui/card_decks.h"
#include "ui/deck_shelf.h"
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
#include "ui/table_window.h"

namespace lumo {

void TableWindow::CreateDialogs() {
    connect(suitDialog_, &QDialog::finished, this, [this] { SuitChosen(); });
    connect(gameOverBox_, &QDialog::finished, this, [this] { GameOverClosed(); });
    // The engine plays by the options as they are checked.
    for (QCheckBox* box : {parametersBox_->AutoMoveCheckBox, parametersBox_->AutoDealCheckBox,
                           parametersBox_->AutoSaveCheckBox})
        connect(box, &QCheckBox::toggled, this, [this] { Game().SetOptions(CurrentOptions()); });
    Game().SetOptions(CurrentOptions());
    // The folders are settled once, by the folder the game was started in.
    files_.Open(QFile::encodeName(QDir::currentPath()).toStdString());
    parametersBox_->SetStrongComputer(files_.Extra().strongComputer);
    parametersBox_->SetHintMoves(files_.Extra().hintMoves);
    parametersBox_->SetResumeGame(files_.Extra().resumeGame);
    ScoreSide()->SetFolded(files_.Extra().scoresFolded);
    connect(&scene_->Pictures(), &FeltPictures::DeckFailed, this, &TableWindow::DeckGone);
    if (const QString deck = files_.Extra().deck; !deck.isEmpty()) {
        if (QFileInfo(deck).isFile())
            scene_->Pictures().SetDeck(deck);
        else
            DeckGone(deck);
    }
    Command("FoldScores")->setChecked(files_.Extra().scoresFolded);
    // The dialog's own computer seats are as new as any: they start at the default level.
    playersBox_->SetDefaultLevel(DefaultLevel());
    for (int seat = 1; seat <= kSeats; ++seat)
        if (playersBox_->PlayerKind(seat) == 1) playersBox_->SetLevel(seat, DefaultLevel());
    PlayAtChosenLevels();
}

bool TableWindow::StrongComputer() const {
    return parametersBox_->StrongComputer();
}

ComputerLevel TableWindow::DefaultLevel() const {
    return StrongComputer() ? ComputerLevel::Strong : ComputerLevel::Classic;
}

void TableWindow::PlayAtChosenLevels() {
    Game().SetSeatLevels(playersBox_->Levels());
}

// ---------------------------------------------------------------------------------------------
// The seats' names and the game over box

// A name read from a file may hold control characters, and one from a host invisible marks; the
// labels and the score table show each as the replacement character, while the stored bytes stay
// as they are.
QPixmap TableWindow::PictureOf(const QString& name) {
    return scene_->Pictures().Prepared(name);
}

std::string TableWindow::SeatName(int seat) {
    QString name = table_->SeatName(seat);
    for (QChar& c : name)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            c = QChar::ReplacementCharacter;
    return name.toStdString();
}

// The box over the table closed: the menus are those of a table without a game.
void TableWindow::GameOverClosed() {
    scene_->RepaintTable();
    if (!state_.GameRunning()) ApplyMenuSet(MenuSet::NoGame);
}

// ---------------------------------------------------------------------------------------------
// Statistics

void TableWindow::ShowStatistics() {
    StatisticsWindow window(files_.Places().Statistics(), this);
    window.exec();
    scene_->RepaintTable();
}

Options TableWindow::CurrentOptions() const {
    return parametersBox_->CheckedOptions();
}

// A setup read from a file goes into the dialogs as clicks would put it there.
void TableWindow::PushIntoDialogs(const Options& options) {
    playersBox_->SetFrom(state_);
    PlayAtChosenLevels();
    parametersBox_->SetSliderPosition(SliderPositionOf(state_.AnimDelay));
    parametersBox_->SetOptions(options);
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
    PlaceOverTable(playersBox_);
    playersBox_->exec();
    // Closed by "OK" or by its close button alike: the setup is taken and the table cleared.
    playersBox_->CopyInto(state_);
    PlayAtChosenLevels();
    Game().ResetTable();
    scene_->RepaintTable();
    KeepSettings();
}

DeckShelf* TableWindow::Decks() {
    if (decks_ != nullptr) return decks_;
    decks_ = new DeckShelf(DeckFolders(), devicePixelRatioF(), this);
    connect(decks_, &DeckShelf::Found, this, [this] {
        QStringList names;
        for (const CardDeck& deck : decks_->Decks())
            names << deck.name;
        parametersBox_->SetDecks(names, decks_->IndexOf(ChosenDeck()) + 1);
    });
    connect(decks_, &DeckShelf::Previewed, this, [this](int index, const QImage& preview) {
        parametersBox_->SetDeckPreview(index + 1, QPixmap::fromImage(preview));
    });
    decks_->Scan();
    return decks_;
}

void TableWindow::UseDeck(const QString& path) {
    if (path == scene_->Pictures().Deck() && path == files_.Extra().deck) return;
    files_.Extra().deck = path;
    scene_->Pictures().SetDeck(path);
    scene_->RedrawPictures();
    files_.WriteExtra();
}

void TableWindow::DeckGone(const QString& path) {
    if (path.isEmpty() || path != files_.Extra().deck) return;
    UseDeck(QString());
    const std::string notice = "Колода «" + QFileInfo(path).completeBaseName().toStdString() +
                               "» недоступна, карты показаны в колоде «Атласные»";
    // At start-up, or while the table moves, the table is laid out first, which may clear the
    // status line: the notice waits for the table to rest.
    if (activated_ && !ChainRunning())
        scene_->Tell(notice);
    else
        deckNotice_ = notice;
}

void TableWindow::ChooseParameters() {
    PlaceOverTable(parametersBox_);
    if (Decks()->Scanned())
        parametersBox_->DeckList->setCurrentRow(decks_->IndexOf(ChosenDeck()) + 1);
    parametersBox_->exec();
    if (decks_->Scanned()) {
        const int row = parametersBox_->ChosenDeck();
        const auto& decks = decks_->Decks();
        UseDeck(row >= 1 && row <= static_cast<int>(decks.size())
                    ? decks[static_cast<size_t>(row - 1)].path
                    : QString());
    }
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
    state_.AnimDelay = parametersBox_->Delay();
    playersBox_->SetDefaultLevel(DefaultLevel());
    scene_->ShowBackDesign();
}

void TableWindow::SaveSettings() {
    WriteSettings();
}

void TableWindow::SaveGame() {
    WriteGame(false);
}

void TableWindow::LoadGame() {
    if (!table_->OwnsGame()) return;
    if (ReadChosenGame()) RestoreAndGoOn();
}

// ---------------------------------------------------------------------------------------------
// Files

// At start-up, over the dialogs' defaults. A missing or unreadable file leaves them; values out
// of range are replaced by the defaults as the file is decoded.
void TableWindow::ReadSettings() {
    Options options = CurrentOptions();
    if (files_.ReadSettings(state_, options)) PushIntoDialogs(options);
    // The levels after the seats: a seat the file made the computer's took the default level.
    for (int seat = 1; seat <= kSeats; ++seat)
        if (const auto level = files_.Extra().levels[static_cast<size_t>(seat)])
            playersBox_->SetLevel(seat, *level);
    for (int seat = 1; seat <= kSeats; ++seat)
        if (state_.PlayerKind[seat] == 1 && files_.Extra().networkSeats[static_cast<size_t>(seat)])
            playersBox_->SetNetworkSeat(seat, true);
    PlayAtChosenLevels();
}

// "lumo.ini" and, beside it, the options it has no room for.
bool TableWindow::WriteSettings() {
    TakeOwnOptions();
    return files_.WriteSettings(OwnSettings(), CurrentOptions());
}

// What the players and parameters dialogs were closed with is kept at once, silently; F9 writes
// the same and tells a failure.
void TableWindow::KeepSettings() {
    TakeOwnOptions();
    files_.WriteSettings(OwnSettings(), CurrentOptions(), false);
}

void TableWindow::TakeOwnOptions() {
    ExtraSettings& extra = files_.Extra();
    extra.strongComputer = parametersBox_->StrongComputer();
    for (int seat = 1; seat <= kSeats; ++seat)
        extra.levels[static_cast<size_t>(seat)] = playersBox_->Level(seat);
    for (int seat = 1; seat <= kSeats; ++seat)
        extra.networkSeats[static_cast<size_t>(seat)] = playersBox_->NetworkSeat(seat);
    extra.hintMoves = parametersBox_->HintMoves();
    extra.resumeGame = parametersBox_->ResumeGame();
}

bool TableWindow::WriteGame(bool automatic) {
    if (!table_->OwnsGame()) return false;  // the host's game, which the host keeps
    std::string path = files_.Places().AutoSave();
    if (!automatic) {
        const QString chosen =
            askSaveFileName ? askSaveFileName()
                            : files_.AskFileName(true, QStringLiteral("Сохранить игру"), QString());
        if (chosen.isEmpty()) return false;
        path = QFile::encodeName(chosen).toStdString();
    }
    // A game of a network table is kept with its network seats as the computer's: whoever opens
    // it needs nobody to join.
    GameState kept = state_;
    for (int seat = 1; seat <= kSeats; ++seat)
        if (RemoteSeat(seat)) kept.PlayerKind[seat] = 1;
    return files_.SaveGame(path, kept, CurrentOptions(), automatic);
}

bool TableWindow::ReadChosenGame() {
    const QString path =
        askLoadFileName
            ? askLoadFileName()
            : files_.AskFileName(false, QStringLiteral("Загрузить игру"), QStringLiteral("auto"));
    if (path.isEmpty()) return false;
    return ReadGameFrom(QFile::encodeName(path).toStdString());
}

void TableWindow::OpenAtStart(const std::string& path) {
    startGame_ = path;
}

bool TableWindow::ReadGameFrom(const std::string& path) {
    Options options = CurrentOptions();
    if (!files_.LoadGame(path, state_, options)) return false;
    PushIntoDialogs(options);
    return true;
}

}  // namespace lumo
